// Pixels of a painted surface, as the tests compare them: the colour without
// its alpha, and whether a pixel was left unpainted.
#pragma once

#include <QImage>

inline QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }
inline bool Transparent(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 0; }

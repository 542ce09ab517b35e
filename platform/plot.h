// Curves over one abscissa, drawn with Qt's own painting: series in, picture
// out. Knows nothing of the atmosphere: the caller gives the texts (title,
// axes' names with their units, curves' names), the values and the decimal
// separator the ticks are written with.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace platform {

struct PlotCurve {
    std::string name;  // the legend's text
    QColor colour;
    std::vector<double> y;  // one value per abscissa; a value that is not finite is not drawn
};

struct PlotData {
    std::string title;
    std::string xLabel;  // with its unit, e.g. "taille goutte (mm)"
    std::string yLabel;
    std::vector<double> x;  // increasing
    std::vector<PlotCurve> curves;
    bool logY = false;            // a logarithmic ordinate; values not above zero are then not drawn
    std::optional<double> markX;  // an abscissa marked by a line and a dot on each curve
    char decimalSeparator = '.';
};

// An axis: the range drawn and its ticks, inside that range.
struct PlotAxis {
    double lo = 0;
    double hi = 1;
    std::vector<double> ticks;
};

// A linear axis over [lo, hi], widened to whole steps of 1, 2 or 5 times a
// power of ten, with at most `maxTicks` steps. An empty range is widened
// around its value.
PlotAxis LinearAxis(double lo, double hi, int maxTicks = 8);
// A logarithmic axis over [lo, hi] (both above zero): whole decades, ticks on
// powers of ten, every n-th decade where they are many.
PlotAxis LogAxis(double lo, double hi, int maxTicks = 8);
// A tick's text: the value at up to 12 significant digits with `separator`.
std::string TickText(double value, char separator);

// Whether every finite value of the curves is above zero, so that the
// ordinate can be logarithmic, and at least one is.
bool AllPositive(const PlotData& data);

// Draws the plot into `area` of the painter's device: title, axes with their
// ticks and names, the curves, the mark and the legend.
void DrawPlot(QPainter& painter, const QRectF& area, const PlotData& data);

// The plot as an image of `size` device-independent pixels at `pixelRatio`.
QImage PlotImage(const PlotData& data, QSize size, qreal pixelRatio = 1);
// The plot as an SVG document of `size` pixels, titled with the plot's title
// and described by `description`.
QByteArray PlotSvg(const PlotData& data, QSize size, const std::string& description);

// A drawn point near the pointer: which curve, which abscissa, and where it
// is drawn.
struct PlotPoint {
    std::size_t curve = 0;
    std::size_t index = 0;
    QPointF at;
};
// The drawn point nearest to `pointer` within `maxDistance` pixels, for a
// plot drawn into `area`; none farther.
std::optional<PlotPoint> NearestPoint(const PlotData& data, const QRectF& area, QPointF pointer,
                                      double maxDistance = 24);

}  // namespace platform

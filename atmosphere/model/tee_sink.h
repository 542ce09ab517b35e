// One computation's figures handed to two sinks at once (the window paints
// them and keeps them).
#pragma once

#include "atmosphere/model/figures.h"

namespace atmosphere {

// Forwards every figure to two sinks, the first one first.
class TeeSink : public FigureSink {
public:
    TeeSink(FigureSink& first, FigureSink& second) : first_(first), second_(second) {}
    void PanelBegin(int panel) override;
    void Layer(int panel, int i, Figure f) override;
    void Total(int panel, Figure f) override;
    void PanelEnd(int panel) override;
    void Droplet(double tgoutte) override;
    void CondensedWater(Figure lm2) override;
    void ViewLayer(int i, const ViewRow& row) override;
    void ViewBand(int i, int band, Colour colour) override;

private:
    FigureSink& first_;
    FigureSink& second_;
};

}  // namespace atmosphere

// A click's figures kept for reading back: the tooltips, the copy, the
// files and the command line read what the last click computed.
#pragma once

#include "atmosphere/model/figures.h"

#include <array>
#include <optional>

namespace atmosphere {

// Everything a sink received, kept for reading back: what the last click
// computed, up to its error if it had one.
class FigureTable : public FigureSink {
public:
    static constexpr int kMaxPanels = 6;

    explicit FigureTable(Estimate estimate) : estimate_(estimate) {}

    Estimate estimate() const { return estimate_; }
    // Number of panels (or, for the view, of bands).
    int PanelCount() const { return atmosphere::PanelCount(estimate_); }

    // The figure of layer i (1..20) of a panel (1..PanelCount()), if computed.
    const std::optional<Figure>& At(int panel, int i) const { return layers_[Index(panel)][Index(i)]; }
    const std::optional<Figure>& TotalOf(int panel) const { return totals_[Index(panel)]; }
    const std::optional<double>& DropletSize() const { return droplet_; }
    const std::optional<Figure>& Water() const { return water_; }
    // The column view: a layer's labels and the colour of one of its bands.
    const std::optional<ViewRow>& Row(int i) const { return rows_[Index(i)]; }
    const std::optional<Colour>& BandColour(int i, int band) const { return bands_[Index(i)][Index(band)]; }
    // Whether anything at all was computed.
    bool Empty() const { return empty_; }

    void Layer(int panel, int i, Figure f) override;
    void Total(int panel, Figure f) override;
    void Droplet(double tgoutte) override;
    void CondensedWater(Figure lm2) override;
    void ViewLayer(int i, const ViewRow& row) override;
    void ViewBand(int i, int band, Colour colour) override;

private:
    static std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

    Estimate estimate_;
    bool empty_ = true;
    std::array<std::array<std::optional<Figure>, kLayers>, kMaxPanels> layers_{};
    std::array<std::optional<Figure>, kMaxPanels> totals_{};
    std::optional<double> droplet_;
    std::optional<Figure> water_;
    std::array<std::optional<ViewRow>, kLayers> rows_{};
    std::array<std::array<std::optional<Colour>, 3>, kLayers> bands_{};
};

}  // namespace atmosphere

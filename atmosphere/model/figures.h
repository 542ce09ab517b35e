// The figures of each click, computed once. A click's computation hands every
// figure, in the order it is computed, to a sink: the window paints from it,
// and the tooltips, the copy, the files and the command line keep it. An
// error (a droplet text that is not a number, a floating-point fault) leaves
// the computation where it happens: the sink has then received exactly the
// figures computed before it.
#pragma once

#include "atmosphere/model/colour.h"
#include "atmosphere/model/column.h"
#include "numeric/extended.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace atmosphere {

// The four clicks that compute figures.
enum class Estimate { View, Light, Radio, Sound };

// One figure as the model computed it: a value rounded to the double it is
// stored as, or an extended value that is never stored.
struct Figure {
    numeric::Extended value = 0.0L;
    bool stored = true;

    static Figure Stored(double v) { return {v, true}; }
    static Figure Unstored(numeric::Extended v) { return {v, false}; }
};

// What a panel of an estimate shows, left to right as painted.
struct PanelInfo {
    std::string_view id;                         // short ASCII name of its column of figures
    std::span<const std::string_view> caption;  // the caption lines under the panel
    std::string_view unit;                       // unit of a layer's figure, as the caption gives it
    std::string_view totalUnit;                  // text painted after the total; empty: no total
};

// The panels of an estimate (not of the view), panel 1 first.
std::span<const PanelInfo> Panels(Estimate estimate);

// The droplet diameter in metres, read when the computation needs it (the
// light estimate after its first two panels, the others before anything).
// It raises the conversion error of a text that is not a number.
using DropletReader = std::function<double()>;

// The figures of one layer of the column view: its four labels and the
// colour they are written in.
struct ViewRow {
    int altitude = 0;     // the layer's number: its top lies at about 1000 m times it
    Figure pressure;      // bar
    Figure temperature;   // degrees Celsius
    Figure cloud;         // condensed water, mass fraction
    Colour labelColour;
};

// Receives a click's figures in the order they are computed.
class FigureSink {
public:
    virtual ~FigureSink() = default;

    // An estimate: a panel begins, a layer's figure (layers 20 down to 1), the
    // panel's total (column sums run from layer 1 up), the panel ends.
    virtual void PanelBegin(int /*panel*/) {}
    virtual void Layer(int /*panel*/, int /*i*/, Figure /*f*/) {}
    virtual void Total(int /*panel*/, Figure /*f*/) {}
    virtual void PanelEnd(int /*panel*/) {}
    // The droplet diameter an estimate read, in metres; the light estimate's
    // condensed water of the whole column, in litres per square metre.
    virtual void Droplet(double /*tgoutte*/) {}
    virtual void CondensedWater(Figure /*lm2*/) {}

    // The column view, layer 20 down to 1: a layer's labels, then its three
    // bands (1 carbon monoxide, 2 carbon dioxide, 3 both) with their colours.
    virtual void ViewLayer(int /*i*/, const ViewRow& /*row*/) {}
    virtual void ViewBand(int /*i*/, int /*band*/, Colour /*colour*/) {}
};

// The computations of "vue atmosphere", "tr. ondes lumineuses", "tr. ondes
// élec.-méc." and "tr. ondes sonores" over the column, inside the caller's
// computation (atmosphere/session/computation.h), as everything of the model.
void ComputeView(const LayerColumn& c, FigureSink& sink);
void ComputeLight(const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink);
void ComputeRadio(const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink);
void ComputeSound(const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink);
void Compute(Estimate estimate, const LayerColumn& c, const DropletReader& readDroplet, FigureSink& sink);

// Everything a sink received, kept for reading back: what the last click
// computed, up to its error if it had one.
class FigureTable : public FigureSink {
public:
    static constexpr int kMaxPanels = 6;

    explicit FigureTable(Estimate estimate) : estimate_(estimate) {}

    Estimate estimate() const { return estimate_; }
    // Number of panels (or, for the view, of bands).
    int PanelCount() const;

    // The figure of layer i (1..20) of a panel (1..PanelCount()), if computed.
    const std::optional<Figure>& At(int panel, int i) const { return layers_[Index(panel)][Index(i)]; }
    const std::optional<Figure>& TotalOf(int panel) const { return totals_[Index(panel)]; }
    const std::optional<double>& DropletSize() const { return droplet_; }
    const std::optional<Figure>& Water() const { return water_; }
    // The column view: a layer's labels and the colour of one of its bands.
    const std::optional<ViewRow>& Row(int i) const { return rows_[Index(i)]; }
    const std::optional<Colour>& BandColour(int i, int band) const
    {
        return bands_[Index(i)][Index(band)];
    }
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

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

#include <functional>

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

// How many panels an estimate computes (for the view: how many bands a layer
// has), left to right as painted.
constexpr int PanelCount(Estimate estimate)
{
    switch (estimate) {
    case Estimate::Light: return 6;
    case Estimate::Radio: return 6;
    case Estimate::Sound: return 3;
    case Estimate::View: break;
    }
    return 3;
}

// The droplet diameter in metres, read when the computation needs it (the
// light estimate after its first two panels, the others before anything).
// It raises the conversion error of a text that is not a number.
using DropletReader = std::function<double()>;

// The figures of one layer of the column view: its four labels and the
// colour they are written in.
struct ViewRow {
    int altitude = 0;    // the layer's number: its top lies at about 1000 m times it
    Figure pressure;     // bar
    Figure temperature;  // degrees Celsius
    Figure cloud;        // condensed water, mass fraction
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

}  // namespace atmosphere

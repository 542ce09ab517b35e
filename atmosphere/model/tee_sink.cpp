/*
 * Each override makes the same call on both sinks with unchanged arguments, so each sink gets the
 * figures in the order they are computed. If the first sink throws, the second does not see that
 * figure. The class holds references only, so both sinks must outlive it.
 */
#include "atmosphere/model/tee_sink.h"

namespace atmosphere {

void TeeSink::PanelBegin(int panel)
{
    first_.PanelBegin(panel);
    second_.PanelBegin(panel);
}

void TeeSink::Layer(int panel, int i, Figure f)
{
    first_.Layer(panel, i, f);
    second_.Layer(panel, i, f);
}

void TeeSink::Total(int panel, Figure f)
{
    first_.Total(panel, f);
    second_.Total(panel, f);
}

void TeeSink::PanelEnd(int panel)
{
    first_.PanelEnd(panel);
    second_.PanelEnd(panel);
}

void TeeSink::Droplet(double tgoutte)
{
    first_.Droplet(tgoutte);
    second_.Droplet(tgoutte);
}

void TeeSink::CondensedWater(Figure lm2)
{
    first_.CondensedWater(lm2);
    second_.CondensedWater(lm2);
}

void TeeSink::ViewLayer(int i, const ViewRow& row)
{
    first_.ViewLayer(i, row);
    second_.ViewLayer(i, row);
}

void TeeSink::ViewBand(int i, int band, Colour colour)
{
    first_.ViewBand(i, band, colour);
    second_.ViewBand(i, band, colour);
}

}  // namespace atmosphere

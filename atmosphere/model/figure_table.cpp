/*
 * Keeps the last value received for each slot, turning one-based numbers into array indexes. Those
 * indexes are not checked, so panels, layers and bands must stay within the arrays.
 */
#include "atmosphere/model/figure_table.h"

namespace atmosphere {

void FigureTable::Layer(int panel, int i, Figure f)
{
    layers_[Index(panel)][Index(i)] = f;
    empty_ = false;
}

void FigureTable::Total(int panel, Figure f)
{
    totals_[Index(panel)] = f;
    empty_ = false;
}

// A droplet size alone leaves Empty() true.
void FigureTable::Droplet(double tgoutte) { droplet_ = tgoutte; }

void FigureTable::CondensedWater(Figure lm2)
{
    water_ = lm2;
    empty_ = false;
}

void FigureTable::ViewLayer(int i, const ViewRow& row)
{
    rows_[Index(i)] = row;
    empty_ = false;
}

void FigureTable::ViewBand(int i, int band, Colour colour) { bands_[Index(i)][Index(band)] = colour; }

}  // namespace atmosphere

/*
 * The paint order decides a hit: each recorded place takes a rising number, and a lookup scans
 * them all for the highest one containing the point.
 */
#include "drawing/hits.h"

namespace drawing {

void HitMap::Add(const Rect& place, std::shared_ptr<const TipSource> source, int key)
{
    if (place.IsEmpty())
        return;
    // Painting the same place again takes a new number, which brings it back on top.
    places_.insert_or_assign(place, Entry{std::move(source), key, ++order_});
}

Tip HitMap::At(int x, int y) const
{
    const Entry* top = nullptr;
    Rect topPlace;
    for (const auto& [place, entry] : places_) {
        if (place.Contains(x, y) && (top == nullptr || entry.order > top->order)) {
            top = &entry;
            topPlace = place;
        }
    }
    // A null source on top hides the tooltips beneath.
    if (top == nullptr || !top->source)
        return {};
    Tip tip{top->source->Tip(top->key), topPlace};
    if (tip.text.empty())
        tip.place = Rect();
    return tip;
}

Rect HitMap::PlaceOf(const TipSource* source, int key) const
{
    for (const auto& [place, entry] : places_)
        if (entry.source.get() == source && entry.key == key)
            return place;
    return {};
}

}  // namespace drawing

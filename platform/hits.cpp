/*
 * Remembers painted rectangles with the source of their tips and finds the one on top at a point.
 * The running order_ decides what is on top, since the map's own order says nothing about
 * painting.
 */
#include "platform/hits.h"

namespace platform {

void HitMap::Add(const QRect& place, std::shared_ptr<const TipSource> source, int key)
{
    if (place.isEmpty())
        return;
    // Adding the same rectangle again replaces its entry and brings it to the top.
    places_.insert_or_assign(place, Entry{std::move(source), key, ++order_});
}

Tip HitMap::At(QPoint point) const
{
    const Entry* top = nullptr;
    QRect topPlace;
    for (const auto& [place, entry] : places_) {
        if (place.contains(point) && (top == nullptr || entry.order > top->order)) {
            top = &entry;
            topPlace = place;
        }
    }
    if (top == nullptr || !top->source)
        return {};
    // The text is asked for now, not when the place was added.
    Tip tip{top->source->Tip(top->key), topPlace};
    if (tip.text.empty())
        tip.place = QRect();
    return tip;
}

QRect HitMap::PlaceOf(const TipSource* source, int key) const
{
    for (const auto& [place, entry] : places_)
        if (entry.source.get() == source && entry.key == key)
            return place;
    return {};
}

}  // namespace platform

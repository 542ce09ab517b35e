// What lies where on a form's surface, for its tooltips: each painted place
// with the source of its tooltip text. A place painted later hides what it
// covers; places it leaves uncovered keep their text.
#pragma once

#include "drawing/canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace drawing {

// Gives the tooltip text of a place by the key it was recorded with. The text
// is made only when the pointer rests on the place.
class TipSource {
public:
    virtual ~TipSource() = default;
    virtual std::string Tip(int key) const = 0;
};

// The tooltip of a place: its text and the place itself.
struct Tip {
    std::string text;
    Rect place;
};

class HitMap {
public:
    // Records a painted place, in the form's pixels. A null source records
    // paint that shows no tooltip but hides what lay under it.
    void Add(const Rect& place, std::shared_ptr<const TipSource> source, int key = 0);
    // The tooltip at a point (x, y): that of the place painted last there; empty
    // text where nothing with a tooltip shows.
    Tip At(int x, int y) const;
    // Where the place recorded with this source and key lies, if it is still
    // recorded (null when none is).
    Rect PlaceOf(const TipSource* source, int key) const;
    void Clear() { places_.clear(); }
    std::size_t Size() const { return places_.size(); }

private:
    struct Entry {
        std::shared_ptr<const TipSource> source;
        int key = 0;
        std::uint64_t order = 0;
    };
    struct RectHash {
        std::size_t operator()(const Rect& r) const
        {
            const auto word = [](int v) { return static_cast<std::size_t>(static_cast<std::uint32_t>(v)); };
            return (word(r.x) * 1000003u) ^ (word(r.y) * 7919u) ^ (word(r.width) << 20) ^ word(r.height);
        }
    };
    // Paint at exactly the place of earlier paint replaces it; other earlier
    // places stay and lose only where a later place covers them.
    std::unordered_map<Rect, Entry, RectHash> places_;
    std::uint64_t order_ = 0;
};

}  // namespace drawing

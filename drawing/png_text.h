// Text fields in a PNG file: keyword and text, each a chunk of its own right
// after the header, so that what a picture shows travels with it (which
// click, which column, which droplet size). Bytes in, bytes out: the window
// and the browser's page write their pictures' fields through it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace drawing {

// A text field of a PNG file: its keyword (ASCII) and its text (UTF-8).
using PngText = std::pair<std::string, std::string>;

// The PNG file `png` with the fields inserted after its header: tEXt, in
// Latin-1, which every PNG reader reads, when the text can be written so;
// else iTXt, in UTF-8. Bytes too short to hold a header come back unchanged.
std::string WithTextChunks(std::string_view png, std::span<const PngText> texts);

}  // namespace drawing

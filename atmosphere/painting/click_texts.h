// What a click was, said wherever its figures leave the window: the line that
// heads the copied table and the text fields of a saved picture. Each names
// the button, where the layer column came from and the droplet size read.
#pragma once

#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/model/profile_source.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace atmosphere {

struct ClickAbout {
    std::string caption;   // the clicked button's caption
    ProfileSource source;  // where the layer column came from
    Estimate estimate = Estimate::View;
    std::string typed;  // the edit box's text when the click began
    // The droplet size the click read; none for the view, or when the text
    // did not read.
    std::optional<DropletReading> droplet;
};

// One line: the caption, the source's name and, for an estimate, the droplet
// size as typed with the diameter used, numbers in the window's text:
//   tr. ondes lumineuses ; variante 3 ; taille goutte 0,5 mm (tgoutte 0,0005 m)
//   tr. ondes sonores ; profil brouillard.csv ; taille goutte « Edit1 » non lue
// (Latin-1 characters only, as the oldest PNG text fields want, when the
// source's name is.)
std::string ClickLine(const ClickAbout& about, char decimalSeparator);

// A PNG's text fields, keyword and text: PNG's own Title (the caption),
// Description (the click's line), Software and Creation Time (as given), then
// "colonne" (the source's name) and, for an estimate that read its size,
// "taille goutte (mm)" and "tgoutte (m)".
using TextFields = std::vector<std::pair<std::string, std::string>>;  // as drawing::PngText
TextFields PictureTexts(const ClickAbout& about, char decimalSeparator, std::string_view software,
                        std::string_view creationTime);

}  // namespace atmosphere

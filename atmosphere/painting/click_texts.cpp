/*
 * Puts what a ClickAbout holds into words, as one line and as the text fields of a PNG. Both take
 * the droplet's numbers from the same two helpers, and the line itself becomes the Description
 * field, so a size reads alike wherever it is given.
 */
#include "atmosphere/painting/click_texts.h"

#include "numeric/numtext.h"

namespace atmosphere {
namespace {

constexpr char kApart[] = " ; ";

std::string Millimetres(const DropletReading& droplet, char sep)
{
    return numeric::FloatToStr(droplet.millimetres, sep);
}

std::string Metres(const DropletReading& droplet, char sep) { return numeric::FloatToStr(droplet.tgoutte, sep); }

}  // namespace

std::string ClickLine(const ClickAbout& about, char sep)
{
    std::string line = about.caption + kApart + SourceName(about.source);
    if (about.estimate == Estimate::View)
        return line;
    line += kApart;
    // Without a reading, the text of the edit box is quoted as typed, so the line still tells what
    // was entered.
    if (about.droplet)
        line +=
            "taille goutte " + Millimetres(*about.droplet, sep) + " mm (tgoutte " + Metres(*about.droplet, sep) + " m)";
    else
        line += "taille goutte « " + about.typed + " » non lue";
    return line;
}

TextFields PictureTexts(const ClickAbout& about, char sep, std::string_view software, std::string_view creationTime)
{
    TextFields fields = {
        {"Title", about.caption},
        {"Description", ClickLine(about, sep)},
        {"Software", std::string(software)},
        {"Creation Time", std::string(creationTime)},
        {"colonne", SourceName(about.source)},
    };
    // These two go in together, after the five fixed fields, or not at all.
    if (about.droplet) {
        fields.emplace_back("taille goutte (mm)", Millimetres(*about.droplet, sep));
        fields.emplace_back("tgoutte (m)", Metres(*about.droplet, sep));
    }
    return fields;
}

}  // namespace atmosphere

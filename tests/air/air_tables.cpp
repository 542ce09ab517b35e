// skycalc-air-tables: what docs/model.md and profiles/sondages/ show of the
// standard atmospheres, made again by the model itself.
//   skycalc-air-tables pressures     the tables of "Real air as profiles": each atmosphere's
//                                    pressure at the layers' middles, how far the filled
//                                    column's pi lies from it, and the vapour the model's air
//                                    does not hold
//   skycalc-air-tables listing KEY   a sounding of the atmosphere KEY as a text listing
//   skycalc-air-tables csv KEY       the same as a CSV of levels
//   skycalc-air-tables profiles DIR  every standard atmosphere's profile, and those of the
//                                    example soundings in DIR, each double in its shortest
//                                    digits that read back as it
// The output is the same on every processor.
#include "atmosphere/air/sounding_profile.h"
#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/report/sounding_read.h"
#include "atmosphere/model/column.h"
#include "numeric/computation.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"
#include "sounding_text.h"

#include <array>
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace atmosphere;
using numeric::Extended;
using skycalc_test::Fixed;

// "1", "1 and 2", "3 to 20"
std::string Layers(int from, int to)
{
    if (from == to)
        return "layer " + std::to_string(from);
    // Two neighbouring layers are joined by "and", a longer run by "to": 4 and 5 give "layers 4
    // and 5", 4 and 6 give "layers 4 to 6".
    return "layers " + std::to_string(from) + (to == from + 1 ? " and " : " to ") + std::to_string(to);
}

// Computes every atmosphere's profile and filled column first, then prints two tables with the
// same header and a list of notes. The vectors are parallel: index a is the same atmosphere in
// each of them.
void Pressures()
{
    const auto atmospheres = StandardAtmospheres();
    // Columns and notes get their full size before the loop, because the calls below write into
    // their elements by address or reference.
    std::vector<LayerColumn> columns(atmospheres.size());
    std::vector<std::vector<VapourNote>> notes(atmospheres.size());
    std::vector<Profile> profiles;
    for (std::size_t a = 0; a < atmospheres.size(); ++a) {
        profiles.push_back(StandardProfile(atmospheres[a], &notes[a]));
        FillColumn(columns[a], profiles.back());
    }
    // Middles of layers 1000 m thick from height 0: layer 1 gives 500 m, layer 20 gives 19500 m.
    const auto middle = [](int i) { return Extended(1000.0L) * Extended(i) - 500.0L; };
    std::string header = "| layer | middle (m) |";
    std::string rule = "|---|---|";
    for (const StandardAtmosphere& a : atmospheres) {
        header += " `" + std::string(a.key) + "` |";
        rule += "---|";
    }
    std::cout << "The standard's pressure at the middle of each layer (hPa):\n\n" << header << "\n" << rule << "\n";
    for (int i = 1; i <= kLayers; ++i) {
        std::cout << "| " << i << " | " << Fixed(numeric::Store(middle(i)), 0) << " |";
        // The standard's pressure is in pascals, hence the division by 100. The result is
        // dereferenced directly, which relies on the standard having air at each middle.
        for (const StandardAtmosphere& a : atmospheres)
            std::cout << " " << Fixed(numeric::Store(StandardAirAt(a, middle(i))->pressure / 100.0L), 1) << " |";
        std::cout << "\n";
    }
    std::cout << "\nThe filled column's `pi` against it, (`pi` − standard) / standard (%):\n\n"
              << header << "\n"
              << rule << "\n";
    for (int i = 1; i <= kLayers; ++i) {
        std::cout << "| " << i << " | " << Fixed(numeric::Store(middle(i)), 0) << " |";
        for (std::size_t a = 0; a < atmospheres.size(); ++a) {
            // Both pressures are in pascals here. A filled 90090 against a standard 90000 gives 90
            // / 90000 × 100, printed as 0.10.
            const Extended standard = StandardAirAt(atmospheres[a], middle(i))->pressure;
            std::cout << " " << Fixed(numeric::Store((Extended(columns[a].pi[i]) - standard) / standard * 100.0L), 2)
                      << " |";
        }
        std::cout << "\n";
    }
    std::cout << "\nThe vapour the model's air does not hold as vapour:\n\n";
    for (std::size_t a = 0; a < atmospheres.size(); ++a) {
        std::vector<std::string> parts;
        const std::vector<VapourNote>& n = notes[a];
        // Joins the notes into runs of one kind over consecutive layers. The loop has no step of
        // its own: k jumps to the end of the run, which holds at least the note at k, so it always
        // moves on.
        for (std::size_t k = 0; k < n.size();) {
            std::size_t end = k;
            double most = 0;
            std::string saturations;
            // The layer expected at each step is the run's first plus the notes already taken.
            // Notes of one kind for layers 9, 10, 11 and 13 give a run 9 to 11, as 13 is not the
            // expected 12, then a run of 13 alone.
            while (end < n.size() && n[end].kind == n[k].kind &&
                   n[end].layer == n[k].layer + static_cast<int>(end - k)) {
                most = std::max(most, n[end].vapourFraction);
                // The saturations come from the profile, not from the note, one for each layer in
                // order. They are gathered for both kinds of run but printed only for those above
                // the limit.
                saturations += (saturations.empty() ? "" : ", ") + Fixed(profiles[a].saturation[n[end].layer], 2);
                ++end;
            }
            const std::string layers = Layers(n[k].layer, n[end - 1].layer);
            if (n[k].kind == VapourNote::NotHeld)
                parts.push_back(layers + ", below 255.15 K: saturation 0, the vapour of up to " +
                                numeric::FormatGeneral(most, 2, '.') + " kg/kg dropped");
            else
                parts.push_back(layers + ", above the condensation limit: saturation " + saturations +
                                ", the excess made cloud water");
            k = end;
        }
        std::cout << "- `" << atmospheres[a].key << "`: ";
        if (parts.empty())
            std::cout << "none";
        for (std::size_t k = 0; k < parts.size(); ++k)
            std::cout << (k == 0 ? "" : "; ") << parts[k];
        std::cout << "\n";
    }
}

// A double's shortest digits that read back as it.
std::string Shortest(double value)
{
    // The longest shortest form of a double takes 24 characters, so 32 are enough and the error
    // code needs no look. No terminating zero is written, so the string is built from the two
    // ends.
    std::array<char, 32> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

// Prints one block: a line with the name, the CSV header, a row for each layer, and a last line
// giving the reference layer and its pressure.
void PrintProfile(std::string_view name, const Profile& p)
{
    std::cout << "# " << name << "\ncouche,li,tempi,zetao2,zetaco,zetaco2,zetanox,saturation\n";
    for (int i = 1; i <= kLayers; ++i) {
        std::cout << i;
        // This order must stay that of the header's columns after "couche", as nothing else ties a
        // value to its name.
        for (const LayerArray* array : {&p.li, &p.tempi, &p.zetao2, &p.zetaco, &p.zetaco2, &p.zetanox, &p.saturation})
            std::cout << "," << Shortest((*array)[i]);
        std::cout << "\n";
    }
    std::cout << "reference," << p.referenceLayer << "," << Shortest(p.referencePressure) << "\n";
}

// The standard atmospheres come first, in their list's order, then the three example files in the
// order written here. No top is given for the soundings, so SoundingProfile settles it from their
// levels.
void Profiles(const std::string& folder)
{
    for (const StandardAtmosphere& atmosphere : StandardAtmospheres())
        PrintProfile(atmosphere.key, StandardProfile(atmosphere));
    for (const std::string_view file : {"latitudes-moyennes-ete.txt", "reference-annuelle.csv", "inversion-hiver.txt"})
        PrintProfile(file, SoundingProfile(report::ReadSoundingFile(folder + "/" + std::string(file)), std::nullopt));
}

}  // namespace

// Each mode is taken only with its exact number of arguments; anything else falls through to the
// usage line. Errors go to the error stream with status 2, which keeps them out of the printed
// tables.
int main(int argc, char** argv)
{
    // Stays alive until main returns, so all the model's arithmetic runs within it.
    const numeric::Computation computing;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "pressures") {
        Pressures();
        return 0;
    }
    if (args.size() == 2 && args[0] == "profiles") {
        Profiles(std::string(args[1]));
        return 0;
    }
    if (args.size() == 2 && (args[0] == "listing" || args[0] == "csv")) {
        // A null result means that no atmosphere has this key, so it is tested before the
        // dereferences below.
        const StandardAtmosphere* atmosphere = FindStandardAtmosphere(args[1]);
        if (!atmosphere) {
            std::cerr << "skycalc-air-tables : atmosphère inconnue « " << args[1] << " »\n";
            return 2;
        }
        std::cout << (args[0] == "listing" ? skycalc_test::SoundingListing(*atmosphere)
                                           : skycalc_test::SoundingCsv(*atmosphere));
        return 0;
    }
    std::cerr << "usage : skycalc-air-tables pressures | listing CLÉ | csv CLÉ | profiles DOSSIER\n";
    return 2;
}

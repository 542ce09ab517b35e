/*
 * Assembles the docstrings Python shows for the module, its functions and the Estimates class,
 * joining hand-written prose to key lists generated from the field catalogue. KeyLine formats one
 * field, KeyLines picks and joins a section's fields, and LayersDoc and MakeEstimateDoc set those
 * lists among text blocks shared by several functions. The public functions return pointers into
 * static storage, so a caller may keep them without copying or freeing. Texts that depend on the
 * catalogue are put together once, on the first request, and do not change afterwards.
 */
#include "python/docs.h"

#include "atmosphere/model/figures.h"
#include "atmosphere/session/limits.h"
#include "numeric/trimmed.h"
#include "python/field_arrays.h"

#include <string>
#include <string_view>

namespace skycalc_python {
namespace {

using numeric::Trimmed;

// One line per key: its unit, what its array holds when it is not a double
// the model stores, and for an estimate's panel the window's caption.
std::string KeyLine(atmosphere::Section section, const atmosphere::Field& field, bool total)
{
    // The four spaces match the indent of the continuation lines in the argument blocks, so key
    // lists and prose line up in help().
    std::string line = "    " + std::string(field.key);
    // Units start at column 18, counted from 0. A 6-character key makes a line of 10, padded by 8.
    // A key of 14 characters or more already reaches 18 and gets a single space, so key and unit
    // never run together; the subtraction is made only below 18, since size() is unsigned and
    // would wrap.
    line.append(line.size() < 18 ? 18 - line.size() : 1, ' ');
    std::string unit(field.unit);
    const std::optional<atmosphere::Estimate> estimate = atmosphere::EstimateOf(section);
    // EstimateOf is empty for the column and the view, so their lines keep the plain unit. Within
    // an estimate, a field that does not come from the panel keeps it too, even in the totals
    // list.
    if (estimate && field.from == atmosphere::From::Panel) {
        // A total is painted with a text of its own after the figure, which replaces the per-layer
        // unit here. The caption is left out of totals lines.
        if (total)
            unit = Trimmed(field.totalText);
        if (!total) {
            std::string caption;
            // The caption is stored in parts, joined here on one line. The space depends on what
            // has been gathered so far: parts A and B give "A B", and an empty first part adds no
            // leading space.
            for (const std::string_view part : field.caption)
                caption += (caption.empty() ? "" : " ") + std::string(part);
            // With unit "m" and caption "A B" this gives m; "A B". Without a unit the separator
            // goes too, leaving the quoted caption alone.
            unit += (unit.empty() ? "" : "; ") + std::string("\"") + caption + "\"";
        }
    }
    line += unit;
    // The suffix is chosen by what the field holds, whether the line is for layers or for a total.
    // Stored adds nothing because the surrounding prose already says that a float64 is the double
    // the model stores. There is no default, so a compiler that checks switches over enums can
    // point out an enumerator added later and not handled here.
    switch (field.holds) {
    case atmosphere::Holds::Unstored: line += "; not stored by the model: the extended value rounded to double"; break;
    case atmosphere::Holds::Integer: line += "; integers (int64)"; break;
    case atmosphere::Holds::Colour: line += " colours (str)"; break;
    case atmosphere::Holds::Stored:
    case atmosphere::Holds::Text: break;
    }
    // Each entry ends its own line, which lets KeyLines concatenate entries without separators.
    return line + "\n";
}

// The section's lines in catalogue order: with `totals`, the fields that have a total, otherwise
// those that have layers. A field with both appears once in each list, with a different line. If
// no field qualifies the result is empty, and the heading written by the caller stands alone.
std::string KeyLines(atmosphere::Section section, bool totals)
{
    std::string lines;
    for (const atmosphere::Field& field : atmosphere::FieldsOf(section)) {
        if (totals ? field.hasTotal : atmosphere::HasLayers(field))
            lines += KeyLine(section, field, totals);
    }
    return lines;
}

// Shared by the column, the view and the three estimates, so a change here shows in all five
// docstrings. It must end with a newline: LayersDoc follows it with a blank line and a heading,
// MakeEstimateDoc directly with the "jobs:" entry.
constexpr std::string_view kSourceArguments =
    "variant: 1, 2 or 3, the column of skycalc1v1, skycalc1v2 or skycalc1v3 (no\n"
    "    supersaturated layer; layer 3; layers 3 to 8); 1 when neither variant nor\n"
    "    profile is given.\n"
    "profile: the path of a profile file (str, bytes or os.PathLike), read and\n"
    "    checked as `skycalc --profile` reads it; not with variant. Each value\n"
    "    outside its plausible range gives one UserWarning (French, as skycalc\n"
    "    says it); the profile is used as it is.\n"
    "atmosphere: a standard atmosphere's key (us1976, p835-annual, ...), as\n"
    "    `skycalc --atmosphere`; sounding: a radiosonde sounding's path, as\n"
    "    `skycalc --sounding`, its layers up to top (m) when top is given. One kind\n"
    "    of source a call: variant, profile, atmosphere or sounding.\n"
    "    An ensemble: a sequence of sources of one kind (variant=[1, 2, 3],\n"
    "    profile=[path, ...]); every array then has a leading `source` dimension,\n"
    "    each slice the call of that source alone, bit for bit.\n"
    "exact: instead of float64, each figure as the exact text `skycalc --format csv`\n"
    "    writes (arrays of str): the shortest text that reads back as exactly the\n"
    "    stored double, or the extended value where the model stores none.\n";

// Used by the estimates only, after the "jobs:" entry that it refines for calls with a client. The
// French quotation marks here and in other texts must be compiled as UTF-8, the encoding Python
// decodes docstrings from.
constexpr std::string_view kClusterArguments =
    "client: a dask.distributed.Client: the sources are computed as Dask tasks, a\n"
    "    chunk of sources per task, skycalc called in each worker (skycalc of the\n"
    "    same version there, profile and sounding files at the same absolute path);\n"
    "    the answer is the call's without a client, bit for bit, in order. Each\n"
    "    source is read here first: its warnings, and its refusal, are this\n"
    "    process's. jobs then counts the threads of each task (None: 1).\n"
    "errors: \"raise\" or \"skip\", for a source refused (a profile file, a\n"
    "    variant, a fault of the arithmetic). With a client, \"raise\" computes the\n"
    "    others and raises skycalc.EnsembleError (a ValueError): its message the\n"
    "    first refused source's, as without a client; e.failures each refused\n"
    "    (index, source, message); e.result the others' Estimates. \"skip\" (with\n"
    "    or without a client) returns the others' and warns once per source\n"
    "    refused (\"source 2 ignorée : Profil « x.csv » ...\"). Without a client,\n"
    "    \"raise\" is the one request: the first refusal before any figure.\n"
    "chunk: the sources per task (a positive integer), with a client; None: about\n"
    "    four tasks per thread of the cluster.\n";

// Only LayersDoc includes this block. The estimates' text refers the reader to column() for the
// same errors, so what is removed here disappears from their documentation as well.
constexpr std::string_view kProfileErrors =
    "Raises ValueError: variant and profile both given, a variant other than 1, 2\n"
    "or 3, a profile file refused (its French message names the file, the line and\n"
    "the field, as \"Profil « brouillard.csv », ligne 5, champ « tempi » : « abc »\n"
    "n'est pas un nombre\"). Raises TypeError for a profile that is not a path (an\n"
    "open file, say), an exact that is not True or False, and a call of the wrong\n"
    "form, in French: an unknown keyword (\"option inconnue « varaint » : ...\"),\n"
    "an argument given twice, too many arguments.\n";

// `signature` must begin with the function's own name and an opening parenthesis, and be followed
// by the "--" line and a blank one: CPython recognises a built-in's text signature by that form,
// and inspect then parses it as Python. Otherwise the signature stays in the docstring as ordinary
// text.
std::string LayersDoc(std::string_view signature, std::string_view what, atmosphere::Section section)
{
    // The views are converted to std::string because operator+ does not join a string and a
    // string_view in C++17. KeyLines is asked for layers only, as these sections' docstrings have
    // no totals list.
    return std::string(signature) + "\n--\n\n" + std::string(what) + "\n\n" + std::string(kSourceArguments) +
           "\nKeys (arrays of 20, layer 1 first):\n" + KeyLines(section, false) + "\n" + std::string(kProfileErrors);
}

// The docstring of one estimate. The section's catalogue name serves as the function name in the
// signature and as the subcommand in the prose, so the two agree. The limit on jobs is written
// from kMaxJobs in both places that mention it, and follows that constant when it changes.
std::string MakeEstimateDoc(atmosphere::Section section)
{
    const std::string name(atmosphere::NameOf(section));
    std::string button;
    switch (section) {
    case atmosphere::Section::Light: button = "tr. ondes lumineuses"; break;
    case atmosphere::Section::Radio: button = "tr. ondes élec.-méc."; break;
    // Stands for Sound. Another section would get this button's name as well, so pass only Light,
    // Radio or Sound.
    default: button = "tr. ondes sonores"; break;
    }
    return name + "(droplet, variant=None, profile=None, *, atmosphere=None, sounding=None, top=None, exact=False, " +
           "jobs=None, client=None, errors=\"raise\", chunk=None)\n--\n\n" + "The figures of \"" + button +
           "\" for each droplet size, as\n`skycalc " + name +
           "` computes them: an Estimates, a mapping of the command line's keys\n"
           "to arrays of shape (sizes, 20), layer 1 first, with r.total[key] (shape\n"
           "(sizes,)) the column's totals, r.taille the sizes as read (mm) and r.tgoutte\n"
           "the diameters used (m). Each float64 is the double the model stores.\n\n"
           "droplet: a size in millimetres, or a sequence or 1-D NumPy array of sizes. A\n"
           "    size is a number (a float read through its shortest text, repr: 0.1 is\n"
           "    exactly `skycalc --droplet 0.1`) or a text with \".\" or \",\" as its decimal\n"
           "    mark, read as the window reads its edit box and held to 0.1 .. 2 mm, or a\n"
           "    sweep FROM:TO:STEP as `skycalc --droplet` reads one (100 000 sizes at most\n"
           "    in all). Sizes\n"
           "    held give one UserWarning per call, as \"3 tailles de goutte ramenées entre\n"
           "    0,1 et 2 mm\".\n" +
           std::string(kSourceArguments) + "jobs: the threads computing the sizes, 1 to " +
           std::to_string(atmosphere::session::kMaxJobs) +
           " as for `skycalc --jobs`, the calling one\n"
           "    included; None: one per processor the program may run on (what `nproc`\n"
           "    says). The figures are the same on any number. The interpreter's lock is\n"
           "    released while they compute.\n" +
           std::string(kClusterArguments) +
           "\n"
           "r.to_xarray() and r.to_pandas() label the figures (help(skycalc.Estimates)).\n\n"
           "Per-layer keys (r[key]):\n" +
           KeyLines(section, false) + "\nTotals (r.total[key]):\n" + KeyLines(section, true) +
           "\n"
           "Raises ValueError, and returns nothing, for a size that is not a number (\"'abc'\n"
           "n'est pas une valeur en virgule flottante correcte\"), one whose thousandth\n"
           "overflows (\"Débordement en virgule flottante\"), a fault of the model's\n"
           "arithmetic, a number of jobs outside 1 .. " +
           std::to_string(atmosphere::session::kMaxJobs) +
           ", and as column() for variant and\n"
           "profile. Raises TypeError for a size that is neither a number nor a text, and\n"
           "as column() for profile and the call's form.\n";
}

}  // namespace

const char* ModuleDoc()
{
    static const std::string doc =
        "The lower atmosphere as a column of 20 layers, and how it treats light, radio\n"
        "waves and sound: the model of the window programs skycalc1v1, skycalc1v2 and\n"
        "skycalc1v3 and of the command line skycalc, figures as NumPy arrays.\n\n"
        "    column(variant=None, profile=None, *, exact=False)   the layer column\n"
        "    view(variant=None, profile=None, *, exact=False)     \"vue atmosphere\"\n"
        "    light(droplet, ...), radio(droplet, ...), sound(droplet, ...)\n"
        "                                                         the estimates\n\n"
        "The keys are the command line's (`skycalc --format csv`), and so are the\n"
        "figures, to the last bit: the model computes in the 80-bit extended format on\n"
        "every processor; each float64 is the double it stores, or where it stores\n"
        "none (the view's pressure and temperature) its extended value rounded to\n"
        "double. exact=True gives the exact texts instead.\n";
    return doc.c_str();
}

// The function-local static delays reading the catalogue until the first call, so the text does
// not depend on the order in which static objects of different source files are initialised. The
// same holds for ViewDoc and EstimateDoc.
const char* ColumnDoc()
{
    static const std::string doc =
        LayersDoc("column(variant=None, profile=None, *, atmosphere=None, sounding=None, top=None, exact=False)",
                  "The layer column that \"Entrée données\" fills: a skycalc.Layers, a dict of the\n"
                  "command line's keys to float64 arrays, each value the double the model\n"
                  "stores; r.source where it comes from, r.to_xarray() and r.to_pandas() its\n"
                  "arrays labelled (help(skycalc.Layers)).",
                  atmosphere::Section::Column);
    return doc.c_str();
}

const char* ViewDoc()
{
    static const std::string doc =
        LayersDoc("view(variant=None, profile=None, *, atmosphere=None, sounding=None, top=None, exact=False)",
                  "What \"vue atmosphere\" paints of the column: a skycalc.Layers (a dict, as\n"
                  "column's) of the command line's keys to arrays: the labels (altitude as integers, pressure in bar, "
                  "temperature in\n"
                  "°C, cloud water) and the colours of the labels and of the three bands as\n"
                  "\"#RRGGBB\" strings.",
                  atmosphere::Section::View);
    return doc.c_str();
}

// The first call builds all three texts, whichever is asked for; later calls only pick one. A
// section that is neither Light nor Radio gets sound's text.
const char* EstimateDoc(atmosphere::Section section)
{
    static const std::string light = MakeEstimateDoc(atmosphere::Section::Light);
    static const std::string radio = MakeEstimateDoc(atmosphere::Section::Radio);
    static const std::string sound = MakeEstimateDoc(atmosphere::Section::Sound);
    switch (section) {
    case atmosphere::Section::Light: return light.c_str();
    case atmosphere::Section::Radio: return radio.c_str();
    default: return sound.c_str();
    }
}

// A plain literal, with nothing taken from the catalogue. BindEstimates names the size and
// diameter properties from kSizeField and kDropletField, so if those keys change, "taille" and
// "tgoutte" must be edited here by hand. The bounds 0.0001 .. 0.002 m are the 0.1 .. 2 mm that
// sizes are held to, divided by 1000.
const char* EstimatesClassDoc()
{
    return "The figures of light(), radio() or sound() for each droplet size.\n\n"
           "A read-only mapping of the per-layer keys to arrays of shape (sizes, 20),\n"
           "layer 1 first. total: the totals, a dict of keys to arrays of shape (sizes,).\n"
           "taille: the sizes as read, in mm (the number read, rounded to double).\n"
           "tgoutte: the diameters the estimates used, in m, held to 0.0001 .. 0.002.\n"
           "estimate: \"light\", \"radio\" or \"sound\". source: where the column comes\n"
           "from, \"variante 3\" or \"profil brouillard.csv\".\n"
           "With exact=True every figure, taille and tgoutte are the exact texts.\n"
           "to_xarray(), to_pandas(): the figures labelled with the catalogue's units\n"
           "and captions, as an xarray.Dataset or a tidy pandas.DataFrame (needs\n"
           "python3-xarray, python3-pandas). An Estimates pickles (a Dask task's result).";
}

}  // namespace skycalc_python

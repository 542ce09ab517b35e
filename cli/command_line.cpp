// The command line of skycalc: options, what to compute, and the droplet
// sizes, every one of them read before anything is computed or written.
#include "cli/cli.h"

#include "atmosphere/model/droplets.h"
#include "atmosphere/report/profile_file.h"
#include "atmosphere/session/ordered_jobs.h"
#include "numeric/numtext.h"

#include <algorithm>
#include <charconv>
#include <optional>

#ifndef SKYCALC_VERSION
#error "SKYCALC_VERSION is set by the build"
#endif

namespace cli {
namespace {

// The model's number type, whatever numeric reads a number into: the sweep's
// sizes FROM + k * STEP are formed in it.
using Number = decltype(numeric::StrToFloat(std::string_view{}, '.'));

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

// A decimal separator is one that number texts allow, other than the colon
// of a sweep.
bool IsValidSeparator(std::string_view s) { return numeric::CanSeparateDecimals(s) && s != ":"; }

// The decimal mark a size is read with: the separator in force, as the
// window reads its edit box, or the point, which reads in every locale, for
// a text that has a point and not that separator.
char MarkOf(std::string_view text, char sep)
{
    if (sep != '.' && text.find(sep) == std::string_view::npos && text.find('.') != std::string_view::npos)
        return '.';
    return sep;
}

// Appends the sizes of FROM:TO:STEP: FROM + k * STEP for k = 0, 1, ... while
// it stays below TO plus a millionth of STEP. Each size is the window's number
// text of that value, read back as the window reads its edit box.
void AppendSweep(std::string_view sweep, char sep, std::vector<Size>& sizes)
{
    std::string_view sections[3];
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = sweep.find(':', start);
        if (count == 3)
            throw UsageError("balayage incorrect " + Quoted(sweep) + " : DE:A:PAS attendu");
        sections[count++] = sweep.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    if (count != 3)
        throw UsageError("balayage incorrect " + Quoted(sweep) + " : DE:A:PAS attendu");

    const Number from = numeric::StrToFloat(sections[0], MarkOf(sections[0], sep));
    const Number to = numeric::StrToFloat(sections[1], MarkOf(sections[1], sep));
    const Number step = numeric::StrToFloat(sections[2], MarkOf(sections[2], sep));
    if (!(step > Number(0)))
        throw UsageError("balayage " + Quoted(sweep) + " : le pas doit être positif");
    if (!(from <= to))
        throw UsageError("balayage " + Quoted(sweep) + " : le début dépasse la fin");

    const Number last = to + step / Number(1000000);
    for (long long k = 0;; ++k) {
        const Number size = from + Number(k) * step;
        if (!(size <= last))
            break;
        if (sizes.size() >= kMaxSizes)
            throw UsageError("trop de tailles de goutte : " + std::to_string(kMaxSizes) + " au plus");
        sizes.push_back(atmosphere::ReadDroplet(numeric::FloatToStr(size, sep), sep));
    }
}

// The parts a command may ask for, as QUOI names them: "column, view, light,
// radio, sound ou profile".
std::string PartNames()
{
    std::string names;
    for (std::size_t k = 0; k < atmosphere::report::kSections.size(); ++k) {
        if (k > 0)
            names += k + 1 == atmosphere::report::kSections.size() ? " ou " : ", ";
        names += atmosphere::report::NameOf(atmosphere::report::kSections[k]);
    }
    return names;
}

// A number of threads: a decimal integer from 1 to the reports' limit.
unsigned ReadJobs(std::string_view text)
{
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || jobs < 1 ||
        jobs > atmosphere::session::kMaxJobs)
        throw UsageError(atmosphere::session::JobsRefusal(text));
    return jobs;
}

}  // namespace

std::string_view UsageLine()
{
    return "Usage : skycalc [--variant 1|2|3 | --profile FICHIER] [--droplet TAILLE]...\n"
           "                [--format table|csv|json] [--decimal-separator C] [--jobs N] [QUOI...]\n"
           "        skycalc -h | --help | -v | --version\n";
}

std::string HelpText()
{
    std::string text(UsageLine());
    text +=
        "\n"
        "Calcule sans fenêtre les chiffres de la colonne atmosphérique de 20 couches,\n"
        "ceux de sa vue et des trois estimations, pour une ou plusieurs tailles de goutte.\n"
        "\n"
        "QUOI, un ou plusieurs de :\n"
        "  column   les couches de la colonne (« Entrée données »)\n"
        "  view     la vue de l'atmosphère (« vue atmosphere »)\n"
        "  light    les ondes lumineuses (« tr. ondes lumineuses »)\n"
        "  radio    les ondes électro-magnétiques (« tr. ondes élec.-méc. »)\n"
        "  sound    les ondes sonores (« tr. ondes sonores »)\n"
        "  profile  le profil dont la colonne est remplie (en csv : un fichier de profil)\n"
        "Sans QUOI : column, view, light, radio et sound si une taille de goutte est\n"
        "donnée, sinon column et view.\n"
        "light, radio et sound demandent au moins une taille de goutte.\n"
        "\n"
        "Options :\n"
        "  --variant N              variante 1, 2 ou 3 : aucune couche sursaturée, la\n"
        "                           couche 3, les couches 3 à 8 (1 par défaut)\n"
        "  --profile FICHIER        remplit la colonne du profil de ce fichier CSV au\n"
        "                           lieu d'une variante (voir skycalc(1), PROFILS)\n"
        "  --droplet TAILLE         diamètre des gouttes en mm, écrit avec un point ou\n"
        "                           avec le séparateur décimal en vigueur, et ramené\n"
        "                           entre 0,1 et 2 mm (avec un avertissement) ;\n"
        "                           peut être répété\n"
        "  --droplet DE:A:PAS       balayage de DE à A (inclus) par pas de PAS\n"
        "                           (100 000 tailles au plus en tout)\n"
        "  --format FORMAT          table (par défaut), csv ou json\n"
        "  --decimal-separator C    séparateur décimal des tailles et de la table\n"
        "                           (par défaut celui de la langue de l'utilisateur)\n"
        "  --jobs N                 calcule les tailles sur N fils d'exécution, de 1 à\n"
        "                           " +
        std::to_string(atmosphere::session::kMaxJobs) +
        " (par défaut un par cœur du processeur) ; la\n"
        "                           sortie est la même quel que soit N\n"
        "  -h, --help               affiche cette aide\n"
        "  -v, --version            affiche la version\n"
        "\n"
        "En csv et en json, les nombres s'écrivent avec un point, en autant de\n"
        "chiffres qu'il faut pour relire exactement la valeur calculée ; le profil\n"
        "seul en csv, avec une virgule et des « ; » quand le séparateur décimal est\n"
        "la virgule, comme le lit un tableur.\n"
        "\n"
        "Code de sortie : 0 réussite, 1 taille de goutte illisible, profil refusé ou\n"
        "erreur de calcul, 2 ligne de commande incorrecte. Voir skycalc(1).\n";
    return text;
}

std::string VersionText() { return "skycalc " SKYCALC_VERSION "\n"; }

std::string ClampingWarning(const Request& request)
{
    if (!request.Wants(Section::Light) && !request.Wants(Section::Radio) && !request.Wants(Section::Sound))
        return {};
    const auto clamped = static_cast<std::size_t>(
        std::count_if(request.sizes.begin(), request.sizes.end(), [](const Size& size) { return size.clamped; }));
    if (clamped == 0)
        return {};
    return "attention : " + atmosphere::ClampedSizesText(clamped);
}

Command ParseCommandLine(std::span<const std::string_view> args, char defaultSeparator)
{
    Command command;
    Request& request = command.request;
    std::optional<int> variant;
    std::optional<std::string_view> profile;
    std::optional<Format> format;
    std::optional<char> separator;
    std::optional<unsigned> jobs;
    std::vector<std::string_view> droplets;
    bool anyWhat = false;

    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        if (arg == "--help" || arg == "-h") {
            command.kind = Command::Help;
            return command;
        }
        if (arg == "--version" || arg == "-v") {
            command.kind = Command::Version;
            return command;
        }
        if (arg.starts_with("-")) {
            // --option VALUE or --option=VALUE.
            std::string_view name = arg;
            std::optional<std::string_view> value;
            if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
                name = arg.substr(0, equals);
                value = arg.substr(equals + 1);
            }
            if (name != "--variant" && name != "--droplet" && name != "--format" && name != "--decimal-separator" &&
                name != "--jobs" && name != "--profile")
                throw UsageError("option inconnue " + Quoted(name));
            if (!value) {
                if (k + 1 == args.size())
                    throw UsageError("valeur manquante après " + Quoted(name));
                value = args[++k];
            }
            if (name == "--droplet") {
                droplets.push_back(*value);
                continue;
            }
            if ((name == "--variant" && variant) || (name == "--format" && format) ||
                (name == "--decimal-separator" && separator) || (name == "--jobs" && jobs) ||
                (name == "--profile" && profile))
                throw UsageError("option donnée deux fois " + Quoted(name));
            if ((name == "--variant" && profile) || (name == "--profile" && variant))
                throw UsageError("--variant et --profile s'excluent : la colonne vient d'une variante ou d'un "
                                 "profil");
            if (name == "--variant") {
                if (*value != "1" && *value != "2" && *value != "3")
                    throw UsageError("variante incorrecte " + Quoted(*value) + " : 1, 2 ou 3 attendu");
                variant = (*value)[0] - '0';
            } else if (name == "--profile") {
                if (value->empty())
                    throw UsageError("nom de fichier vide après « --profile »");
                profile = *value;
            } else if (name == "--format") {
                if (*value == "table")
                    format = Format::Table;
                else if (*value == "csv")
                    format = Format::Csv;
                else if (*value == "json")
                    format = Format::Json;
                else
                    throw UsageError("format inconnu " + Quoted(*value) + " : table, csv ou json attendu");
            } else if (name == "--jobs") {
                jobs = ReadJobs(*value);
            } else {
                if (!IsValidSeparator(*value))
                    throw UsageError("séparateur décimal incorrect " + Quoted(*value) +
                                     " : un caractère ASCII autre qu'un chiffre, un signe, e, E, :"
                                     " ou un blanc");
                separator = (*value)[0];
            }
            continue;
        }
        bool known = false;
        for (const Section section : atmosphere::report::kSections) {
            if (arg == atmosphere::report::NameOf(section)) {
                request.what[atmosphere::report::IndexOf(section)] = true;
                known = true;
            }
        }
        if (!known)
            throw UsageError("partie inconnue " + Quoted(arg) + " (QUOI) : " + PartNames() + " attendue");
        anyWhat = true;
    }

    request.format = format.value_or(Format::Table);
    request.decimalSeparator = separator.value_or(defaultSeparator);
    request.jobs = jobs.value_or(atmosphere::session::DefaultJobs());
    constexpr Section kEstimates[] = {Section::Light, Section::Radio, Section::Sound};
    if (!anyWhat) {
        request.what.fill(true);
        request.what[atmosphere::report::IndexOf(Section::Profile)] = false;
        if (droplets.empty()) {
            for (const Section section : kEstimates)
                request.what[atmosphere::report::IndexOf(section)] = false;
        }
    }
    if (droplets.empty() && std::any_of(std::begin(kEstimates), std::end(kEstimates),
                                        [&](Section section) { return request.Wants(section); }))
        throw UsageError("light, radio et sound demandent au moins une taille de goutte (--droplet)");

    // Every size is read now, before anything is computed or written.
    for (const std::string_view text : droplets) {
        if (text.find(':') != std::string_view::npos) {
            AppendSweep(text, request.decimalSeparator, request.sizes);
            continue;
        }
        if (request.sizes.size() >= kMaxSizes)
            throw UsageError("trop de tailles de goutte : " + std::to_string(kMaxSizes) + " au plus");
        request.sizes.push_back(atmosphere::ReadDroplet(text, MarkOf(text, request.decimalSeparator)));
    }

    // The profile last: a file is read once the command line is known good.
    if (profile) {
        request.profile = atmosphere::report::ReadProfileFile(std::string(*profile), request.decimalSeparator,
                                                              &request.profileWarnings);
        request.source = atmosphere::ProfileSource::File(*profile);
    } else {
        request.profile = atmosphere::BuiltInProfile(variant.value_or(1));
        request.source = atmosphere::ProfileSource::BuiltIn(variant.value_or(1));
    }
    return command;
}

}  // namespace cli

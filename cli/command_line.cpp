// The command line of skycalc: options, what to compute, and the droplet
// sizes, every one of them read before anything is computed or written.
#include "cli/cli.h"

#include "atmosphere/model/droplets.h"
#include "atmosphere/session/column_source.h"
#include "atmosphere/sweep/droplet_sizes.h"
#include "atmosphere/session/limits.h"
#include "numeric/numtext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifndef SKYCALC_VERSION
#error "SKYCALC_VERSION is set by the build"
#endif

namespace cli {
namespace {

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

// A decimal separator is one that number texts allow, other than the colon
// of a sweep.
bool IsValidSeparator(std::string_view s) { return numeric::CanSeparateDecimals(s) && s != ":"; }

// skycalc's options, each named once: Qt's parser reads a word's dashes, its
// name and a value joined by "=".
enum class Option { Help, Version, Variant, Profile, Droplet, Format, Separator, Jobs };

struct OptionName {
    Option option;
    QStringList names;  // a letter (after one dash) or a name (after two)
    bool takesValue;
};

const std::vector<OptionName>& Options()
{
    static const std::vector<OptionName> options = {
        {Option::Help, {QStringLiteral("h"), QStringLiteral("help")}, false},
        {Option::Version, {QStringLiteral("v"), QStringLiteral("version")}, false},
        {Option::Variant, {QStringLiteral("variant")}, true},
        {Option::Profile, {QStringLiteral("profile")}, true},
        {Option::Droplet, {QStringLiteral("droplet")}, true},
        {Option::Format, {QStringLiteral("format")}, true},
        {Option::Separator, {QStringLiteral("decimal-separator")}, true},
        {Option::Jobs, {QStringLiteral("jobs")}, true},
    };
    return options;
}

// One word of the command line as Qt's parser reads it.
struct Word {
    bool isOption = false;                        // it begins with a dash
    const OptionName* option = nullptr;           // the option it names; none for an unknown one
    std::string_view name;                        // the word up to its "=", as written
    std::optional<std::string_view> joinedValue;  // the value after its "=", as written
};

// Reads the words one at a time, so that a fault is the first one in the
// order given and is said with the word as written. A word is one option,
// spelled as the help writes it ("-h", "--help", "--variant=2"); "-hv",
// "--h", "-variant" and a value given to -h or -v are unknown options, as is
// a lone "-" or "--"; a word without a dash is a part (QUOI).
class WordReader {
public:
    WordReader()
    {
        for (const OptionName& option : Options())
            parser_.addOption(option.takesValue ? QCommandLineOption(option.names, {}, QStringLiteral("valeur"))
                                                : QCommandLineOption(option.names));
    }

    Word Read(std::string_view text)
    {
        Word word;
        word.isOption = text.starts_with('-');
        const std::size_t equals = text.find('=');
        word.name = text.substr(0, equals);
        if (!word.isOption)
            return word;
        // A value-taking option alone in its word fails Qt's parse for want
        // of its value, which is the next word: the name found is what counts.
        parser_.parse({QStringLiteral("skycalc"), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))});
        const QStringList found = parser_.optionNames();
        if (!parser_.unknownOptionNames().isEmpty() || found.size() != 1)
            return word;
        const QString& name = found.front();
        if (word.name != (name.size() == 1 ? "-" : "--") + name.toStdString())
            return word;
        const auto option = std::find_if(Options().begin(), Options().end(),
                                         [&](const OptionName& candidate) { return candidate.names.contains(name); });
        if (equals != std::string_view::npos) {
            if (!option->takesValue)
                return word;
            word.joinedValue = text.substr(equals + 1);
        }
        word.option = &*option;
        return word;
    }

private:
    QCommandLineParser parser_;
};

// The parts a command may ask for, as QUOI names them: "column, view, light,
// radio, sound ou profile".
std::string PartNames()
{
    std::string names;
    for (std::size_t k = 0; k < atmosphere::kSections.size(); ++k) {
        if (k > 0)
            names += k + 1 == atmosphere::kSections.size() ? " ou " : ", ";
        names += atmosphere::NameOf(atmosphere::kSections[k]);
    }
    return names;
}

namespace session = atmosphere::session;

// Runs `read`, a refusal of the session layer (a source or a list of sizes
// asked for wrongly) making the command line wrong.
template <class Read>
void Refused(const Read& read)
{
    try {
        read();
    } catch (const session::SourceError& e) {
        throw UsageError(e.what());
    } catch (const atmosphere::SizesError& e) {
        throw UsageError(e.what());
    }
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
    std::set<Option> given;
    bool anyWhat = false;

    WordReader reader;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        const Word word = reader.Read(arg);
        if (!word.isOption) {
            bool known = false;
            for (const Section section : atmosphere::kSections) {
                if (arg == atmosphere::NameOf(section)) {
                    request.what[atmosphere::IndexOf(section)] = true;
                    known = true;
                }
            }
            if (!known)
                throw UsageError("partie inconnue " + Quoted(arg) + " (QUOI) : " + PartNames() + " attendue");
            anyWhat = true;
            continue;
        }
        if (word.option == nullptr)
            throw UsageError("option inconnue " + Quoted(word.name));
        const Option option = word.option->option;
        if (option == Option::Help || option == Option::Version) {
            command.kind = option == Option::Help ? Command::Help : Command::Version;
            return command;
        }
        std::string_view value;
        if (word.joinedValue) {
            value = *word.joinedValue;
        } else {
            if (k + 1 == args.size())
                throw UsageError("valeur manquante après " + Quoted(word.name));
            value = args[++k];
        }
        if (option == Option::Droplet) {
            droplets.push_back(value);
            continue;
        }
        if (!given.insert(option).second)
            throw UsageError("option donnée deux fois " + Quoted(word.name));
        switch (option) {
        case Option::Variant:
            Refused([&] { session::CheckOneSource(true, profile.has_value(), "--variant", "--profile"); });
            Refused([&] { variant = session::ReadVariant(value); });
            break;
        case Option::Profile:
            Refused([&] { session::CheckOneSource(variant.has_value(), true, "--variant", "--profile"); });
            if (value.empty())
                throw UsageError("nom de fichier vide après « --profile »");
            profile = value;
            break;
        case Option::Format:
            if (value == "table")
                format = Format::Table;
            else if (value == "csv")
                format = Format::Csv;
            else if (value == "json")
                format = Format::Json;
            else
                throw UsageError("format inconnu " + Quoted(value) + " : table, csv ou json attendu");
            break;
        case Option::Jobs: jobs = ReadJobs(value); break;
        case Option::Separator:
            if (!IsValidSeparator(value))
                throw UsageError("séparateur décimal incorrect " + Quoted(value) +
                                 " : un caractère ASCII autre qu'un chiffre, un signe, e, E, :"
                                 " ou un blanc");
            separator = value[0];
            break;
        case Option::Help:
        case Option::Version:
        case Option::Droplet: break;  // handled above
        }
    }

    request.format = format.value_or(Format::Table);
    request.decimalSeparator = separator.value_or(defaultSeparator);
    request.jobs = jobs.value_or(atmosphere::session::DefaultJobs());
    constexpr Section kEstimates[] = {Section::Light, Section::Radio, Section::Sound};
    if (!anyWhat) {
        request.what.fill(true);
        request.what[atmosphere::IndexOf(Section::Profile)] = false;
        if (droplets.empty()) {
            for (const Section section : kEstimates)
                request.what[atmosphere::IndexOf(section)] = false;
        }
    }
    if (droplets.empty() && std::any_of(std::begin(kEstimates), std::end(kEstimates),
                                        [&](Section section) { return request.Wants(section); }))
        throw UsageError("light, radio et sound demandent au moins une taille de goutte (--droplet)");

    // Every size is read now, before anything is computed or written.
    for (const std::string_view text : droplets)
        Refused([&] {
            atmosphere::AppendSizes(text, atmosphere::MarkPolicy::SeparatorOrPoint, request.decimalSeparator,
                                    request.sizes, session::kMaxSizes);
        });

    // The profile last: a file is read once the command line is known good.
    const session::SourceChoice choice = profile ? session::SourceChoice(session::FileSource{std::string(*profile)})
                                                 : session::SourceChoice(session::VariantSource{variant.value_or(1)});
    session::ResolvedSource resolved = session::Resolve(choice, request.decimalSeparator);
    request.profile = resolved.profile;
    request.source = std::move(resolved.source);
    request.profileWarnings = std::move(resolved.warnings);
    return command;
}

}  // namespace cli

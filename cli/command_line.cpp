// The command line of skycalc: its words read in order into the session's
// request, which is then read whole, every size and the profile before
// anything is computed or written.
#include "cli/cli.h"

#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/session/limits.h"
#include "atmosphere/session/options.h"
#include "numeric/numtext.h"
#include "platform/core/command_words.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifndef SKYCALC_VERSION
#error "SKYCALC_VERSION is set by the build"
#endif

namespace cli {
namespace {

namespace session = atmosphere::session;

// Builds a new string around the text, so the result doesn't depend on how long the viewed
// argument lives. The refusals below use it to show the user's word exactly as it was given.
std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

// A decimal separator is one that number texts allow, other than the colon
// of a sweep.
bool IsValidSeparator(std::string_view s) { return numeric::CanSeparateDecimals(s) && s != ":"; }

// skycalc's options, each named once, in the order of the help.
enum Option { kVariant, kProfile, kAtmosphere, kSounding, kTop, kDroplet, kFormat, kSeparator, kJobs, kHelp, kVersion };

// The list carries no option numbers: an entry's position is what Read reports as word.option, and
// ParseCommandLine compares that with the Option constants. An option added here must therefore
// take the same place in the enum. The flag tells whether the option takes a value; the two
// without one, help and version, are answered before the parser looks for a value.
platform::CommandWords Words()
{
    return platform::CommandWords(
        {
            {{QStringLiteral("variant")}, true},
            {{QStringLiteral("profile")}, true},
            {{QStringLiteral("atmosphere")}, true},
            {{QStringLiteral("sounding")}, true},
            {{QStringLiteral("top")}, true},
            {{QStringLiteral("droplet")}, true},
            {{QStringLiteral("format")}, true},
            {{QStringLiteral("decimal-separator")}, true},
            {{QStringLiteral("jobs")}, true},
            {{QStringLiteral("h"), QStringLiteral("help")}, false},
            {{QStringLiteral("v"), QStringLiteral("version")}, false},
        },
        platform::CommandWords::SingleDash::Letters);
}

// The options as the help writes them, for the refusal of an unknown one.
constexpr std::string_view kOptionNames[] = {
    "--variant",           "--profile", "--atmosphere", "--sounding", "--top", "--droplet", "--format",
    "--decimal-separator", "--jobs",    "-h",           "--help",     "-v",    "--version"};

// The parts a command may ask for, as QUOI names them: "column, view, light,
// radio, sound ou profile".
std::string PartNames()
{
    // The names come from atmosphere::kSections, in its order, so a section added there appears in
    // the refusal with no change here.
    std::vector<std::string_view> names;
    for (const Section section : atmosphere::kSections)
        names.push_back(atmosphere::NameOf(section));
    return session::ListText(names);
}

// Runs `read`, a refusal of the session (a request asked for wrongly) making
// the command line wrong.
template <class Read>
void Refused(const Read& read)
{
    // Only RequestError is turned into a UsageError. Other exceptions, such as the numeric errors
    // for an unreadable size or a bad profile, pass through unchanged, which keeps them apart for
    // the exit status: 1 for those, 2 for a wrong command line.
    try {
        read();
    } catch (const session::RequestError& e) {
        throw UsageError(e.what());
    }
}

}  // namespace

std::string_view UsageLine()
{
    // Ends with a newline and is also the opening of HelpText, so a change to the syntax here
    // shows in both places.
    return "Utilisation : skycalc [--variant 1|2|3 | --profile FICHIER | --atmosphere CLÉ | --sounding FICHIER]...\n"
           "                      [--top MÈTRES] [--droplet TAILLE|DE:A:PAS]... [--format table|csv|json]\n"
           "                      [--decimal-separator C] [--jobs N] [QUOI...]\n"
           "              skycalc --atmosphere list | -h | --help | -v | --version\n";
}

std::string HelpText()
{
    // The long text is split in two around std::to_string so that the largest number of jobs is
    // the session's own constant. The other limits, such as 0,1 to 2 mm or 100 000 sizes, are
    // plain words here and have to be edited by hand if the rules change.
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
        "  --atmosphere CLÉ         remplit la colonne d'une atmosphère type : us1976,\n"
        "                           p835-annual, p835-low, p835-mid-summer, ...\n"
        "                           (--atmosphere list les nomme toutes)\n"
        "  --sounding FICHIER       remplit la colonne d'un radiosondage (le listage\n"
        "                           texte des archives, ou un CSV de niveaux)\n"
        "  --top MÈTRES             sommet de la colonne d'un radiosondage (par\n"
        "                           défaut 20 km au-dessus du premier niveau, ou le\n"
        "                           dernier niveau s'il est plus bas)\n"
        "  Ces sources se répètent : chacune est calculée et écrite à son tour.\n"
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
        std::to_string(session::kMaxJobs) +
        " (par défaut un par processeur que le programme\n"
        "                           peut utiliser, comme le dit nproc) ; la sortie\n"
        "                           est la même quel que soit N\n"
        "  -h, --help               affiche cette aide\n"
        "  -v, --version            affiche la version\n"
        "\n"
        "En csv et en json, les nombres s'écrivent avec un point, en autant de\n"
        "chiffres qu'il faut pour relire exactement la valeur calculée ; le profil\n"
        "seul en csv, avec une virgule et des « ; » quand le séparateur décimal est\n"
        "la virgule, comme le lit un tableur.\n"
        "\n"
        "Code de sortie : 0 réussite, 1 taille de goutte illisible, profil ou\n"
        "radiosondage refusé ou erreur de calcul, 2 ligne de commande incorrecte.\n"
        "Voir skycalc(1).\n";
    return text;
}

// The version is joined to its neighbours as adjacent literals, so the build must define
// SKYCALC_VERSION as a quoted string, not as bare digits.
std::string VersionText() { return "skycalc " SKYCALC_VERSION "\n"; }

std::string AtmospheresText()
{
    std::string text;
    for (const atmosphere::StandardAtmosphere& one : atmosphere::StandardAtmospheres())
        text += std::string(one.key) + "\t" + std::string(one.name) + "\n";
    return text;
}

std::string ClampingWarning(const Request& request)
{
    // The sentence is already worded in the prepared request, and only the prefix is added here. A
    // request that has not been through session::Prepare has no warning to give.
    const std::string& warning = request.prepared.clampedWarning;
    return warning.empty() ? std::string() : "attention : " + warning;
}

// Works in two stages. The loop checks each word and gathers the choices in a local session
// request; defaults and rules that tie options together wait until the loop ends, because a later
// word can still change them. Help, version and the atmosphere list return from inside the loop,
// leaving command.request unprepared, so such a command must not be passed to Run.
Command ParseCommandLine(std::span<const std::string_view> args, char defaultSeparator)
{
    Command command;
    session::Request request;
    std::optional<Format> format;
    std::optional<char> separator;
    std::set<int> given;
    std::optional<std::string> top;
    bool anyWhat = false;

    platform::CommandWords words = Words();
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        // An empty word also comes this way and is refused as an unknown part. Naming a part twice
        // only sets the same flag again.
        if (!arg.starts_with('-')) {
            const std::optional<Section> section = atmosphere::SectionNamed(arg);
            if (!section)
                throw UsageError("partie inconnue " + Quoted(arg) + " (QUOI) : " + PartNames() + " attendue");
            request.parts[atmosphere::IndexOf(*section)] = true;
            anyWhat = true;
            continue;
        }
        const platform::CommandWord word = words.Read(arg);
        if (word.fault != platform::CommandWord::None)
            throw UsageError(session::UnknownOptionMessage(word.written, kOptionNames));
        // Words before this one have already been checked and those after it are never read:
        // "--format xml --help" is refused, while "--help --format xml" prints the help.
        if (word.option == kHelp || word.option == kVersion) {
            command.kind = word.option == kHelp ? Command::Help : Command::Version;
            return command;
        }
        std::string_view value;
        // A joined value, as in "--format=csv", belongs to the word itself; otherwise the value is
        // the next argument.
        if (word.joinedValue) {
            value = *word.joinedValue;
        } else {
            if (k + 1 == args.size())
                throw UsageError("valeur manquante après " + Quoted(word.written));
            // Moves k past the value so that the loop doesn't read it again as a part: in
            // "--format csv view", k goes from 0 to 1 here and the loop goes on at "view". The
            // next word is taken whatever it looks like, even with a leading dash.
            value = args[++k];
        }
        // The size stays as text because the separator that governs it may come later, as in
        // "--droplet 0,5 --decimal-separator ,".
        if (word.option == kDroplet) {
            request.droplets.emplace_back(value);
            continue;
        }
        // Sources may be given several times: their reports follow one
        // another, in the order given.
        if (word.option == kVariant) {
            // The variant is checked before it is added, so a wrong one is refused at its own
            // place in the command line.
            Refused([&] {
                const session::VariantSource variant = session::VariantOfText(value);
                session::CheckVariant(variant);
                request.sources.push_back(variant);
            });
            continue;
        }
        if (word.option == kProfile || word.option == kSounding) {
            if (value.empty())
                throw UsageError("nom de fichier vide après " + Quoted(word.written));
            // The file is only named here. A sounding's top is left unset because --top may
            // follow; it is filled in after the loop.
            if (word.option == kProfile)
                request.sources.push_back(session::FileSource{std::string(value)});
            else
                request.sources.push_back(session::SoundingSource{std::string(value), std::nullopt, std::nullopt});
            continue;
        }
        if (word.option == kAtmosphere) {
            // "list" is taken before any key is looked up, and ends the reading at once as --help
            // does.
            if (value == "list") {
                command.kind = Command::Atmospheres;
                return command;
            }
            Refused([&] {
                const session::AtmosphereSource atmosphere{std::string(value)};
                session::CheckSource(atmosphere);
                request.sources.push_back(atmosphere);
            });
            continue;
        }
        // Only --format, --top, --jobs and --decimal-separator get this far, the options that may
        // be repeated having continued above. A second use is refused even with the same value.
        if (!given.insert(word.option).second)
            throw UsageError("option donnée deux fois " + Quoted(word.written));
        switch (word.option) {
        case kFormat:
            if (value == "table")
                format = Format::Table;
            else if (value == "csv")
                format = Format::Csv;
            else if (value == "json")
                format = Format::Json;
            else
                throw UsageError("format inconnu " + Quoted(value) + " : table, csv ou json attendu");
            break;
        // Kept as text, and set even when empty, so that the check after the loop can tell a --top
        // that was given from none.
        case kTop: top = std::string(value); break;
        case kJobs:
            // CheckedJobs is called for its refusal alone; its result is not used.
            Refused([&] {
                request.jobs = session::JobsOfText(value);
                session::CheckedJobs(request.jobs);
            });
            break;
        case kSeparator:
            if (!IsValidSeparator(value))
                throw UsageError("séparateur décimal incorrect " + Quoted(value) +
                                 " : un caractère ASCII autre qu'un chiffre, un signe, e, E, :"
                                 " ou un blanc");
            // The first character is the whole separator, since the check above has refused an
            // empty value.
            separator = value[0];
            break;
        default: break;
        }
    }

    command.request.format = format.value_or(Format::Table);
    // The default is not put through IsValidSeparator, so the caller must supply a usable
    // character.
    request.separator = separator.value_or(defaultSeparator);
    request.mark = atmosphere::MarkPolicy::SeparatorOrPoint;
    // The top every sounding's layers run to.
    if (top) {
        // One top serves all the soundings, wherever it stood among the words. Sources of other
        // kinds are left alone, but at least one sounding is required.
        bool any = false;
        for (session::SourceChoice& source : request.sources) {
            if (auto* sounding = std::get_if<session::SoundingSource>(&source)) {
                sounding->top = top;
                any = true;
            }
        }
        if (!any)
            throw UsageError("--top demande un radiosondage (--sounding)");
    }
    constexpr Section kEstimates[] = {Section::Light, Section::Radio, Section::Sound};
    if (!anyWhat) {
        // Starts from every part and takes some away: the profile always, the estimates when there
        // is no size. "--droplet 0.5" alone thus gives column, view, light, radio and sound, and
        // an empty command line gives column and view. A new section would be on by default.
        request.parts.fill(true);
        request.parts[atmosphere::IndexOf(Section::Profile)] = false;
        if (request.droplets.empty()) {
            for (const Section section : kEstimates)
                request.parts[atmosphere::IndexOf(section)] = false;
        }
    }
    // Must follow the defaults, which have already dropped the estimates when no size was given.
    // Only an estimate asked for by name, as in "skycalc light", is refused here.
    if (request.droplets.empty() && request.WantsEstimate())
        throw UsageError("light, radio et sound demandent au moins une taille de goutte (--droplet)");

    // Every size is read now, then the profile, before anything is computed
    // or written.
    Refused([&] { command.request.prepared = session::Prepare(request); });
    // The kind is still Run, its initial value, because the other kinds have all returned from the
    // loop.
    return command;
}

}  // namespace cli

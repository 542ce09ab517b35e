// Start-up of one of the three programs: the command line (help, version,
// Qt's own options and a profile file), a check that there is a display to
// open the window on, then the application, the main form (which opens the
// profile file once it shows) and the event loop until the window is closed.
#include "atmosphere/window/form.h"
#include "platform/forms.h"
#include "platform/locale.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <optional>
#include <utility>
#include <vector>

#ifndef SKYCALC_VARIANT
#error "SKYCALC_VARIANT (1, 2 or 3) is set by the build"
#endif

namespace {

#define SKYCALC_STRINGIFY2(x) #x
#define SKYCALC_STRINGIFY(x) SKYCALC_STRINGIFY2(x)
constexpr const char* kProgram = "skycalc1v" SKYCALC_STRINGIFY(SKYCALC_VARIANT);

// Exit statuses: the window was closed (0), there is no display to open it on
// (1), the command line is wrong (2).
constexpr int kNoDisplay = 1;
constexpr int kUsage = 2;

// The options Qt reads itself from the command line (QGuiApplication,
// QApplication and the xcb platform), with one dash or two, so they keep
// working. `joined` tells whether Qt also takes the value as -option=value.
struct QtOption {
    std::string_view name;
    bool takesValue;
    bool joined;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true, false},     {"platformpluginpath", true, false},
    {"platformtheme", true, false}, {"plugin", true, false},
    {"qwindowgeometry", true, false}, {"qwindowtitle", true, false},
    {"qwindowicon", true, false},  {"geometry", true, false},
    {"title", true, false},        {"icon", true, false},
    {"display", true, false},      {"name", true, false},
    {"visual", true, false},       {"session", true, false},
    {"style", true, true},         {"stylesheet", true, true},
    {"qmljsdebugger", true, true}, {"nograb", false, false},
    {"dograb", false, false},      {"reverse", false, false},
    {"widgetcount", false, false}, {"testability", false, false},
};

const char* variantText()
{
    switch (SKYCALC_VARIANT) {
    case 1: return "aucune couche n'est sursaturée en vapeur d'eau au départ.";
    case 2: return "la couche 3 est sursaturée en vapeur d'eau au départ.";
    default: return "les couches 3 à 8 sont sursaturées en vapeur d'eau au départ.";
    }
}

// Writes to standard output; a write that fails (a full disk, a closed pipe)
// is an error.
int printAndExit(const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s : écriture impossible sur la sortie standard\n", kProgram);
        return 1;
    }
    return 0;
}

std::string helpText()
{
    std::string t;
    t += "Utilisation : " + std::string(kProgram) + " [OPTION]... [PROFIL]\n";
    t += "Colonne atmosphérique (variante " SKYCALC_STRINGIFY(SKYCALC_VARIANT) ") : modélise la basse atmosphère en 20\n"
         "couches superposées et estime la transmission de la lumière, des ondes\n"
         "électromagnétiques (radio, radar) et du son à travers la colonne.\n";
    t += "Variante " SKYCALC_STRINGIFY(SKYCALC_VARIANT) " : ";
    t += variantText();
    t += "\n\n"
         "PROFIL : un fichier CSV de profil (épaisseur, température, gaz et vapeur d'eau\n"
         "de chaque couche, pression d'une couche de référence) d'où « Entrée données »\n"
         "remplit la colonne au lieu du profil intégré de la variante ; le menu du clic\n"
         "droit l'ouvre aussi (« Ouvrir un profil… », Ctrl+O), comme un fichier déposé\n"
         "sur la fenêtre. Exemples : /usr/share/skycalc/profiles (voir " + std::string(kProgram) + "(1)).\n"
         "\n"
         "Options :\n"
         "  -h, --help             affiche cette aide et quitte\n"
         "  -v, --version          affiche la version et quitte\n"
         "\n"
         "Options de Qt (un ou deux tirets), entre autres :\n"
         "  -platform NOM          module de plateforme : xcb, wayland, offscreen...\n"
         "  -display AFFICHAGE     serveur X à utiliser au lieu de DISPLAY\n"
         "  -style STYLE           style des contrôles (aussi -style=STYLE)\n"
         "  -reverse               disposition de droite à gauche\n"
         "\n"
         "La fenêtre s'ouvre sur l'affichage donné par DISPLAY ou WAYLAND_DISPLAY, ou\n"
         "sur la plateforme choisie par -platform ou QT_QPA_PLATFORM.\n"
         "\n"
         "Code de sortie : 0 quand la fenêtre est fermée, 1 sans affichage,\n"
         "2 pour une option inconnue ou incomplète, ou plus d'un fichier de profil.\n"
         "Un profil refusé est signalé dans la fenêtre, qui reste ouverte.\n";
    return t;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "%s : %s\nEssayez « %s --help » pour plus d'informations.\n", kProgram,
                 message.c_str(), kProgram);
    return kUsage;
}

bool nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Reads the command line without changing it: Qt reads its own options again
// when the application object is created. Returns the exit status when the
// program is to stop here, or -1 when the window is to open, with the profile
// file named, if any, in `profile`.
int readCommandLine(int argc, char* argv[], std::optional<std::string>& profile)
{
    bool platformChosen = nonEmptyEnv("QT_QPA_PLATFORM");
    bool displayGiven = nonEmptyEnv("DISPLAY") || nonEmptyEnv("WAYLAND_DISPLAY");
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") return printAndExit(helpText());
        if (arg == "-v" || arg == "--version")
            return printAndExit(std::string(kProgram) + " " SKYCALC_VERSION "\n");
        if (!arg.empty() && arg[0] != '-') {
            if (profile)
                return usageError("un seul fichier de profil, « " + *profile + " » est déjà donné avant « " +
                                  std::string(arg) + " »");
            profile = std::string(arg);
            continue;
        }
        if (arg.size() < 2 || arg == "--")
            return usageError("argument inattendu « " + std::string(arg) + " »");

        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        std::string_view joinedValue;
        bool hasJoinedValue = false;
        if (const auto eq = name.find('='); eq != std::string_view::npos) {
            joinedValue = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasJoinedValue = true;
        }
        const QtOption* option = nullptr;
        for (const QtOption& candidate : kQtOptions)
            if (candidate.name == name && (!hasJoinedValue || candidate.joined)) option = &candidate;
        if (option == nullptr) return usageError("option inconnue « " + std::string(arg) + " »");

        std::string_view value = joinedValue;
        if (option->takesValue && !hasJoinedValue) {
            if (i + 1 >= argc)
                return usageError("l'option « " + std::string(arg) + " » demande une valeur");
            value = argv[++i];
        }
        if (name == "platform" && !value.empty()) platformChosen = true;
        if (name == "display" && !value.empty()) displayGiven = true;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Without a display Qt stops the program with its own message: say it
    // plainly instead, and leave with a status of its own.
    if (!platformChosen && !displayGiven) {
        std::fprintf(stderr,
                     "%s : aucun affichage disponible (DISPLAY et WAYLAND_DISPLAY sont vides) ; "
                     "la fenêtre a besoin d'un affichage X11 ou Wayland, ou de l'option -platform.\n",
                     kProgram);
        return kNoDisplay;
    }
#endif
    return -1;
}

// Qt's messages while the platform starts are held back: a display that does
// not answer (a DISPLAY left from another session) makes Qt give up with a
// fatal message and abort, which becomes one French line and status 1; once
// the platform has started, what was held back is shown as usual.
class PlatformStart {
public:
    PlatformStart() { previous_ = qInstallMessageHandler(&PlatformStart::Hold); }
    ~PlatformStart()
    {
        qInstallMessageHandler(previous_);
        for (const auto& [type, message] : held_)
            previous_(type, QMessageLogContext(), message);
    }
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

private:
    static void Hold(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
    {
        if (type == QtFatalMsg) {
            std::fprintf(stderr,
                         "%s : impossible d'ouvrir l'affichage ; la fenêtre a besoin d'un affichage X11 ou "
                         "Wayland qui réponde, ou de l'option -platform.\n",
                         kProgram);
            std::_Exit(kNoDisplay);
        }
        held_.emplace_back(type, message);
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> held_;
};

}  // namespace

int main(int argc, char* argv[])
{
    std::optional<std::string> profile;
    if (const int status = readCommandLine(argc, argv, profile); status >= 0) return status;

    std::optional<PlatformStart> platformStart(std::in_place);
    QApplication application(argc, argv);
    platformStart.reset();
    QApplication::setApplicationVersion(SKYCALC_VERSION);
    atmosphere::TForm1 form(SKYCALC_VARIANT, platform::SystemDecimalSeparator());
    atmosphere::Form1 = &form;
    form.show();
    // Opened once the window shows: a bad file's error box comes over it.
    if (profile)
        QTimer::singleShot(0, &form, [&form, &profile] { form.OpenProfile(*profile); });
    const int status = application.exec();
    atmosphere::Form1 = nullptr;
    return status;
}

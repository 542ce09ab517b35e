// Start-up of one of the three programs: the command line (help, version,
// Qt's own options and a profile file), a check that there is a display to
// open the window on, then the application with Qt's own texts in French, the
// main form at the place it was last closed (which opens the profile file once
// it shows), and the event loop until the window is closed.
#include "atmosphere/window/form.h"
#include "atmosphere/window/plot_window.h"
#include "platform/core/command_words.h"
#include "platform/forms.h"
#include "platform/core/locale.h"
#include "platform/platform_plugins.h"
#include "platform/qt_french.h"
#include "os/system_reason.h"
#include "platform/window_place.h"

#include <QApplication>
#include <QTimer>

#include <cerrno>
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
// or no such platform (1), the command line is wrong (2).
constexpr int kNoDisplay = 1;
constexpr int kUsage = 2;

// The window program's own options, then those Qt reads itself from the
// command line (QGuiApplication, QApplication and the xcb platform), so they
// keep working: each of Qt's is taken with one dash or two, its value after a
// blank or after "=".
enum Own { Help, Version };

platform::CommandWords Words()
{
    std::vector<platform::CommandOption> options = {{{QStringLiteral("h"), QStringLiteral("help")}, false, true},
                                                    {{QStringLiteral("v"), QStringLiteral("version")}, false, true}};
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowtitle", "qwindowicon",
          "geometry", "title", "icon", "display", "name", "visual", "session", "style", "stylesheet", "qmljsdebugger"})
        options.push_back({{QString::fromLatin1(name)}, true, false});
    for (const char* name : {"nograb", "dograb", "reverse", "widgetcount", "testability"})
        options.push_back({{QString::fromLatin1(name)}, false, false});
    // "-platform" is one option, as Qt reads it, not eight letters.
    return platform::CommandWords(std::move(options), platform::CommandWords::SingleDash::Name);
}

const char* variantText()
{
    switch (SKYCALC_VARIANT) {
    case 1: return "aucune couche n'est sursaturée en vapeur d'eau au départ.";
    case 2: return "la couche 3 est sursaturée en vapeur d'eau au départ.";
    default: return "les couches 3 à 8 sont sursaturées en vapeur d'eau au départ.";
    }
}

// Writes to standard output; a write that fails (a full disk, a closed pipe)
// is an error, said with the system's reason in the user's language.
int printAndExit(const std::string& text)
{
    errno = 0;
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        const std::string reason = errno != 0 ? " (" + os::SystemReason(errno) + ")" : std::string();
        std::fprintf(stderr, "%s : écriture impossible sur la sortie standard%s\n", kProgram, reason.c_str());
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
         "sur la fenêtre. Exemples : /usr/share/skycalc/profiles (voir " +
         std::string(kProgram) +
         "(1)).\n"
         "\n"
         "Options :\n"
         "  -h, --help             affiche cette aide et quitte\n"
         "  -v, --version          affiche la version et quitte\n"
         "\n"
         "Options de Qt (un ou deux tirets, la valeur après un blanc ou un =),\n"
         "entre autres :\n"
         "  -platform NOM          module de plateforme : xcb, wayland, offscreen...\n"
         "  -display AFFICHAGE     serveur X à utiliser au lieu de DISPLAY\n"
         "  -style STYLE           style des contrôles\n"
         "  -reverse               disposition de droite à gauche\n"
         "\n"
         "La fenêtre s'ouvre sur l'affichage donné par DISPLAY ou WAYLAND_DISPLAY, ou\n"
         "sur la plateforme choisie par -platform ou QT_QPA_PLATFORM, à la taille et\n"
         "à la place où elle a été fermée la dernière fois.\n"
         "\n"
         "Code de sortie : 0 quand la fenêtre est fermée, 1 sans affichage ou pour\n"
         "une plateforme inconnue, 2 pour une option inconnue ou incomplète, ou plus\n"
         "d'un fichier de profil. Un profil refusé est signalé dans la fenêtre, qui\n"
         "reste ouverte.\n";
    return t;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "%s : %s\nEssayez « %s --help » pour plus d'informations.\n", kProgram, message.c_str(),
                 kProgram);
    return kUsage;
}

bool nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// What the command line and the environment ask Qt to start on: the platforms
// (Qt's list "name[:arguments][;name...]") and a folder of platform plugins,
// each empty when not given; the option comes before the environment, as Qt
// takes them.
struct PlatformRequest {
    QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    QString pluginPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
};

// What the command line asks for: the profile file named, if any, the
// platform, and the words Qt is to read, each of its options written
// "-name value" (or "-name" alone), a form Qt takes for all of them, where the
// person may have written "--name=value", "-name=value" or "--name value".
struct CommandLine {
    std::optional<std::string> profile;
    PlatformRequest request;
    std::vector<std::string> qtWords;
};

// Reads the command line, one word at a time, so that a fault is the first
// one in the order given and is said with the word as written. Returns the
// exit status when the program is to stop here, or -1 when the window is to
// open as `line` says.
int readCommandLine(int argc, char* argv[], CommandLine& line)
{
    bool platformChosen = nonEmptyEnv("QT_QPA_PLATFORM");
    bool displayGiven = nonEmptyEnv("DISPLAY") || nonEmptyEnv("WAYLAND_DISPLAY");
    line.qtWords.emplace_back(argv[0]);
    platform::CommandWords words = Words();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.empty() && arg[0] != '-') {
            if (line.profile)
                return usageError("un seul fichier de profil, « " + *line.profile + " » est déjà donné avant « " +
                                  std::string(arg) + " »");
            line.profile = std::string(arg);
            continue;
        }
        if (arg.size() < 2 || arg == "--")
            return usageError("argument inattendu « " + std::string(arg) + " »");

        const platform::CommandWord word = words.Read(arg);
        if (word.fault == platform::CommandWord::Unknown)
            return usageError("option inconnue « " + std::string(arg) + " »");
        if (word.fault == platform::CommandWord::TakesNoValue)
            return usageError("l'option « -" + word.name + " » ne prend pas de valeur");
        if (word.option == Help)
            return printAndExit(helpText());
        if (word.option == Version)
            return printAndExit(std::string(kProgram) + " " SKYCALC_VERSION "\n");

        std::string value = word.joinedValue.value_or(std::string());
        if (word.valueFollows) {
            if (i + 1 >= argc)
                return usageError("l'option « " + std::string(arg) + " » demande une valeur");
            value = argv[++i];
        }
        line.qtWords.push_back("-" + word.name);
        if (word.valueFollows || word.joinedValue)
            line.qtWords.push_back(value);
        if (word.name == "platform" && !value.empty()) {
            platformChosen = true;
            line.request.platforms = QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size()));
        }
        if (word.name == "platformpluginpath")
            line.request.pluginPath = QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size()));
        if (word.name == "display" && !value.empty())
            displayGiven = true;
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

// The words Qt reads, as the C strings the application object takes; they
// live as long as it.
class QtArguments {
public:
    explicit QtArguments(std::vector<std::string> words) : words_(std::move(words))
    {
        for (std::string& word : words_)
            pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
        count_ = static_cast<int>(words_.size());
    }
    QtArguments(const QtArguments&) = delete;
    QtArguments& operator=(const QtArguments&) = delete;

    int& count() { return count_; }
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
    int count_ = 0;
};

// Qt's messages while the platform starts are held back: a display that does
// not answer (a DISPLAY left from another session) or a platform that does
// not exist makes Qt give up with a fatal message and abort, which becomes
// one French line and status 1; once the platform has started, what was held
// back is shown as usual.
class PlatformStart {
public:
    explicit PlatformStart(PlatformRequest request)
    {
        request_ = std::move(request);
        previous_ = qInstallMessageHandler(&PlatformStart::Hold);
    }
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
            if (const std::string unknown = unknownPlatforms(); !unknown.empty())
                std::fprintf(stderr, "%s : %s\n", kProgram, unknown.c_str());
            else
                std::fprintf(stderr,
                             "%s : impossible d'ouvrir l'affichage ; la fenêtre a besoin d'un affichage X11 ou "
                             "Wayland qui réponde, ou de l'option -platform.\n",
                             kProgram);
            std::_Exit(kNoDisplay);
        }
        held_.emplace_back(type, message);
    }

    // The French line for the platforms asked for that Qt has no plugin
    // for, with those it has; empty when every platform named exists (the
    // display is then what failed).
    static std::string unknownPlatforms()
    {
        const QStringList available = platform::AvailablePlatforms(request_.pluginPath);
        QStringList names = platform::UnknownPlatforms(request_.platforms, available);
        if (names.isEmpty())
            return {};
        for (QString& name : names)
            name = QStringLiteral("« %1 »").arg(name);
        QString line = names.size() == 1
                           ? QStringLiteral("plateforme %1 inconnue").arg(names.first())
                           : QStringLiteral("plateformes %1 inconnues").arg(names.join(QStringLiteral(", ")));
        if (!available.isEmpty())
            line += QStringLiteral(" ; plateformes disponibles : %1").arg(available.join(QStringLiteral(", ")));
        return (line + '.').toStdString();
    }

    static inline PlatformRequest request_;
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> held_;
};

}  // namespace

int main(int argc, char* argv[])
{
    CommandLine line;
    if (const int status = readCommandLine(argc, argv, line); status >= 0)
        return status;

    QtArguments arguments(std::move(line.qtWords));
    std::optional<PlatformStart> platformStart(std::in_place, std::move(line.request));
    QApplication application(arguments.count(), arguments.values());
    platformStart.reset();
    QApplication::setApplicationName(kProgram);
    QApplication::setApplicationVersion(SKYCALC_VERSION);
    platform::InstallQtFrench(application);
    atmosphere::TForm1 form(SKYCALC_VARIANT, platform::SystemDecimalSeparator());
    atmosphere::Form1 = &form;
    platform::RememberPlace(form, kProgram);
    atmosphere::SetPlotWindowPlacer(
        [](QWidget& window) { platform::RememberPlace(window, std::string(kProgram) + "-courbe"); });
    form.show();
    // Opened once the window shows: a bad file's error box comes over it.
    if (line.profile)
        QTimer::singleShot(0, &form, [&form, &line] { form.OpenProfile(*line.profile); });
    const int status = application.exec();
    atmosphere::Form1 = nullptr;
    return status;
}

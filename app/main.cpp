// Start-up of one of the three programs: the command line (help, version,
// Qt's own options and a profile file), a check that there is a display to
// open the window on, then the application with Qt's own texts in French, the
// main form at the place it was last closed (which opens the profile file once
// it shows), and the event loop until the window is closed.
#include "atmosphere/window/form.h"
#include "atmosphere/window/plot_window.h"
#include "platform/forms.h"
#include "platform/locale.h"
#include "platform/platform_plugins.h"
#include "platform/qt_french.h"
#include "platform/system_reason.h"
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

// The options Qt reads itself from the command line (QGuiApplication,
// QApplication and the xcb platform), so they keep working; each is taken
// with one dash or two, its value after a blank or after "=".
struct QtOption {
    std::string_view name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowtitle", true}, {"qwindowicon", true}, {"geometry", true},
    {"title", true},      {"icon", true},   {"display", true},  {"name", true},
    {"visual", true},     {"session", true}, {"style", true},   {"stylesheet", true},
    {"qmljsdebugger", true}, {"nograb", false}, {"dograb", false}, {"reverse", false},
    {"widgetcount", false}, {"testability", false},
};

// A Qt option written as the command line gives it: its name without dashes,
// and its value when joined by "=".
struct GivenOption {
    const QtOption* option = nullptr;
    std::string_view name;
    std::optional<std::string_view> joinedValue;
};

GivenOption findQtOption(std::string_view arg)
{
    GivenOption given;
    if (arg.size() < 2 || arg[0] != '-' || arg == "--")
        return given;
    given.name = arg.substr(arg.starts_with("--") ? 2 : 1);
    if (const auto eq = given.name.find('='); eq != std::string_view::npos) {
        given.joinedValue = given.name.substr(eq + 1);
        given.name = given.name.substr(0, eq);
    }
    for (const QtOption& candidate : kQtOptions)
        if (candidate.name == given.name) given.option = &candidate;
    return given;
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
        const std::string reason = errno != 0 ? " (" + platform::SystemReason(errno) + ")" : std::string();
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
         "sur la fenêtre. Exemples : /usr/share/skycalc/profiles (voir " + std::string(kProgram) + "(1)).\n"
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
    std::fprintf(stderr, "%s : %s\nEssayez « %s --help » pour plus d'informations.\n", kProgram,
                 message.c_str(), kProgram);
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

// Reads the command line without changing it: Qt reads its own options again
// when the application object is created. Returns the exit status when the
// program is to stop here, or -1 when the window is to open, with the profile
// file named, if any, in `profile`, and the platform asked for in `request`.
int readCommandLine(int argc, char* argv[], std::optional<std::string>& profile, PlatformRequest& request)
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

        const GivenOption given = findQtOption(arg);
        const QtOption* option = given.option;
        const std::string_view name = given.name;
        if (option == nullptr) return usageError("option inconnue « " + std::string(arg) + " »");
        if (given.joinedValue && !option->takesValue)
            return usageError("l'option « -" + std::string(name) + " » ne prend pas de valeur");

        std::string_view value = given.joinedValue.value_or(std::string_view{});
        if (option->takesValue && !given.joinedValue) {
            if (i + 1 >= argc)
                return usageError("l'option « " + std::string(arg) + " » demande une valeur");
            value = argv[++i];
        }
        if (name == "platform" && !value.empty()) {
            platformChosen = true;
            request.platforms = QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size()));
        }
        if (name == "platformpluginpath")
            request.pluginPath = QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size()));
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

// The command line as Qt reads it: each of its options written "-name value"
// (or "-name" alone), a form Qt takes for all of them, where the person may
// have written "--name=value", "-name=value" or "--name value"; any other
// argument as it is.
class QtArguments {
public:
    QtArguments(int argc, char* argv[])
    {
        for (int i = 0; i < argc; ++i) {
            const std::string_view arg = argv[i];
            const GivenOption given = i > 0 ? findQtOption(arg) : GivenOption{};
            if (given.option == nullptr) {
                words_.emplace_back(arg);
                continue;
            }
            words_.push_back("-" + std::string(given.name));
            if (given.joinedValue)
                words_.emplace_back(*given.joinedValue);
            else if (given.option->takesValue && i + 1 < argc)
                words_.emplace_back(argv[++i]);
        }
        for (std::string& word : words_) pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
        count_ = static_cast<int>(words_.size());
    }
    QtArguments(const QtArguments&) = delete;
    QtArguments& operator=(const QtArguments&) = delete;

    // Live as long as the application object that reads them.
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
        if (names.isEmpty()) return {};
        for (QString& name : names) name = QStringLiteral("« %1 »").arg(name);
        QString line = names.size() == 1 ? QStringLiteral("plateforme %1 inconnue").arg(names.first())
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
    std::optional<std::string> profile;
    PlatformRequest request;
    if (const int status = readCommandLine(argc, argv, profile, request); status >= 0) return status;

    QtArguments arguments(argc, argv);
    std::optional<PlatformStart> platformStart(std::in_place, std::move(request));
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
    if (profile)
        QTimer::singleShot(0, &form, [&form, &profile] { form.OpenProfile(*profile); });
    const int status = application.exec();
    atmosphere::Form1 = nullptr;
    return status;
}

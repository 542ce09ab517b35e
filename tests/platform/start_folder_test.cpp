// Where the dialogs that open files start: the examples found beside the
// program, installed (in whichever prefix) or in the source tree of a build
// tree, or in the data folder the build was configured for; then the folder a
// file was last opened from, for the session and, where the window keeps its
// place, in its settings for the next run. The settings are kept in a folder
// of the test's own.
#include "platform/start_folder.h"
#include "platform/window_place.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::ExamplesFolder;
using platform::OpenedKind;
using platform::ProgramLayout;

const OpenedKind kKind{"essais/dossier", "skycalc/essais", "essais"};

class StartFolder : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A folder made under the test's own, by its path there.
    std::string Made(const QString& path) const
    {
        EXPECT_TRUE(QDir(dir.path()).mkpath(path));
        return Canonical(dir.filePath(path));
    }
    static std::string Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath().toStdString(); }
    static std::string Canonical(const std::optional<std::string>& path)
    {
        return path ? Canonical(QString::fromStdString(*path)) : std::string("(none)");
    }
    void Touch(const QString& path) const
    {
        QFile file(dir.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
};

// Installed, the examples lie in the data folder beside the programs' one,
// wherever the tree was installed; the build's own layout says where.
TEST_F(StartFolder, TheInstalledExamplesBesideTheProgramInAnyPrefix)
{
    const ProgramLayout& layout = platform::BuiltLayout();
    const std::string bin = Made("préfixe/bin");
    const std::string examples = Made(
        QDir(QStringLiteral("préfixe/bin")).filePath(QString::fromStdString(layout.binToData + "/skycalc/essais")));
    EXPECT_EQ(Canonical(ExamplesFolder(kKind, bin, layout)), examples);
    // A program elsewhere has none of them.
    EXPECT_EQ(ExamplesFolder(kKind, Made("ailleurs/bin"), {layout.binToData, "..", ""}), std::nullopt);
}

// A build tree (CMake's, with its CMakeCache.txt) finds the source tree's;
// a folder without one is no build tree; an installed tree comes first.
TEST_F(StartFolder, TheSourceTreesExamplesFromItsBuildTree)
{
    const ProgramLayout layout{"../share", "..", ""};
    const std::string tree = Made("source/essais");
    const std::string build = Made("source/construction");
    EXPECT_EQ(ExamplesFolder(kKind, build, layout), std::nullopt) << "no CMakeCache.txt";
    Touch("source/construction/CMakeCache.txt");
    EXPECT_EQ(Canonical(ExamplesFolder(kKind, build, layout)), tree);
    const std::string installed = Made("source/share/skycalc/essais");
    EXPECT_EQ(Canonical(ExamplesFolder(kKind, build, layout)), installed);
    // The data folder the build was configured for, when nothing lies beside.
    const std::string configured = Made("donnees/skycalc/essais");
    EXPECT_EQ(Canonical(ExamplesFolder(kKind, Made("seul"), {"../share", "..", dir.filePath("donnees").toStdString()})),
              configured);
}

// This test program lies at the top of the build tree, as the window
// programs do: it finds the source tree's example profiles.
TEST_F(StartFolder, TheWindowProgramsOfThisBuildFindTheExampleProfiles)
{
    const OpenedKind profiles{"profils/dossier", "skycalc/profiles", "profiles"};
    EXPECT_EQ(Canonical(ExamplesFolder(profiles, QCoreApplication::applicationDirPath().toStdString())),
              Canonical(QStringLiteral(SKYCALC_EXAMPLE_PROFILES)));
}

// The folder a file was opened from, while it is there: for the session, and
// for the next run where the window keeps its settings; a window that keeps
// none (a test's) keeps it for the session only.
TEST_F(StartFolder, WhereAFileWasLastOpenedThisRunAndTheNext)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("reglages"));
    const std::string home = Canonical(QDir::homePath());
    const std::string opened = Made("ouverts");
    const std::string gone = Made("disparu");
    {
        QWidget window;
        platform::RememberPlace(window, "essai-dossiers");
        const std::string first = platform::StartFolder(window, kKind);
        EXPECT_EQ(Canonical(QString::fromStdString(first)), home) << "no examples of that kind anywhere";
        platform::OpenedFrom(window, kKind, opened + "/profil.csv");
        EXPECT_EQ(Canonical(QString::fromStdString(platform::StartFolder(window, kKind))), opened);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("reglages/skycalc/essai-dossiers.conf")).isFile());
    {
        // The next run of the program.
        QWidget window;
        platform::RememberPlace(window, "essai-dossiers");
        EXPECT_EQ(Canonical(QString::fromStdString(platform::StartFolder(window, kKind))), opened);
        // A folder since removed is passed over.
        platform::OpenedFrom(window, kKind, gone + "/profil.csv");
        ASSERT_TRUE(QDir(QString::fromStdString(gone)).removeRecursively());
        EXPECT_EQ(Canonical(QString::fromStdString(platform::StartFolder(window, kKind))), home);
    }
    {
        // A window that keeps no settings.
        QWidget window;
        EXPECT_EQ(Canonical(QString::fromStdString(platform::StartFolder(window, kKind))), home);
        platform::OpenedFrom(window, kKind, opened + "/autre.csv");
        EXPECT_EQ(Canonical(QString::fromStdString(platform::StartFolder(window, kKind))), opened);
        QWidget other;
        EXPECT_EQ(Canonical(QString::fromStdString(platform::StartFolder(other, kKind))), home);
    }
}

}  // namespace

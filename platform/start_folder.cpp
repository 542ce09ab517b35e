/*
 * Finds the folder a file dialog starts in, trying candidates from the most personal to the most
 * general and passing over those that no longer exist. OpenedFrom records a folder twice, as a
 * property of the window and as a kept setting; StartFolder reads them back in that order, then
 * turns to the examples and at last to the home folder. Both build the property's name from the
 * kind's setting key, so kinds with different keys do not disturb each other.
 */
#include "platform/start_folder.h"

#include "platform/qt_text.h"
#include "platform/window_place.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QVariant>
#include <QWidget>

#ifndef SKYCALC_BIN_TO_DATA
#error "SKYCALC_BIN_TO_DATA, SKYCALC_BUILD_TO_SOURCE and SKYCALC_INSTALLED_DATA are set by the build"
#endif

namespace platform {
namespace {

// The window's property that holds the last folder of a kind this session.
QByteArray SessionProperty(const OpenedKind& kind) { return ("skycalc-dossier:" + kind.settingKey).c_str(); }

// The folder `relative` from `base`, cleaned, if it is a folder that exists.
std::optional<std::string> ExistingFolder(const QString& base, const std::string& relative)
{
    const QFileInfo folder(QDir(base).filePath(ToQString(relative)));
    if (!folder.isDir())
        return std::nullopt;
    return QDir::cleanPath(folder.absoluteFilePath()).toStdString();
}

std::optional<std::string> ExistingFolder(const QString& path)
{
    // A property that was not set reads as an empty string, which ends here as no folder.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    return QDir::cleanPath(path).toStdString();
}

}  // namespace

const ProgramLayout& BuiltLayout()
{
    static const ProgramLayout layout{SKYCALC_BIN_TO_DATA, SKYCALC_BUILD_TO_SOURCE, SKYCALC_INSTALLED_DATA};
    return layout;
}

std::optional<std::string> ExamplesFolder(const OpenedKind& kind, const std::string& programFolder,
                                          const ProgramLayout& layout)
{
    const QString program = ToQString(programFolder);
    const QDir programDir(program);
    if (auto installed = ExistingFolder(programDir.filePath(ToQString(layout.binToData)), kind.installed))
        return installed;
    // The relative path to the sources means something just from a build tree, so CMake's cache
    // file must be there before it is followed.
    if (QFileInfo(programDir.filePath(QStringLiteral("CMakeCache.txt"))).isFile()) {
        if (auto inTree = ExistingFolder(programDir.filePath(ToQString(layout.buildToSource)), kind.inTree))
            return inTree;
    }
    // A relative path would be resolved against the current folder, which depends on where the
    // program was started.
    if (!QDir::isAbsolutePath(ToQString(layout.installedData)))
        return std::nullopt;
    return ExistingFolder(ToQString(layout.installedData), kind.installed);
}

std::string StartFolder(QWidget& window, const OpenedKind& kind)
{
    if (auto session = ExistingFolder(window.property(SessionProperty(kind).constData()).toString()))
        return *session;
    if (const std::optional<QString> kept = KeptSetting(window, kind.settingKey)) {
        if (auto folder = ExistingFolder(*kept))
            return *folder;
    }
    if (auto examples = ExamplesFolder(kind, QCoreApplication::applicationDirPath().toStdString()))
        return *examples;
    return QDir::homePath().toStdString();
}

void OpenedFrom(QWidget& window, const OpenedKind& kind, const std::string& path)
{
    // Made absolute now, so a later change of the current folder does not alter what was recorded.
    const QString folder = QFileInfo(ToQString(path)).absolutePath();
    window.setProperty(SessionProperty(kind).constData(), folder);
    KeepSetting(window, kind.settingKey, folder);
}

}  // namespace platform

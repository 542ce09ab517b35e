/*
 * Collects the names that installed platform plugins give in their metadata, then compares a
 * requested list with them. AvailablePlatforms gathers from several folders into one list, and
 * UnknownPlatforms works on any such list without touching the disk.
 */
#include "platform/platform_plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace platform {
namespace {

// The interface every platform plugin declares in its metadata.
const QString kPlatformInterface = QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface");

// Adds to `keys` what one folder offers. A folder that does not exist lists no files and adds
// nothing.
void AddKeys(const QString& folder, QStringList& keys)
{
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
        // Only a shared library can be a plugin, as Qt's own search takes it.
        if (!QLibrary::isLibrary(file))
            continue;
        // Reads the metadata without loading the library. A library that is no Qt plugin yields an
        // empty object and fails the next test.
        const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
        // Only the beginning is compared, because a version follows the name.
        if (!meta.value(QStringLiteral("IID")).toString().startsWith(kPlatformInterface))
            continue;
        const QJsonArray names =
            meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
        for (const auto& name : names)
            if (!keys.contains(name.toString(), Qt::CaseInsensitive))
                keys << name.toString();
    }
}

}  // namespace

QStringList AvailablePlatforms(const QString& pluginPath)
{
    QStringList keys;
    if (!pluginPath.isEmpty())
        AddKeys(pluginPath, keys);
    for (const QString& path : QCoreApplication::libraryPaths())
        AddKeys(path + QStringLiteral("/platforms"), keys);
    keys.sort();
    return keys;
}

QStringList UnknownPlatforms(const QString& requested, const QStringList& available)
{
    QStringList unknown;
    for (const QString& entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "windows:darkmode=1" gives "windows"; an entry without a colon is taken whole.
        const QString name = entry.section(QLatin1Char(':'), 0, 0).toLower();
        if (!available.contains(name, Qt::CaseInsensitive))
            unknown << name;
    }
    return unknown;
}

}  // namespace platform

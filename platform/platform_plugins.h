// Which of the platforms a window program is asked to start on Qt has no
// plugin for, from the plugins' own metadata (no plugin is loaded): what a
// person is told when the window cannot open, without reading Qt's messages.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The keys of the platform plugins Qt can find, sorted: those of `pluginPath`
// (the folder -platformpluginpath or QT_QPA_PLATFORM_PLUGIN_PATH names;
// empty for none), then those of the "platforms" folder of each of Qt's
// library paths.
QStringList AvailablePlatforms(const QString& pluginPath);

// The platforms of `requested`, Qt's list "name[:arguments][;name...]",
// whose name (in lower case, as Qt takes it) is none of `available`'s, in
// the order given.
QStringList UnknownPlatforms(const QString& requested, const QStringList& available);

}  // namespace platform

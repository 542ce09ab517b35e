// A window that opens where it was last closed: its size and place are kept
// in the user's settings of the program, as desktop programs do; and the
// other settings such a window keeps beside them.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

class QWidget;

namespace platform {

// Gives `window` the size and place it had when it was last closed, if a
// run of `program` kept them, and keeps them again each time it is closed:
// in the settings file $XDG_CONFIG_HOME/skycalc/PROGRAM.conf (by default
// ~/.config/skycalc/PROGRAM.conf). Call it before the window shows.
void RememberPlace(QWidget& window, std::string_view program);

// A setting of `window` under `key`, in the settings file where it keeps its
// place; none when it keeps no place (a window of the tests) or has no such
// setting.
std::optional<QString> KeptSetting(const QWidget& window, std::string_view key);
// Keeps a setting of `window` in that file; nothing where it keeps no place.
void KeepSetting(const QWidget& window, std::string_view key, const QString& value);

}  // namespace platform

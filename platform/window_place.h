// A window that opens where it was last closed: its size and place are kept
// in the user's settings of the program, as desktop programs do.
#pragma once

#include <string_view>

class QWidget;

namespace platform {

// Gives `window` the size and place it had when it was last closed, if a
// run of `program` kept them, and keeps them again each time it is closed:
// in the settings file $XDG_CONFIG_HOME/skycalc/PROGRAM.conf (by default
// ~/.config/skycalc/PROGRAM.conf). Call it before the window shows.
void RememberPlace(QWidget& window, std::string_view program);

}  // namespace platform

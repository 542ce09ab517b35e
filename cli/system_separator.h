// The decimal separator of the user's locale, as the window takes it.
#pragma once

namespace cli {

// The decimal point of QLocale::system() when it is one printable ASCII
// character, else '.'. Needs only Qt's core library.
char SystemDecimalSeparator();

}  // namespace cli

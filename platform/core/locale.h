// The decimal separator of the user's locale, for the window and the command
// line alike.
#pragma once

namespace platform {

// The decimal point of QLocale::system() when it is one ASCII character that
// can separate decimals (numeric::CanSeparateDecimals), else '.'. Needs only
// Qt's core library.
char SystemDecimalSeparator();

}  // namespace platform

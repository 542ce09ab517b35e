/*
 * Narrows the locale's decimal point from a QString to one char; the size and range tests come
 * first so that the cast loses nothing.
 */
#include "platform/core/locale.h"

#include "numeric/numtext.h"

#include <QLocale>
#include <QString>

namespace platform {

char SystemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 0x80) {
        const auto c = static_cast<char>(point[0].unicode());
        if (numeric::CanSeparateDecimals(c))
            return c;
    }
    return '.';
}

}  // namespace platform

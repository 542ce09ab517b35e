/*
 * Gives the system locale's decimal point when that is one printable ASCII character, and '.'
 * otherwise.
 */
#include "platform/locale.h"

#include <QLocale>
#include <QString>

namespace platform {

char SystemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 0x80 && point[0].unicode() > 0x20)
        return static_cast<char>(point[0].unicode());
    return '.';
}

}  // namespace platform

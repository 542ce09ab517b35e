// The program's texts, UTF-8, as Qt's strings.
#pragma once

#include <QString>

#include <string_view>

namespace platform {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace platform

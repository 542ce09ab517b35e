/*
 * Turns a profile's origin into the name shown for it, reducing a path to its last component.
 */
#include "atmosphere/model/profile_source.h"

namespace atmosphere {

std::string ProfileSource::BaseName(std::string_view path)
{
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.rfind('/');
#endif
    // A path without a separator is kept whole; one ending in a separator gives an empty name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string SourceName(const ProfileSource& source)
{
    if (source.IsBuiltIn())
        return "variante " + std::to_string(source.variant);
    return "profil " + source.file;
}

}  // namespace atmosphere

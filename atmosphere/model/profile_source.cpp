/*
 * Turns a ProfileSource into the words that name it: BaseName strips the folders, and SourceName
 * and TitleName choose a wording by kind.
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
    // Without a separator the whole path is the name; a path that ends in one, such as "profils/",
    // gives an empty name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string SourceName(const ProfileSource& source)
{
    switch (source.kind) {
    case ProfileSource::Kind::BuiltIn: return "variante " + std::to_string(source.variant);
    // Goes on to the return after the switch.
    case ProfileSource::Kind::File: break;
    case ProfileSource::Kind::Atmosphere: return source.name;
    case ProfileSource::Kind::Sounding: return "radiosondage " + source.file;
    }
    return "profil " + source.file;
}

std::string TitleName(const ProfileSource& source)
{
    switch (source.kind) {
    case ProfileSource::Kind::BuiltIn: return {};
    case ProfileSource::Kind::Atmosphere: return source.name;
    case ProfileSource::Kind::File:
    case ProfileSource::Kind::Sounding: break;
    }
    return source.file;
}

}  // namespace atmosphere

// Where the profile of a column comes from: a built-in variant or a file. Its
// name says so wherever the figures go (a window's title, a report's title
// and columns, a saved file).
#pragma once

#include <string>
#include <string_view>

namespace atmosphere {

struct ProfileSource {
    int variant = 0;   // 1, 2 or 3 for a built-in profile; 0 for a file
    std::string file;  // the file's base name, without its folder

    static ProfileSource BuiltIn(int variant) { return {variant, {}}; }
    // A file, by its path or its name.
    static ProfileSource File(std::string_view path) { return {0, BaseName(path)}; }
    bool IsBuiltIn() const { return variant != 0; }

    // The last component of a path (after the last '/', or '\' on Windows).
    static std::string BaseName(std::string_view path);
};

// "variante 3" or "profil brouillard.csv".
std::string SourceName(const ProfileSource& source);

}  // namespace atmosphere

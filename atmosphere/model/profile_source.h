// Where the profile of a column comes from: a built-in variant, a profile
// file, a standard atmosphere or a radiosonde sounding. Its name says so
// wherever the figures go (a window's title, a report's title and columns, a
// saved file).
#pragma once

#include <string>
#include <string_view>

namespace atmosphere {

struct ProfileSource {
    enum class Kind { BuiltIn, File, Atmosphere, Sounding };

    int variant = 0;   // 1, 2 or 3 for a built-in profile; 0 otherwise
    std::string file;  // a file's base name, without its folder; an atmosphere's key
    Kind kind = Kind::File;
    std::string name;  // an atmosphere's name: "atmosphère type US 1976"

    static ProfileSource BuiltIn(int variant) { return {variant, {}, Kind::BuiltIn, {}}; }
    // A file, by its path or its name.
    static ProfileSource File(std::string_view path) { return {0, BaseName(path), Kind::File, {}}; }
    // A standard atmosphere, by its key and its name.
    static ProfileSource Atmosphere(std::string_view key, std::string_view name)
    {
        return {0, std::string(key), Kind::Atmosphere, std::string(name)};
    }
    // A sounding file, by its path or its name.
    static ProfileSource Sounding(std::string_view path) { return {0, BaseName(path), Kind::Sounding, {}}; }
    bool IsBuiltIn() const { return kind == Kind::BuiltIn; }

    // The last component of a path (after the last '/', or '\' on Windows).
    static std::string BaseName(std::string_view path);
};

// "variante 3", "profil brouillard.csv", "atmosphère type US 1976" or
// "radiosondage 07145.txt".
std::string SourceName(const ProfileSource& source);

// What a form's title names after "Form1 — ": the file's name, or the
// atmosphere's; none for a built-in profile.
std::string TitleName(const ProfileSource& source);

}  // namespace atmosphere

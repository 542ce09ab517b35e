// Where a window's file dialog that opens one kind of file starts: in the
// folder the person last opened such a file from, while it is still there
// (kept for the session, and from one run to the next in the window's
// settings, beside its place: window_place.h); otherwise in the program's
// examples of that kind, installed with it or, for a program run from its
// build tree, in the source tree; otherwise in the home folder. Every opener
// of a window asks here: the profiles' and the soundings'.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace platform {

// A kind of file a window opens.
struct OpenedKind {
    std::string settingKey;  // the key of its last folder in the window's settings: "profils/dossier"
    std::string installed;   // its examples' folder in the installed data folder: "skycalc/profiles"
    std::string inTree;      // and in the source tree: "profiles"
};

// Where the program's files lie relative to its executable, as the build
// knows it: from the installed programs' folder to the installed data (in
// any prefix the tree is installed or packaged to: "../share" for bin/ and
// share/), from the build tree's programs to the source tree, and the
// installed data folder the build was configured for (absolute).
struct ProgramLayout {
    std::string binToData;
    std::string buildToSource;
    std::string installedData;
};
// The layout of this build.
const ProgramLayout& BuiltLayout();

// The examples of `kind` for a program whose executable lies in
// `programFolder`, the first folder that exists of: the installed data
// beside it (programFolder/binToData/installed); the source tree's when
// programFolder is a build tree, CMake's (it holds CMakeCache.txt)
// (programFolder/buildToSource/inTree); the installed data the build was
// configured for (installedData/installed). None when there is none.
std::optional<std::string> ExamplesFolder(const OpenedKind& kind, const std::string& programFolder,
                                          const ProgramLayout& layout = BuiltLayout());

// The folder the dialog of `window` that opens files of `kind` starts in,
// the examples searched beside this program's executable.
std::string StartFolder(QWidget& window, const OpenedKind& kind);

// A file of `kind` was opened from `path` in `window`: its folder is where
// the next dialog starts, in this session and, where the window keeps its
// place, in the next ones.
void OpenedFrom(QWidget& window, const OpenedKind& kind, const std::string& path);

}  // namespace platform

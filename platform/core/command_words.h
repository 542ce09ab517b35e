// The words of a program's command line, read one at a time with Qt's own
// parser (Qt's core library alone), as skycalc and the window programs read
// theirs: which option a word names, its value joined by "=", or that it
// names none. Reading a word at a time makes a fault the first one in the
// order given, said with the word as written.
#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CommandOption {
    QStringList names;  // a letter (after one dash) or a name (after two)
    bool takesValue = false;
    // Only as the help writes it: "-h" for a letter, "--help" for a name,
    // and a value only where it takes one; "--h", "-help", "-h=1" are no
    // option then. Otherwise with one dash or two, as Qt takes its own.
    bool asWritten = true;
};

// A word that begins with a dash, read.
struct CommandWord {
    enum Fault {
        None,
        Unknown,       // no option, or not as the option is written
        TakesNoValue,  // a value joined to an option that takes none
    } fault = None;
    int option = -1;                         // the index of the option named
    std::string name;                        // the option's name, without dashes
    std::string written;                     // the word up to its "=", as written
    std::optional<std::string> joinedValue;  // after its "="
    bool valueFollows = false;               // takes a value, given as the next word
};

class CommandWords {
public:
    // How a word with one dash and several letters reads: as letters
    // ("-hv", as skycalc reads it), or as one name ("-platform", as Qt
    // reads its own options).
    enum class SingleDash { Letters, Name };
    CommandWords(std::vector<CommandOption> options, SingleDash singleDash);

    // `text` must begin with a dash.
    CommandWord Read(std::string_view text);

    const std::vector<CommandOption>& Options() const { return options_; }

private:
    std::vector<CommandOption> options_;
    QCommandLineParser parser_;
};

}  // namespace platform

// skycalc on the command line: the figures of the layer column, of its view
// and of the three estimates, for any number of droplet sizes, as a table for
// a terminal, as CSV or as JSON. The command line is turned into the
// session's one request (atmosphere/session/request.h), read by its rules,
// and its answer written by the reports' library (atmosphere/report); nothing
// here reads a size, resolves a source or computes a figure.
#pragma once

#include "atmosphere/report/output.h"
#include "atmosphere/session/request.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

using atmosphere::Section;

enum class Format { Table, Csv, Json };

struct Request {
    // The session's request, read: its sizes, threads and source.
    atmosphere::session::Prepared prepared;
    Format format = Format::Table;

    bool Wants(Section section) const { return prepared.request.Wants(section); }
    char DecimalSeparator() const { return prepared.request.separator; }
    // The profile alone as CSV is a profile file, written in the convention
    // of the decimal separator in force, as a spreadsheet of that locale
    // reads it; every other CSV report keeps "," and ".".
    char CsvDecimalMark() const
    {
        const bool profileFile = format == Format::Csv && prepared.request.parts == atmosphere::Only(Section::Profile);
        return profileFile && DecimalSeparator() == ',' ? ',' : '.';
    }
};

// A command line that cannot be run: exit status 2, the message on standard
// error followed by the usage line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Command {
    enum Kind { Run, Help, Version, Atmospheres } kind = Run;
    Request request;
};

// Reads the arguments (without the program name) in order, as GNU tools do:
// the first wrong word is refused, and -h/--help or -v/--version answer when
// they are reached. The decimal separator is `defaultSeparator` unless
// --decimal-separator gives one. The request is then read whole
// (session::Prepare): every droplet size, as the window reads its edit box
// (or with a point, in every locale), then the profile file of --profile,
// before this returns: a text that is not a number raises
// numeric::EConvertError, a size whose thousandth overflows numeric::EOverflow,
// a bad profile atmosphere::report::ProfileError (all of them
// numeric::Exception). Raises UsageError for anything else that is wrong.
Command ParseCommandLine(std::span<const std::string_view> args, char defaultSeparator);

// The French warning of a request whose sizes were held to 0.1 .. 2 mm for
// its estimates, saying how many; empty when none was.
std::string ClampingWarning(const Request& request);

// The short usage line, the whole help text (French) and the version.
std::string_view UsageLine();
std::string HelpText();
std::string VersionText();
// The standard atmospheres, a line each: the key, a tab, the name
// (`--atmosphere list`).
std::string AtmospheresText();

// Where the output goes, in pieces of any size.
using atmosphere::report::OutputSink;

// Computes everything the request asks for and writes it, piece by piece, to
// `out`, the same on any number of threads. A floating-point fault of the
// model raises its numeric error once everything before the size it happened
// for is written.
void Run(const Request& request, const OutputSink& out);

}  // namespace cli

// skycalc on the command line: the figures of the layer column, of its view
// and of the three estimates, for any number of droplet sizes, as a table for
// a terminal, as CSV or as JSON. Every figure comes from the model's own
// computation of a click (atmosphere/model/figures.h) and is written by the
// reports' library (atmosphere/report); nothing here computes a physical
// quantity.
#pragma once

#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/output.h"
#include "atmosphere/report/rows.h"
#include "atmosphere/session/limits.h"
#include "atmosphere/sweep/droplet_sizes.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

using atmosphere::Section;
using atmosphere::report::Size;

enum class Format { Table, Csv, Json };

// Most droplet sizes one command may ask for.
using atmosphere::session::kMaxSizes;

struct Request {
    // What the column is filled from: a built-in variant's profile, or a file's.
    atmosphere::Profile profile = atmosphere::BuiltInProfile(1);
    atmosphere::ProfileSource source = atmosphere::ProfileSource::BuiltIn(1);
    // A French warning for each value of the profile file outside its
    // plausible range (the profile is used as it is).
    std::vector<std::string> profileWarnings;
    Format format = Format::Table;
    char decimalSeparator = '.';
    atmosphere::SectionSet what{};
    std::vector<Size> sizes;
    // Threads computing the sizes: the output is the same whatever their number.
    unsigned jobs = 1;

    bool Wants(Section section) const { return what[atmosphere::IndexOf(section)]; }
    // The profile alone as CSV is a profile file, written in the convention
    // of the decimal separator in force, as a spreadsheet of that locale
    // reads it; every other CSV report keeps "," and ".".
    char CsvDecimalMark() const
    {
        const bool profileFile = format == Format::Csv && what == atmosphere::Only(Section::Profile);
        return profileFile && decimalSeparator == ',' ? ',' : '.';
    }
};

// A command line that cannot be run: exit status 2, the message on standard
// error followed by the usage line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Command {
    enum Kind { Run, Help, Version } kind = Run;
    Request request;
};

// Reads the arguments (without the program name). The decimal separator is
// `defaultSeparator` unless --decimal-separator gives one; the threads, one
// per core of the processor unless --jobs says. Every droplet size is read, as
// the window reads its edit box (or with a point, in every locale), and the
// profile file of --profile is read and checked, before this returns: a text
// that is not a number raises numeric::EConvertError, a size whose thousandth
// overflows numeric::EOverflow, a bad profile atmosphere::report::ProfileError
// (all of them numeric::Exception). Raises UsageError for anything else that
// is wrong.
Command ParseCommandLine(std::span<const std::string_view> args, char defaultSeparator);

// The French warning of a request whose sizes were held to 0.1 .. 2 mm for
// its estimates, saying how many; empty when none was.
std::string ClampingWarning(const Request& request);

// The short usage line, the whole help text (French) and the version.
std::string_view UsageLine();
std::string HelpText();
std::string VersionText();

// Where the output goes, in pieces of any size.
using atmosphere::report::OutputSink;

// Computes everything the request asks for and writes it, piece by piece, to
// `out`, the same on any number of threads. A floating-point fault of the
// model raises its numeric error once everything before the size it happened
// for is written.
void Run(const Request& request, const OutputSink& out);

}  // namespace cli

// A profile file read: CSV in UTF-8 (a
// byte-order mark is ignored), records ended by CR LF or LF, quoted as RFC 4180
// says, one header line naming the fields in any order:
//   couche, li, tempi, zetao2, zetaco, zetaco2, zetanox, saturation, pression
// then one line per layer, 1 to 20, each exactly once, in any order; the
// pressure given in one layer only, the reference, and empty in the others.
// The fields "variante" and "profil", which reports write, are accepted and
// ignored. Two conventions: "," between fields and "." as the decimal mark,
// or ";" between fields and "," as the decimal mark, as a spreadsheet in a
// French locale writes; the header line tells which (its first "," or ";").
// Numbers may have an exponent; empty lines are ignored.
#pragma once

#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_problem.h"
#include "atmosphere/model/profile_source.h"
#include "numeric/errors.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace atmosphere::report {

// A profile that cannot be used. The French message names the file (its base
// name), the line and the field, or the layer for what only the filled column
// shows.
class ProfileError : public numeric::Exception {
public:
    ProfileError(ProfileProblem problem, char decimalSeparator)
        : Exception(ProfileProblemText(problem, decimalSeparator)), problem_(std::move(problem))
    {
    }
    // What is wrong, and where, as a value.
    const ProfileProblem& Problem() const { return problem_; }

private:
    ProfileProblem problem_;
};

// The largest profile file read: a profile takes about 2 kB.
inline constexpr std::size_t kMaxProfileBytes = 1000000;

// What reading a profile says besides the profile: one French warning for each
// value outside its plausible range, naming the file, the line, the field,
// the value and the range. A profile with warnings is used as it is.
using ProfileWarnings = std::vector<std::string>;

// Reads the profile in the bytes of the file `fileName` (a path or a name),
// numbers as doubles correctly rounded whatever the C locale, and checks it
// whole (CheckProfile). Raises ProfileError: a file larger than
// kMaxProfileBytes or not text (a NUL byte, invalid UTF-8), a record that RFC
// 4180 does not allow, a header with empty fields or separated by tabs, a
// field missing, unknown or given twice, a layer missing or given twice, a
// value that is not a number (NaN and infinities included) or outside its
// range, no reference pressure or two, and what the filled column shows: a
// negative nitrogen remainder (with the fractions that make it), a pressure
// or density that is not positive, a fault of the arithmetic (each with the
// inputs of the step that failed, naming those outside their plausible
// range). Numbers the messages compute are written with `decimalSeparator`,
// the one in force where they are shown; the file's own texts as written.
// The warnings of an accepted profile go to `warnings` when given.
Profile ReadProfile(std::string_view bytes, std::string_view fileName, char decimalSeparator = '.',
                    ProfileWarnings* warnings = nullptr);

// Reads the profile file at `path` (UTF-8), as ReadProfile does; a file that
// cannot be read raises ProfileError with the system's reason.
Profile ReadProfileFile(const std::string& path, char decimalSeparator = '.', ProfileWarnings* warnings = nullptr);

// The field separator of a profile file's text, as the reader takes it: the
// first "," or ";" of its header line outside quotes; "," when it has neither.
// Its numbers' decimal mark follows: "," with ";", "." otherwise.
char ProfileFieldSeparator(std::string_view text);
}  // namespace atmosphere::report

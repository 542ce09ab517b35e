// What is wrong with a profile as a person gave it, as a value: where it is
// (the file and its line, or none for a profile given as fields; the field;
// the layer) and what it is, with the texts and numbers its message quotes.
// One function writes its French message, so a profile read from a file and
// one typed field by field are refused in the same words.
#pragma once

#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_check.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atmosphere {

// Where a message about a profile points: the file (its name as given, a
// path or a base name) and its line, when the profile comes from a file;
// the field; the layer.
struct ProfilePlace {
    std::optional<std::string> file;
    int line = 0;       // 0: the file as a whole
    std::string field;  // empty: no one field
    int layer = 0;      // 0: no one layer
};

struct ProfileProblem {
    enum class Kind {
        // The file as a whole, before any field is read.
        CannotOpen,  // `text`: the system's reason
        CannotRead,  // `text`: the system's reason
        TooLarge,    // more than kMaxProfileBytes
        NulByte,     // at `line`
        NotUtf8,     // at `line`
        BadRecord,   // a record CSV does not allow; `text`: what the record reader says
        Empty,       // no line at all
        // The header line.
        TabSeparated,       // fields separated by tabulations
        EmptyHeaderFields,  // `count` empty fields, the first the `first`th of `total`
        UnknownField,       // `field` names no column
        FieldTwice,         // `field` named twice
        FieldMissing,       // `field` is not in the header
        // A layer's line and its fields.
        FieldCount,      // `count` fields against the header's `total` (header at `first`)
        NotALayer,       // `text` is not a layer 1 to 20
        LayerTwice,      // `layer` given before, at line `first`
        ReferenceTwice,  // the reference pressure given before by layer `count`, at line `first`
        NoValue,         // `field` is empty
        NotANumber,      // `text` does not read as a number with `decimalMark`
        BeyondDouble,    // `text` is beyond the doubles
        // The profile as a whole.
        LayerMissing,  // `layer` has no line
        NoReference,   // no layer gives the reference pressure
        Check,         // what CheckProfile found (`check`)
    };
    Kind kind = Kind::Empty;
    ProfilePlace place;
    std::string text;  // the text as given that the message quotes
    int count = 0, first = 0, total = 0;
    char decimalMark = '.';  // the decimal mark numbers are read with
    // Kind::Check: the fault, the profile checked, the texts as given of its
    // culprits (in the order of check->culprits) and the place of the only
    // culprit when there is one.
    std::optional<ProfileFault> check;
    Profile profile;
    std::vector<std::string> culpritTexts;
    ProfilePlace culpritPlace;
};

// The French message of `problem`, the numbers it computes written with
// `decimalSeparator`:
//   Profil « brouillard.csv », ligne 4, champ « tempi » : « abc » n'est pas un nombre
// and, for a profile given as fields:
//   Couche 3, champ « tempi » : « abc » n'est pas un nombre
std::string ProfileProblemText(const ProfileProblem& problem, char decimalSeparator);

// The beginning of a message about `place`, up to and including " : ".
std::string ProfilePlaceText(const ProfilePlace& place);

// A text between French quotes, as a message shows it: control characters as
// "?", at most `most` characters.
std::string ProfileQuoted(std::string_view text, int most = 40);

// A plausible range as messages and the README write it: "150 … 350 K".
std::string PlausibleRangeText(const PlausibleRange& range, char decimalSeparator);

// "hors de la plage plausible 150 … 350 K (une température en K, pas en °C)"
std::string OutsideText(const PlausibleRange& range, char decimalSeparator);

}  // namespace atmosphere

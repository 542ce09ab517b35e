// What a layer column is filled from: a built-in variant, a profile file, or
// a profile given as text under a name (an editor's, a page's). Resolved once
// into the profile, its source name and, on demand, the filled column, with
// the one set of French messages every front end shows.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/sweep/droplet_sizes.h"
#include "atmosphere/session/request_error.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace atmosphere::session {

// A source asked for wrongly: a variant that is not 1, 2 or 3, or a variant
// and a profile together. The message is French, ready to show.
class SourceError : public RequestError {
public:
    using RequestError::RequestError;
};

// "variante incorrecte « 4 » : 1, 2 ou 3 attendu", `shown` being the variant
// as the person wrote it.
std::string BadVariantMessage(std::string_view shown);

// "variant et profile s'excluent : …", with the names the front end gives
// two of its ways of choosing.
std::string ExclusiveSourcesMessage(std::string_view first, std::string_view second);

// The variant numbered `number`, 1, 2 or 3; SourceError(BadVariantMessage(shown))
// for any other.
int CheckedVariant(long long number, std::string_view shown);

// A front end's way of choosing a source (its option's name) and whether it
// is given.
struct SourceOption {
    std::string_view name;
    bool given;
};
// Raises SourceError(ExclusiveSourcesMessage(...)) for the first two given,
// where a front end takes one kind of source at a time.
void CheckOneSource(std::initializer_list<SourceOption> options);

// The kinds of source. A variant: its number as given (refused when it is not
// 1, 2 or 3), and the text a refusal quotes it with (its number's when empty).
struct VariantSource {
    VariantSource(long long n = 1) : number(n) {}
    VariantSource(long long n, std::string text) : number(n), shown(std::move(text)) {}
    long long number;
    std::optional<std::string> shown;
};
// A profile file, by its path.
struct FileSource {
    std::string path;
};
// A profile file's text under a name (an editor's, a page's).
struct TextSource {
    std::string text;  // the profile file's bytes
    std::string name;  // what it is called where its figures go (a file name)
};
// A profile already read (a form's opened file), under its source's name.
struct GivenProfile {
    Profile profile;
    ProfileSource source;
};
// A column as a form filled it (all zero before "Entrée données"), under the
// name of the profile it came from: a form's column in use.
struct GivenColumn {
    LayerColumn column;
    ProfileSource source;
};
// A standard atmosphere, by its key ("us1976", "p835-mid-winter").
struct AtmosphereSource {
    std::string key;
};
// A radiosonde sounding: a file by its path, or a file's text under a name
// (a page's), its layers up to a top (m above sea level) the person may
// give, as a text read with the request's decimal mark.
struct SoundingSource {
    std::string path;
    std::optional<std::string> text;  // the file's bytes, where it is not read from `path`
    std::optional<std::string> top;
};
using SourceChoice =
    std::variant<VariantSource, FileSource, TextSource, GivenProfile, GivenColumn, AtmosphereSource, SoundingSource>;

// The refusal of an unknown atmosphere, naming the keys: "atmosphère type
// inconnue « us1967 » : us1976, p835-annual, … ou p835-high-winter attendue".
std::string UnknownAtmosphereMessage(std::string_view key);

// The number of a variant source; SourceError(BadVariantMessage(shown)) when
// it is not 1, 2 or 3.
int CheckVariant(const VariantSource& variant);

// What a source names wrongly by itself, before any size is read: a variant
// that is not 1, 2 or 3, an atmosphere no one knows, a sounding's top that is
// not a number (read with `separator` and `policy`). Raises SourceError. A
// file is read only when the source is resolved.
void CheckSource(const SourceChoice& choice, char separator = '.', MarkPolicy policy = MarkPolicy::SeparatorOrPoint);

// The variant of a text as the command line and the trace tool read it: "1",
// "2" or "3" exactly, anything else refused by Resolve with the text.
VariantSource VariantOfText(std::string_view text);

// A source resolved: the profile, where it came from, and the warnings of
// its implausible values (always none for a variant). A given column has no
// profile of its own (`profile` is then its source's built-in one where it
// names a variant, else all zero) and comes filled.
struct ResolvedSource {
    Profile profile;
    ProfileSource source;
    report::ProfileWarnings warnings;
    std::optional<LayerColumn> filled;
};

// Reads the profile of `choice`, in a computation of its own. A profile file
// or text is read and checked whole (report::ReadProfile), its numbers'
// messages written with `decimalSeparator`; one that cannot be used raises
// report::ProfileError. A standard atmosphere's profile is the layering
// rule's (atmosphere/air); an unknown one raises SourceError. A sounding is
// read (report::ReadSounding) and made a profile by the same rule up to its
// top, read with the mark of `policy`; one that cannot be used raises
// SoundingError, a top that is not a number SourceError.
ResolvedSource Resolve(const SourceChoice& choice, char decimalSeparator,
                       MarkPolicy policy = MarkPolicy::SeparatorOrPoint);

// The column "Entrée données" fills from the resolved profile.
struct FilledSource {
    ResolvedSource resolved;
    LayerColumn column;
};

// Resolves `choice` and fills its column. Both this and Resolve compute in a
// computation of their own (session/computation.h): the caller's flags are
// neither seen nor changed.
FilledSource ResolveAndFill(const SourceChoice& choice, char decimalSeparator);

}  // namespace atmosphere::session

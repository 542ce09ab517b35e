// What a layer column is filled from: a built-in variant, a profile file, or
// a profile given as text under a name (an editor's, a page's). Resolved once
// into the profile, its source name and, on demand, the filled column, with
// the one set of French messages every front end shows.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/profile_read.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace atmosphere::session {

// A source asked for wrongly: a variant that is not 1, 2 or 3, or a variant
// and a profile together. The message is French, ready to show.
class SourceError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "variante incorrecte « 4 » : 1, 2 ou 3 attendu", `shown` being the variant
// as the person wrote it.
std::string BadVariantMessage(std::string_view shown);

// "--variant et --profile s'excluent : …", with the names the front end gives
// its two ways of choosing.
std::string ExclusiveSourcesMessage(std::string_view variantName, std::string_view profileName);

// The variant numbered `number`, 1, 2 or 3; SourceError(BadVariantMessage(shown))
// for any other.
int CheckedVariant(long long number, std::string_view shown);

// The variant of the text "1", "2" or "3" exactly; SourceError otherwise.
int ReadVariant(std::string_view text);

// Raises SourceError(ExclusiveSourcesMessage(...)) when both a variant and a
// profile are given.
void CheckOneSource(bool variantGiven, bool profileGiven, std::string_view variantName, std::string_view profileName);

// The three kinds of source.
struct VariantSource {
    int number = 1;
};
struct FileSource {
    std::string path;
};
struct TextSource {
    std::string text;  // the profile file's bytes
    std::string name;  // what it is called where its figures go (a file name)
};
using SourceChoice = std::variant<VariantSource, FileSource, TextSource>;

// A source resolved: the profile, where it came from, and the warnings of
// its implausible values (always none for a variant).
struct ResolvedSource {
    Profile profile;
    ProfileSource source;
    report::ProfileWarnings warnings;
};

// Reads the profile of `choice`, in a computation of its own. A profile file or text is read and checked
// whole (report::ReadProfile), its numbers' messages written with
// `decimalSeparator`; one that cannot be used raises report::ProfileError.
ResolvedSource Resolve(const SourceChoice& choice, char decimalSeparator);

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

// The refusals of a front end's options that every front end words alike:
// a name it does not know, a value of the wrong kind. Each front end names
// its options its own way (--variant, variant), and its kinds (str, string).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace atmosphere::session {

// "option inconnue « varaint » : droplet, variant, profile, exact ou jobs
// attendue"
std::string UnknownOptionMessage(std::string_view given, std::span<const std::string_view> accepted);

// "exact incorrect : un booléen attendu, pas « str »": `what` as the person
// reads it, `expected` what it must be, `kind` the kind given as the front
// end's language names it.
std::string WrongKindMessage(std::string_view what, std::string_view expected, std::string_view kind);

// "a, b ou c"
std::string ListText(std::span<const std::string_view> names);

}  // namespace atmosphere::session

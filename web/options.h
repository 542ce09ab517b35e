// The options objects the page hands the module's functions: whether one is
// given, how a value is named in a message, and the column's source of
// { variant } or { profile: { name, text } }, refused with the same French
// messages by every function that reads them.
#pragma once

#include "atmosphere/session/column_source.h"

#include <emscripten/val.h>

#include <string>

namespace skycalc_web {

// Neither undefined nor null.
bool Given(const emscripten::val& option);
// The kind of a value as a message names it: "null", "Array" or its typeof.
std::string TypeName(const emscripten::val& value);
// The column's source: a variant (1 when neither is given) or a profile's
// text; both given, or one of the wrong kind, refused.
atmosphere::session::SourceChoice ChoiceOf(const emscripten::val& options);

}  // namespace skycalc_web

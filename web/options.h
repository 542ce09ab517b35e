// The options objects the page hands the module's functions, turned into the
// session's one request: every name checked against the function's own
// (an unknown one refused, naming the accepted ones), every value's kind
// checked (a TypeMismatch, skycalc.mjs's TypeError, for the wrong kind);
// what the request holds wrongly (a variant that is not 1, 2 or 3, a number
// of threads out of range) is the session's to refuse.
#pragma once

#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/session/request.h"

#include <emscripten/val.h>

#include <span>
#include <string>
#include <string_view>

namespace skycalc_web {

// Neither undefined nor null.
bool Given(const emscripten::val& option);
// The kind of a value as a message names it: "null", "Array" or its typeof.
std::string TypeName(const emscripten::val& value);

// The options each function takes.
enum class Function {
    Layers,     // column(), view(): variant, profile, exact
    Estimates,  // light(), radio(), sound(): droplet, variant, profile, exact, jobs
    Csv,        // csv(section, options): droplet (a text), variant, profile
};

// The request of `section` for `function`'s `options` (undefined: none), the
// numbers of messages written with a point, droplet sizes read with "." or ","
// whatever the page's language.
atmosphere::session::Request RequestOf(Function function, atmosphere::Section section, const emscripten::val& options);

}  // namespace skycalc_web

// How the module's compiled functions answer the JavaScript side: an object
// holding what the function computed, or its refusal as {error, type}: the
// French message the command line gives, and "TypeError" for an argument of
// the wrong kind (skycalc.mjs throws a TypeError), "Error" for any other.
#pragma once

#include "atmosphere/catalogue/catalogue.h"
#include "numeric/errors.h"

#include <emscripten/val.h>

#include <stdexcept>
#include <string>

namespace skycalc_web {

// An argument of the wrong kind, with its French message.
class TypeMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The answer `fill` sets its fields in, or, when it raises, the refusal.
template <class F>
emscripten::val Answered(F&& fill)
{
    emscripten::val answer = emscripten::val::object();
    const auto refuse = [&answer](const std::string& message, const char* type) {
        answer = emscripten::val::object();
        answer.set("error", message);
        answer.set("type", std::string(type));
    };
    try {
        fill(answer);
    } catch (const TypeMismatch& e) {
        refuse(e.what(), "TypeError");
    } catch (const numeric::Exception& e) {
        refuse(e.Message(), "Error");
    } catch (const std::exception& e) {
        // The session's and the profile reader's refusals, French and ready to show.
        refuse(e.what(), "Error");
    }
    return answer;
}

// {value: compute()}, or the refusal.
template <class F>
emscripten::val ValueAnswer(F&& compute)
{
    return Answered([&](emscripten::val& answer) { answer.set("value", compute()); });
}

// The section of a name ("column", "view", "light", "radio", "sound").
inline atmosphere::Section SectionNamed(const std::string& name)
{
    if (const std::optional<atmosphere::Section> section = atmosphere::SectionNamed(name))
        return *section;
    throw std::invalid_argument("partie inconnue « " + name + " »");
}

}  // namespace skycalc_web

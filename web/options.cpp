#include "web/options.h"

#include "web/answers.h"

namespace session = atmosphere::session;
using emscripten::val;

namespace skycalc_web {
namespace {

// A value as the page wrote it: a text in quotes, anything else as String() writes it.
std::string Shown(const val& value)
{
    if (value.isString())
        return val::global("JSON").call<std::string>("stringify", value);
    return val::global("String")(value).as<std::string>();
}

// The variant of an integer 1, 2 or 3; the session's message for anything else.
int VariantOf(const val& variant)
{
    long long number = 0;
    if (variant.isNumber() && val::global("Number").call<bool>("isInteger", variant)) {
        const double value = variant.as<double>();
        number = value < -1e9 ? -1 : value > 1e9 ? 4 : static_cast<long long>(value);
    }
    return session::CheckedVariant(number, Shown(variant));
}

}  // namespace

bool Given(const val& option) { return !option.isUndefined() && !option.isNull(); }

std::string TypeName(const val& value)
{
    if (value.isNull())
        return "null";
    if (val::global("Array").call<bool>("isArray", value))
        return "Array";
    return value.typeOf().as<std::string>();
}

session::SourceChoice ChoiceOf(const val& options)
{
    const val variant = options["variant"];
    const val profile = options["profile"];
    session::CheckOneSource(Given(variant), Given(profile), "variant", "profile");
    if (!Given(profile))
        return session::VariantSource{Given(variant) ? VariantOf(variant) : 1};
    if (profile.typeOf().as<std::string>() != "object" || !profile["text"].isString() ||
        !(profile["name"].isUndefined() || profile["name"].isString()))
        throw TypeMismatch(
            "profil incorrect : un objet { name, text } attendu (le nom et le texte d'un "
            "fichier de profil), pas « " +
            TypeName(profile) + " »");
    return session::TextSource{profile["text"].as<std::string>(),
                               profile["name"].isString() ? profile["name"].as<std::string>() : "profil"};
}

}  // namespace skycalc_web

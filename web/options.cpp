/*
 * Reads a page's options object into a session::Request, throwing at the first fault met.
 * RequestOf drives the helpers in a fixed order: the names are checked before a value is read,
 * then come the droplet sizes, the one source of the column, and last exact and jobs. A value of
 * the wrong kind mostly raises TypeMismatch, while an unknown name, or a top without a sounding,
 * raises session::RequestError. Sizes, variant and top travel with their text, so that the session
 * reads or quotes what the page gave.
 */
#include "web/options.h"

#include "atmosphere/session/options.h"
#include "numeric/numtext.h"
#include "web/answers.h"

#include <algorithm>
#include <vector>

namespace session = atmosphere::session;
using emscripten::val;

namespace skycalc_web {
namespace {

// A value as the page wrote it: a text in quotes, anything else as String() writes it.
std::string Shown(const val& value)
{
    // JSON.stringify keeps the text "2" apart from the number 2 in a message, and escapes quotes
    // and line feeds inside it.
    if (value.isString())
        return val::global("JSON").call<std::string>("stringify", value);
    return val::global("String")(value).as<std::string>();
}

// The views are of string literals, so they stay valid after the return. A name left out here is
// refused by CheckNames: exact and jobs for Csv, droplet and jobs for Layers.
std::vector<std::string_view> NamesOf(Function function)
{
    switch (function) {
    case Function::Layers: return {"variant", "profile", "atmosphere", "sounding", "top", "exact"};
    case Function::Estimates:
        return {"droplet", "variant", "profile", "atmosphere", "sounding", "top", "exact", "jobs"};
    case Function::Csv: return {"droplet", "variant", "profile", "atmosphere", "sounding", "top"};
    }
    return {};
}

// Every name of `options` is one of the function's.
void CheckNames(Function function, const val& options)
{
    const std::vector<std::string_view> accepted = NamesOf(function);
    // Object.keys gives a name even when its value is undefined, so a misspelt option is refused
    // whatever it holds.
    const val keys = val::global("Object").call<val>("keys", options);
    const unsigned count = keys["length"].as<unsigned>();
    for (unsigned k = 0; k < count; ++k) {
        const std::string name = keys[k].as<std::string>();
        if (std::find(accepted.begin(), accepted.end(), name) == accepted.end())
            throw session::RequestError(session::UnknownOptionMessage(name, accepted));
    }
}

// An integer as its value (beyond a billion, taken as a billion); anything
// else no number, quoted as the page wrote it.
session::GivenNumber NumberOf(const val& value)
{
    session::GivenNumber given{std::nullopt, Shown(value)};
    // Number.isInteger is false for 2.5, NaN, the infinities and the text "2": these keep an empty
    // value and only their shown text.
    if (value.isNumber() && val::global("Number").call<bool>("isInteger", value)) {
        const double number = value.as<double>();
        // Clamped before the cast, since converting a double beyond the range of long long is
        // undefined: 1e300 gives 1000000000, and shown still reads 1e+300.
        given.value = number < -1e9 ? -1000000000 : number > 1e9 ? 1000000000 : static_cast<long long>(number);
    }
    return given;
}

// The text of one size: a text as it is, a number as its shortest text.
std::string SizeText(const val& size)
{
    if (size.isString())
        return size.as<std::string>();
    if (size.isNumber())
        return numeric::ShortestText(size.as<double>());
    throw TypeMismatch(
        session::WrongKindMessage("taille de goutte incorrecte", "un nombre ou un texte", TypeName(size)));
}

std::vector<std::string> SizeTexts(const val& droplet)
{
    std::vector<std::string> texts;
    // Array.isArray is false for a Float64Array, hence the second test. Other typed arrays go to
    // SizeText as one value and are refused. An empty list gives no texts.
    if (val::global("Array").call<bool>("isArray", droplet) || droplet.instanceof (val::global("Float64Array"))) {
        const unsigned count = droplet["length"].as<unsigned>();
        for (unsigned k = 0; k < count; ++k)
            texts.push_back(SizeText(droplet[k]));
    } else {
        texts.push_back(SizeText(droplet));
    }
    return texts;
}

session::SourceChoice ProfileOf(const val& profile)
{
    // The typeof test comes first, so that text and name are read from an object only. An array
    // passes it but has no text and is refused; a name may be absent, but a null one is refused.
    if (profile.typeOf().as<std::string>() != "object" || !profile["text"].isString() ||
        !(profile["name"].isUndefined() || profile["name"].isString()))
        throw TypeMismatch(
            "profil incorrect : un objet { name, text } attendu (le nom et le texte d'un "
            "fichier de profil), pas « " +
            TypeName(profile) + " »");
    return session::TextSource{profile["text"].as<std::string>(),
                               profile["name"].isString() ? profile["name"].as<std::string>() : "profil"};
}

}  // namespace

// False, 0 and an empty text count as given, so they reach the checks of their option.
bool Given(const val& option) { return !option.isUndefined() && !option.isNull(); }

std::string TypeName(const val& value)
{
    // Null and arrays are told first because typeof calls both "object".
    if (value.isNull())
        return "null";
    if (val::global("Array").call<bool>("isArray", value))
        return "Array";
    return value.typeOf().as<std::string>();
}

session::Request RequestOf(Function function, atmosphere::Section section, const val& given)
{
    // An empty object stands in for undefined or null, from which reading a property would throw
    // in JavaScript.
    const val options = Given(given) ? given : val::object();
    CheckNames(function, options);
    session::Request request;
    request.parts = atmosphere::Only(section);
    // Python's policy: "," or "." whatever the page's language; the numbers
    // of messages with a point, as the command line's in a C session.
    request.mark = atmosphere::MarkPolicy::CommaOrPoint;
    request.separator = '.';
    // One thread: the module computes on the thread that calls it.
    request.jobs = session::GivenNumber{1, "1"};

    if (function != Function::Layers) {
        const val droplet = options["droplet"];
        if (function == Function::Csv) {
            // A number is refused here as an absent droplet is. A range stays one text, DE:A:PAS,
            // for the session to split.
            if (!droplet.isString())
                throw session::RequestError(
                    "taille de goutte manquante : droplet attendu (un texte, une taille ou "
                    "DE:A:PAS)");
            request.droplets.push_back(droplet.as<std::string>());
            // The command line's marks: the separator in force, a point.
            request.mark = atmosphere::MarkPolicy::SeparatorOrPoint;
        } else {
            if (!Given(droplet))
                throw TypeMismatch("taille de goutte manquante : droplet attendu (un nombre, un texte ou une liste)");
            request.droplets = SizeTexts(droplet);
        }
    }
    const val variant = options["variant"];
    const val profile = options["profile"];
    const val standard = options["atmosphere"];
    const val sounding = options["sounding"];
    // Checked before the chain below, which takes the first source given and would pass over
    // another silently.
    session::CheckOneSource({{"variant", Given(variant)},
                             {"profile", Given(profile)},
                             {"atmosphere", Given(standard)},
                             {"sounding", Given(sounding)}});
    const val top = options["top"];
    if (Given(top) && !Given(sounding))
        throw session::RequestError("top demande un radiosondage (sounding)");
    if (Given(profile)) {
        request.sources.push_back(ProfileOf(profile));
    } else if (Given(standard)) {
        if (!standard.isString())
            throw TypeMismatch(session::WrongKindMessage("atmosphère type incorrecte",
                                                         "un texte (sa clé, comme us1976)", TypeName(standard)));
        request.sources.push_back(session::AtmosphereSource{standard.as<std::string>()});
    } else if (Given(sounding)) {
        if (sounding.typeOf().as<std::string>() != "object" || !sounding["text"].isString() ||
            !(sounding["name"].isUndefined() || sounding["name"].isString()))
            throw TypeMismatch(
                "radiosondage incorrect : un objet { name, text } attendu (le nom et le texte d'un "
                "fichier de radiosondage), pas « " +
                TypeName(sounding) + " »");
        session::SoundingSource source;
        source.path = sounding["name"].isString() ? sounding["name"].as<std::string>() : "radiosondage";
        source.text = sounding["text"].as<std::string>();
        if (Given(top)) {
            if (!top.isNumber() && !top.isString())
                throw TypeMismatch(
                    session::WrongKindMessage("sommet incorrect", "une hauteur en m (un nombre)", TypeName(top)));
            source.top = top.isString() ? top.as<std::string>() : numeric::ShortestText(top.as<double>());
        }
        request.sources.push_back(std::move(source));
    } else if (Given(variant)) {
        const session::GivenNumber number = NumberOf(variant);
        // The text "2" or 2.5 has no value and goes on as variant 0, outside 1 to 3, with its
        // shown text for the refusal.
        request.sources.push_back(session::VariantSource{number.value.value_or(0), number.shown});
    }
    if (const val exact = options["exact"]; Given(exact)) {
        // Strictly a boolean: 1 or "true" is refused.
        if (!exact.isTrue() && !exact.isFalse())
            throw TypeMismatch(session::WrongKindMessage("exact incorrect", "true ou false", TypeName(exact)));
        request.numbers = exact.isTrue() ? atmosphere::report::Numbers::Exact : atmosphere::report::Numbers::Float;
    }
    // The checked number is dropped: jobs 8 still leaves request.jobs at 1.
    if (const val jobs = options["jobs"]; Given(jobs)) {
        // Checked as every front end's; the module computes on one thread.
        session::CheckedJobs(NumberOf(jobs));
    }
    return request;
}

}  // namespace skycalc_web

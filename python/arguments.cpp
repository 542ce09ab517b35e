#include "python/arguments.h"

#include "atmosphere/session/options.h"
#include "numeric/numtext.h"

#include <pybind11/numpy.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;
namespace session = atmosphere::session;

namespace skycalc_python {
namespace {

// The name of a value's kind, as Python writes it: "str", "list", "NoneType".
std::string KindOf(py::handle value) { return py::type::handle_of(value).attr("__name__").cast<std::string>(); }

std::string Repr(py::handle value) { return py::repr(value).cast<std::string>(); }

// The parameters of a section's function, in the order they are given
// positionally; those after `positional` are keywords only.
struct Parameters {
    std::vector<std::string_view> names;
    std::size_t positional;
};

Parameters ParametersOf(atmosphere::Section section)
{
    if (atmosphere::EstimateOf(section))
        return {{"droplet", "variant", "profile", "atmosphere", "sounding", "top", "exact", "jobs", "client", "errors",
                 "chunk"},
                3};
    return {{"variant", "profile", "atmosphere", "sounding", "top", "exact"}, 2};
}

// The signature as the docstrings write it, for a refusal.
std::string Signature(atmosphere::Section section)
{
    const std::string name(atmosphere::NameOf(section));
    const std::string sources = "variant=None, profile=None, *, atmosphere=None, sounding=None, top=None, exact=False";
    if (atmosphere::EstimateOf(section))
        return name + "(droplet, " + sources + ", jobs=None, client=None, errors=\"raise\", chunk=None)";
    return name + "(" + sources + ")";
}

// The call's arguments by name, each given once, each a parameter.
std::map<std::string, py::handle, std::less<>> ByName(atmosphere::Section section, const py::args& args,
                                                      const py::kwargs& kwargs)
{
    const Parameters parameters = ParametersOf(section);
    if (args.size() > parameters.positional)
        throw py::type_error("trop d'arguments : " + Signature(section) + " en prend " +
                             std::to_string(parameters.positional) + " au plus sans nom, " +
                             std::to_string(args.size()) + " donnés");
    std::map<std::string, py::handle, std::less<>> given;
    for (std::size_t k = 0; k < args.size(); ++k)
        given.emplace(std::string(parameters.names[k]), args[k]);
    for (const auto& [key, value] : kwargs) {
        const std::string name = key.cast<std::string>();
        if (std::find(parameters.names.begin(), parameters.names.end(), name) == parameters.names.end())
            throw py::type_error(session::UnknownOptionMessage(name, parameters.names));
        if (!given.emplace(name, value).second)
            throw py::type_error("argument donné deux fois « " + name + " » : " + Signature(section));
    }
    // None is a parameter's default, as if it were not given.
    for (auto it = given.begin(); it != given.end();)
        it = it->second.is_none() && it->first != "droplet" ? given.erase(it) : std::next(it);
    return given;
}

bool IsReal(py::handle value)
{
    static const py::object real = py::module_::import("numbers").attr("Real");
    return py::isinstance(value, real);
}

// The text of one size: a text as it is; a Python float, or a NumPy float64
// (a float too), as its shortest text, the digits repr writes; an integer in
// full; another NumPy number as NumPy writes it, in its own precision.
std::string SizeText(py::handle size)
{
    if (py::isinstance<py::str>(size))
        return size.cast<std::string>();
    if (PyFloat_Check(size.ptr()))
        return numeric::ShortestText(PyFloat_AsDouble(size.ptr()));
    if (!PyBool_Check(size.ptr()) && IsReal(size))
        return py::str(size).cast<std::string>();
    throw py::type_error(
        session::WrongKindMessage("taille de goutte incorrecte", "un nombre ou un texte", KindOf(size)));
}

// The texts of the sizes of `droplet`: one size, or an iterable of them (a
// list, a 1-D NumPy array...), in order.
std::vector<std::string> SizeTexts(py::handle droplet)
{
    std::vector<std::string> texts;
    if (py::isinstance<py::array>(droplet)) {
        const auto array = py::reinterpret_borrow<py::array>(droplet);
        if (array.ndim() == 0)
            return {SizeText(array.attr("item")())};
        if (array.ndim() == 1 && array.dtype().is(py::dtype::of<double>())) {
            const auto values = py::array_t<double>(array).unchecked<1>();
            texts.reserve(static_cast<std::size_t>(values.shape(0)));
            for (py::ssize_t k = 0; k < values.shape(0); ++k)
                texts.push_back(numeric::ShortestText(values(k)));
            return texts;
        }
    } else if (py::isinstance<py::str>(droplet) || PyBytes_Check(droplet.ptr()) || !py::hasattr(droplet, "__iter__")) {
        // One size (bytes are not sizes, nor a sequence of them).
        return {SizeText(droplet)};
    }
    for (const py::handle size : droplet)
        texts.push_back(SizeText(size));
    return texts;
}

// A variant: an integer (not a bool), refused by the session with its repr
// unless it is 1, 2 or 3; anything else refused the same way.
session::VariantSource VariantOf(py::handle variant)
{
    // Beyond the range of an index, the nearest end of it; not an integer, 0.
    Py_ssize_t value = 0;
    if (!PyBool_Check(variant.ptr()) && PyIndex_Check(variant.ptr()))
        value = PyNumber_AsSsize_t(variant.ptr(), nullptr);
    return {value, Repr(variant)};
}

// The bytes of a profile's path, as the system names the file: a str, bytes,
// or an os.PathLike (pathlib.Path...). Anything else, an open file say, is
// refused.
session::FileSource ProfileOf(py::handle profile)
{
    const py::module_ os = py::module_::import("os");
    if (!py::isinstance<py::str>(profile) && !PyBytes_Check(profile.ptr()) &&
        !py::isinstance(profile, os.attr("PathLike")))
        throw py::type_error(session::WrongKindMessage(
            "profil incorrect", "un chemin de fichier (str, bytes ou os.PathLike)", KindOf(profile)));
    return {os.attr("fsencode")(profile).cast<std::string>()};
}

// A standard atmosphere's key: a text.
session::AtmosphereSource AtmosphereOf(py::handle atmosphere)
{
    if (!py::isinstance<py::str>(atmosphere))
        throw py::type_error(session::WrongKindMessage("atmosphère type incorrecte", "un texte (sa clé, comme us1976)",
                                                       KindOf(atmosphere)));
    return {atmosphere.cast<std::string>()};
}

// A sounding's path, as a profile's.
session::SoundingSource SoundingOf(py::handle sounding)
{
    session::SoundingSource source;
    source.path = ProfileOf(sounding).path;
    return source;
}

// A sounding's top: a number read through its shortest text, or a text.
std::string TopText(py::handle top)
{
    if (py::isinstance<py::str>(top))
        return top.cast<std::string>();
    if (PyFloat_Check(top.ptr()))
        return numeric::ShortestText(PyFloat_AsDouble(top.ptr()));
    if (!PyBool_Check(top.ptr()) && IsReal(top))
        return py::str(top).cast<std::string>();
    throw py::type_error(session::WrongKindMessage("sommet incorrect", "une hauteur en m (un nombre)", KindOf(top)));
}

// True or False (a NumPy bool too).
bool ExactOf(py::handle exact)
{
    if (PyBool_Check(exact.ptr()))
        return exact.ptr() == Py_True;
    if (py::isinstance(exact, py::module_::import("numpy").attr("bool_")))
        return exact.cast<bool>();
    throw py::type_error(session::WrongKindMessage("exact incorrect", "True ou False", KindOf(exact)));
}

// An integer (not a bool) as its value, beyond the range of an index the
// nearest end of it; anything else no number, quoted with its repr.
session::GivenNumber JobsOf(py::handle jobs)
{
    session::GivenNumber given{std::nullopt, Repr(jobs)};
    if (!PyBool_Check(jobs.ptr()) && PyIndex_Check(jobs.ptr()))
        given.value = PyNumber_AsSsize_t(jobs.ptr(), nullptr);
    return given;
}

// "raise" or "skip".
Refused ErrorsOf(py::handle errors)
{
    if (py::isinstance<py::str>(errors)) {
        const std::string text = errors.cast<std::string>();
        if (text == "raise")
            return Refused::Raise;
        if (text == "skip")
            return Refused::Skip;
    }
    throw py::value_error("errors incorrect « " + Repr(errors) + " » : « raise » ou « skip » attendu");
}

// A positive integer (not a bool).
py::object ChunkOf(py::handle chunk)
{
    if (!PyBool_Check(chunk.ptr()) && PyIndex_Check(chunk.ptr())) {
        const py::int_ value(py::reinterpret_borrow<py::object>(chunk));
        if (value > py::int_(0))
            return value;
    }
    throw py::value_error("chunk incorrect « " + Repr(chunk) + " » : un entier positif attendu (sources par tâche)");
}

// Whether a source argument is a sequence of sources (a list, a tuple, a
// range, a NumPy array...): not a text or bytes, which are one source, nor
// an iterable that is no sequence (an open file).
bool IsSequence(py::handle value)
{
    static const py::object sequence = py::module_::import("collections.abc").attr("Sequence");
    if (py::isinstance<py::str>(value) || PyBytes_Check(value.ptr()))
        return false;
    if (py::isinstance<py::array>(value))
        return py::reinterpret_borrow<py::array>(value).ndim() == 1;
    return py::isinstance(value, sequence);
}

}  // namespace

CallRequest RequestOf(atmosphere::Section section, const py::args& args, const py::kwargs& kwargs)
{
    const auto given = ByName(section, args, kwargs);
    const auto argument = [&](std::string_view name) -> std::optional<py::handle> {
        const auto found = given.find(name);
        return found == given.end() ? std::nullopt : std::optional<py::handle>(found->second);
    };
    CallRequest call;
    session::Request& request = call.request;
    request.parts = atmosphere::Only(section);
    // Python's own policy: "," or "." as the decimal mark, whatever the locale;
    // the numbers of messages with a point.
    request.mark = atmosphere::MarkPolicy::CommaOrPoint;
    request.separator = '.';

    if (atmosphere::EstimateOf(section)) {
        const std::optional<py::handle> droplet = argument("droplet");
        if (!droplet)
            throw py::type_error("taille de goutte manquante : " + Signature(section));
        request.droplets = SizeTexts(*droplet);
    }
    const std::optional<py::handle> variant = argument("variant");
    const std::optional<py::handle> profile = argument("profile");
    const std::optional<py::handle> standard = argument("atmosphere");
    const std::optional<py::handle> sounding = argument("sounding");
    session::CheckOneSource({{"variant", variant.has_value()},
                             {"profile", profile.has_value()},
                             {"atmosphere", standard.has_value()},
                             {"sounding", sounding.has_value()}});
    const std::optional<py::handle> top = argument("top");
    if (top && !sounding)
        throw py::type_error("top demande un radiosondage : " + Signature(section));
    // One source, or a sequence of them in order: an ensemble.
    const std::optional<py::handle> chosen = profile ? profile : standard ? standard : sounding ? sounding : variant;
    if (chosen) {
        const auto read = [&](py::handle one) {
            if (profile)
                request.sources.push_back(ProfileOf(one));
            else if (standard)
                request.sources.push_back(AtmosphereOf(one));
            else if (sounding) {
                session::SoundingSource source = SoundingOf(one);
                if (top)
                    source.top = TopText(*top);
                request.sources.push_back(std::move(source));
            } else {
                request.sources.push_back(VariantOf(one));
            }
        };
        call.ensemble = IsSequence(*chosen);
        if (call.ensemble) {
            for (const py::handle one : *chosen)
                read(one);
        } else {
            read(*chosen);
        }
    }
    if (const std::optional<py::handle> exact = argument("exact"))
        request.numbers = ExactOf(*exact) ? atmosphere::report::Numbers::Exact : atmosphere::report::Numbers::Float;
    if (const std::optional<py::handle> jobs = argument("jobs"))
        request.jobs = JobsOf(*jobs);

    const std::optional<py::handle> client = argument("client");
    const std::optional<py::handle> errors = argument("errors");
    const std::optional<py::handle> chunk = argument("chunk");
    const Refused refused = errors ? ErrorsOf(*errors) : Refused::Raise;
    if (chunk && !client)
        throw py::type_error("chunk demande un client : " + Signature(section));
    if (client || refused == Refused::Skip) {
        Distribution distribution;
        distribution.client = client ? py::reinterpret_borrow<py::object>(*client) : py::none();
        distribution.errors = refused;
        distribution.chunk = chunk ? ChunkOf(*chunk) : py::none();
        distribution.kind = profile    ? "profile"
                            : standard ? "atmosphere"
                            : sounding ? "sounding"
                            : variant  ? "variant"
                                       : "";
        distribution.sources = chosen ? py::reinterpret_borrow<py::object>(*chosen) : py::none();
        distribution.top = top ? py::reinterpret_borrow<py::object>(*top) : py::none();
        distribution.jobs = argument("jobs") ? py::reinterpret_borrow<py::object>(*argument("jobs")) : py::none();
        call.distribution = std::move(distribution);
    }
    return call;
}

}  // namespace skycalc_python

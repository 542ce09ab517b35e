#include "python/estimates.h"

#include "atmosphere/model/profile_source.h"
#include "atmosphere/session/answer.h"
#include "python/arguments.h"
#include "python/docs.h"
#include "python/field_arrays.h"

namespace py = pybind11;
namespace report = atmosphere::report;
namespace session = atmosphere::session;

namespace skycalc_python {
namespace {

void Warn(const std::string& warning)
{
    if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) < 0)
        throw py::error_already_set();
}

// Each key's arrays of the sources, one after the other along a leading
// `source` dimension (`keep` of them: none for an ensemble of no source),
// read-only as each source's.
py::dict Stacked(const std::vector<py::dict>& each, std::size_t keep)
{
    const py::module_ numpy = py::module_::import("numpy");
    py::dict stacked;
    for (const auto& [key, first] : each.front()) {
        py::list arrays;
        for (const py::dict& one : each)
            arrays.append(one[key]);
        py::object array = numpy.attr("stack")(arrays);
        if (keep == 0)
            array = array[py::slice(0, 0, 1)];
        array.attr("setflags")(py::arg("write") = false);
        stacked[key] = array;
    }
    return stacked;
}

// The estimates of a call that gives a client or errors="skip": its sizes
// read here, as the one request reads them (the same refusals, the same
// warning of the sizes held, given by the package after the sources'), its
// sources computed by the package's ensemble (skycalc/_ensemble.py).
py::object Distributed(atmosphere::Section section, const CallRequest& call)
{
    session::Request sizes = call.request;
    sizes.sources.clear();
    const session::Prepared prepared = session::PrepareSizes(sizes);
    const Distribution& d = *call.distribution;
    py::list droplets;
    for (const std::string& text : call.request.droplets)
        droplets.append(text);
    return py::module_::import("skycalc._ensemble")
        .attr("compute")(std::string(atmosphere::NameOf(section)), droplets, prepared.clampedWarning, d.kind, d.sources,
                         call.ensemble, d.top, call.request.numbers == report::Numbers::Exact, d.jobs, d.client,
                         d.errors == Refused::Skip ? "skip" : "raise", d.chunk);
}

// A column's or a view's arrays by key, with where they come from: a
// skycalc.Layers (skycalc/_layers.py), a dict.
py::object LayersOf(atmosphere::Section section, py::dict arrays, const py::list& names, bool ensemble)
{
    const py::tuple sources(names);
    const py::object source = ensemble ? py::object(sources) : py::object(names[0]);
    return py::module_::import("skycalc._layers")
        .attr("Layers")(arrays, std::string(atmosphere::NameOf(section)), source, sources);
}

// The state an Estimates is pickled as, and made again from: a task's result
// goes from a Dask worker to the caller so.
py::tuple StateOf(const Estimates& e)
{
    return py::make_tuple(e.estimate, e.source, e.sources, e.layers, e.totals, e.taille, e.tgoutte);
}

py::object ReadOnly(py::object array)
{
    array.attr("setflags")(py::arg("write") = false);
    return array;
}

py::dict ReadOnlyArrays(const py::dict& arrays)
{
    py::dict read;
    for (const auto& [key, array] : arrays)
        read[key] = ReadOnly(py::reinterpret_borrow<py::object>(array));
    return read;
}

Estimates EstimatesOf(const py::tuple& state)
{
    if (state.size() != 7)
        throw py::value_error("état incorrect d'un Estimates : 7 éléments attendus");
    Estimates e;
    e.estimate = state[0].cast<std::string>();
    e.source = state[1];
    e.sources = state[2].cast<py::tuple>();
    // Unpickled arrays are writeable: read-only again, as computed.
    e.layers = ReadOnlyArrays(state[3].cast<py::dict>());
    e.totals = ReadOnlyArrays(state[4].cast<py::dict>());
    e.taille = ReadOnly(state[5]);
    e.tgoutte = ReadOnly(state[6]);
    return e;
}

}  // namespace

py::object Call(atmosphere::Section section, const py::args& args, const py::kwargs& kwargs)
{
    const CallRequest call = RequestOf(section, args, kwargs);
    if (call.distribution)
        return Distributed(section, call);
    // An ensemble of no source answers arrays of none: their keys and shapes
    // are those of a column's.
    const std::size_t keep = call.request.sources.size();
    // Read with the interpreter's lock (a profile file, its warnings); then
    // computed without it, the threads filling the answer's columns.
    const session::Prepared prepared = session::Prepare(call.request);
    for (const session::ResolvedSource& source : prepared.sources) {
        for (const std::string& warning : source.warnings)
            Warn(warning);
    }
    if (!prepared.clampedWarning.empty())
        Warn(prepared.clampedWarning);
    session::Answer answer;
    {
        const py::gil_scoped_release unlocked;
        answer = session::Gather(prepared);
    }
    std::vector<py::dict> layers, totals;
    py::list names;
    for (session::SourceAnswer& source : answer.sources) {
        report::FieldColumns& columns = source.parts.front().columns;
        layers.push_back(LayerArrays(columns));
        totals.push_back(TotalArrays(columns));
        names.append(atmosphere::SourceName(source.resolved.source));
    }
    if (call.ensemble) {
        layers = {Stacked(layers, keep)};
        totals = {Stacked(totals, keep)};
        if (keep == 0)
            names = py::list();
    }
    if (!atmosphere::EstimateOf(section))
        return LayersOf(section, layers.front(), names, call.ensemble);

    Estimates result;
    result.estimate = atmosphere::NameOf(section);
    result.sources = py::tuple(names);
    result.source = call.ensemble ? py::object(result.sources) : py::object(names[0]);
    result.layers = layers.front();
    result.totals = totals.front();
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(answer.sizes.size())};
    result.taille = ArrayOf(std::move(answer.taille), shape);
    result.tgoutte = ArrayOf(std::move(answer.tgoutte), shape);
    return py::cast(std::move(result));
}

void BindEstimates(py::module_& module)
{
    py::class_<Estimates>(module, "Estimates", EstimatesClassDoc())
        .def("__getitem__",
             [](const Estimates& e, py::handle key) -> py::object {
                 PyObject* value = PyDict_GetItemWithError(e.layers.ptr(), key.ptr());
                 if (value == nullptr) {
                     if (PyErr_Occurred())
                         throw py::error_already_set();
                     throw py::key_error(py::repr(key).cast<std::string>());
                 }
                 return py::reinterpret_borrow<py::object>(value);
             })
        .def("__iter__", [](const Estimates& e) { return py::iter(e.layers); })
        .def("__len__", [](const Estimates& e) { return e.layers.size(); })
        .def("__contains__", [](const Estimates& e, py::handle key) { return e.layers.contains(key); })
        .def("keys", [](const Estimates& e) { return e.layers.attr("keys")(); })
        .def("values", [](const Estimates& e) { return e.layers.attr("values")(); })
        .def("items", [](const Estimates& e) { return e.layers.attr("items")(); })
        .def(
            "get",
            [](const Estimates& e, py::handle key, py::object fallback) { return e.layers.attr("get")(key, fallback); },
            py::arg("key"), py::arg("default") = py::none())
        .def_property_readonly("total", [](const Estimates& e) { return e.totals; })
        // Named as the reports' leading keys; their texts are literals, ended by a NUL.
        .def_property_readonly(atmosphere::kSizeField.key.data(), [](const Estimates& e) { return e.taille; })
        .def_property_readonly(atmosphere::kDropletField.key.data(), [](const Estimates& e) { return e.tgoutte; })
        .def_readonly("estimate", &Estimates::estimate)
        .def_readonly("source", &Estimates::source)
        .def_readonly("sources", &Estimates::sources)
        .def(py::pickle(&StateOf, &EstimatesOf))
        .def("__repr__", [](const Estimates& e) {
            const std::size_t sizes = py::len(e.tgoutte);
            const std::size_t sources = py::len(e.sources);
            // An ensemble says how many sources it holds.
            const std::string what = py::isinstance<py::str>(e.source)
                                         ? e.source.cast<std::string>()
                                         : std::to_string(sources) + (sources < 2 ? " source" : " sources");
            return "<skycalc.Estimates " + e.estimate + ", " + what + ", " + std::to_string(sizes) +
                   (sizes < 2 ? " taille>" : " tailles>");  // French: the singular below two
        });
}

}  // namespace skycalc_python

#include "python/estimates.h"

#include "atmosphere/model/droplets.h"
#include "numeric/computation.h"
#include "atmosphere/sweep/droplet_sizes.h"
#include "atmosphere/session/limits.h"
#include "atmosphere/report/sweep_rows.h"
#include "atmosphere/sweep/sweep.h"
#include "python/column_source.h"
#include "python/docs.h"
#include "python/droplet_sizes.h"
#include "python/field_arrays.h"

namespace py = pybind11;
namespace report = atmosphere::report;
namespace session = atmosphere::session;

namespace skycalc_python {
namespace {

// The threads of `jobs`: None, one per core; else an integer from 1 to the
// limit the command line has too, refused as it refuses it.
unsigned JobsOf(py::handle jobs)
{
    if (jobs.is_none())
        return session::DefaultJobs();
    if (!PyBool_Check(jobs.ptr()) && PyIndex_Check(jobs.ptr())) {
        // Beyond the range of an index, the nearest end of it: refused below.
        const Py_ssize_t value = PyNumber_AsSsize_t(jobs.ptr(), nullptr);
        if (value >= 1 && value <= static_cast<Py_ssize_t>(session::kMaxJobs))
            return static_cast<unsigned>(value);
    }
    throw py::value_error(session::JobsRefusal(py::repr(jobs).cast<std::string>()));
}

}  // namespace

Estimates ComputeEstimates(atmosphere::Section section, py::handle droplet, py::handle variant, py::handle profile,
                           bool exact, py::handle jobs)
{
    // The call's computation: Python finds its flags as it left them. Python
    // code runs inside it (conversions, warnings), so each step of the model
    // has a computation of its own too.
    const numeric::Computation call;
    const unsigned threads = JobsOf(jobs);
    const DropletSizes sizes = ReadDropletSizes(droplet);
    const ColumnSource source = ColumnOf(variant, profile);
    if (const std::string warning = atmosphere::ClampedSizesText(sizes.clamped); !warning.empty()) {
        if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) < 0)
            throw py::error_already_set();
    }

    const Numbers numbers = exact ? Numbers::Exact : Numbers::Float;
    FieldArrays arrays(section, sizes.tgouttes.size(), numbers);
    {
        // The threads compute the sizes; this one takes each size's figures
        // in order, into arrays of its own, touching no Python object.
        const py::gil_scoped_release unlocked;
        atmosphere::ComputeSizes(source.column, report::EstimatesOf(atmosphere::Only(section)), sizes.tgouttes, threads,
                                 [&arrays](std::size_t k, const atmosphere::SizeFigures& figures) {
                                     arrays.Fill(k, report::WithSize(report::Sources(), figures));
                                 });
    }

    Estimates result;
    result.estimate = atmosphere::NameOf(section);
    result.source = atmosphere::SourceName(source.source);
    result.layers = arrays.Layers();
    result.totals = arrays.Totals();
    if (exact) {
        std::vector<std::string> taille, tgoutte;
        for (std::size_t k = 0; k < sizes.tgouttes.size(); ++k) {
            taille.push_back(ExactTextOf(atmosphere::Figure::Unstored(sizes.millimetres[k])));
            tgoutte.push_back(ExactTextOf(atmosphere::Figure::Stored(sizes.tgouttes[k])));
        }
        const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(sizes.tgouttes.size())};
        result.taille = TextArray(taille, shape);
        result.tgoutte = TextArray(tgoutte, shape);
    } else {
        std::vector<double> taille;
        for (const numeric::Extended& millimetres : sizes.millimetres)
            taille.push_back(FloatOf(atmosphere::Figure::Unstored(millimetres)));
        result.taille = FloatArray(taille);
        result.tgoutte = FloatArray(sizes.tgouttes);
    }
    return result;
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
        .def("__repr__", [](const Estimates& e) {
            const std::size_t sizes = py::len(e.tgoutte);
            return "<skycalc.Estimates " + e.estimate + ", " + e.source + ", " + std::to_string(sizes) +
                   (sizes < 2 ? " taille>" : " tailles>");  // French: the singular below two
        });
}

}  // namespace skycalc_python

// The compiled module skycalc._skycalc: the functions of the package skycalc
// and the translation of the model's errors into Python's.
#include "numeric/errors.h"
#include "python/column_view.h"
#include "python/docs.h"
#include "python/estimates.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;
using namespace pybind11::literals;

PYBIND11_MODULE(_skycalc, module)
{
    module.doc() = skycalc_python::ModuleDoc();
    // Each docstring starts with the function's signature, which Python reads
    // (inspect.signature, help): pybind11's own would name C++ types.
    py::options options;
    options.disable_function_signatures();

    // A size that does not read, an overflow, a profile refused, a fault of
    // the arithmetic: ValueError, with the model's French message.
    py::register_exception_translator([](std::exception_ptr error) {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const numeric::Exception& e) {
            PyErr_SetString(PyExc_ValueError, e.Message().c_str());
        }
    });

    skycalc_python::BindEstimates(module);

    for (const atmosphere::Section section : {atmosphere::Section::Column, atmosphere::Section::View}) {
        module.def(
            std::string(atmosphere::NameOf(section)).c_str(),
            [section](py::handle variant, py::handle profile, bool exact) {
                return skycalc_python::LayerArrays(section, variant, profile, exact);
            },
            section == atmosphere::Section::Column ? skycalc_python::ColumnDoc() : skycalc_python::ViewDoc(),
            "variant"_a = py::none(), "profile"_a = py::none(), py::kw_only(), "exact"_a = false);
    }
    for (const atmosphere::Section section :
         {atmosphere::Section::Light, atmosphere::Section::Radio, atmosphere::Section::Sound}) {
        module.def(
            std::string(atmosphere::NameOf(section)).c_str(),
            [section](py::handle droplet, py::handle variant, py::handle profile, bool exact, py::handle jobs) {
                return skycalc_python::ComputeEstimates(section, droplet, variant, profile, exact, jobs);
            },
            skycalc_python::EstimateDoc(section), "droplet"_a, "variant"_a = py::none(), "profile"_a = py::none(),
            py::kw_only(), "exact"_a = false, "jobs"_a = py::none());
    }
}

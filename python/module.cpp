// The compiled module skycalc._skycalc: the functions of the package skycalc
// and the translation of the model's errors into Python's.
#include "atmosphere/session/request_error.h"
#include "numeric/errors.h"
#include "python/catalogue.h"
#include "python/docs.h"
#include "python/estimates.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

PYBIND11_MODULE(_skycalc, module)
{
    module.doc() = skycalc_python::ModuleDoc();
    // Each docstring starts with the function's signature, which Python reads
    // (inspect.signature, help): pybind11's own would name C++ types.
    py::options options;
    options.disable_function_signatures();

    // A request asked for wrongly (a variant, a sweep, the threads), a size
    // that does not read, an overflow, a profile refused, a fault of the
    // arithmetic: ValueError, with the French message the command line gives.
    py::register_exception_translator([](std::exception_ptr error) {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const atmosphere::session::RequestError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const numeric::Exception& e) {
            PyErr_SetString(PyExc_ValueError, e.Message().c_str());
        }
    });

    skycalc_python::BindEstimates(module);
    skycalc_python::BindCatalogue(module);

    // Each function reads its own arguments (arguments.h), so that a call of
    // the wrong form is refused in French.
    for (const atmosphere::Section section : atmosphere::kSections) {
        const char* doc = nullptr;
        switch (section) {
        case atmosphere::Section::Column: doc = skycalc_python::ColumnDoc(); break;
        case atmosphere::Section::View: doc = skycalc_python::ViewDoc(); break;
        case atmosphere::Section::Profile: continue;
        default: doc = skycalc_python::EstimateDoc(section); break;
        }
        module.def(
            std::string(atmosphere::NameOf(section)).c_str(),
            [section](const py::args& args, const py::kwargs& kwargs) {
                return skycalc_python::Call(section, args, kwargs);
            },
            doc);
    }
}

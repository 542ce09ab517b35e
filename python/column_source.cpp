#include "python/column_source.h"

#include "atmosphere/report/profile_file.h"
#include "atmosphere/session/computation.h"

#include <string>

namespace py = pybind11;

namespace skycalc_python {
namespace {

int VariantOf(py::handle variant)
{
    if (!PyBool_Check(variant.ptr()) && PyIndex_Check(variant.ptr())) {
        // Beyond the range of an index, the nearest end of it: refused below.
        const Py_ssize_t value = PyNumber_AsSsize_t(variant.ptr(), nullptr);
        if (value >= 1 && value <= 3)
            return static_cast<int>(value);
    }
    throw py::value_error("variante incorrecte « " + py::repr(variant).cast<std::string>() +
                          " » : 1, 2 ou 3 attendu");
}

// The bytes of a profile's path, as the system names the file: a str, bytes,
// or an os.PathLike (pathlib.Path...). Anything else, an open file say, is
// refused in French.
std::string PathOf(py::handle profile)
{
    const py::module_ os = py::module_::import("os");
    if (!py::isinstance<py::str>(profile) && !PyBytes_Check(profile.ptr()) &&
        !py::isinstance(profile, os.attr("PathLike")))
        throw py::type_error("profil incorrect : un chemin de fichier (str, bytes ou os.PathLike) attendu, pas « " +
                             py::type::handle_of(profile).attr("__name__").cast<std::string>() + " »");
    return os.attr("fsencode")(profile).cast<std::string>();
}

}  // namespace

ColumnSource ColumnOf(py::handle variant, py::handle profile)
{
    // Each step of the model in a computation of its own: Python code (a
    // path's __fspath__, a variant's __index__, the warnings' filters) runs
    // between them.
    using atmosphere::session::Compute;
    ColumnSource source;
    if (!profile.is_none()) {
        if (!variant.is_none())
            throw py::value_error("variant et profile s'excluent : la colonne vient d'une variante ou d'un profil");
        const std::string path = PathOf(profile);
        atmosphere::report::ProfileWarnings warnings;
        source.profile = Compute([&] { return atmosphere::report::ReadProfileFile(path, '.', &warnings); });
        source.source = atmosphere::ProfileSource::File(path);
        // The profile is used; each implausible value is one warning.
        for (const std::string& warning : warnings) {
            if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) < 0)
                throw py::error_already_set();
        }
    } else {
        const int number = variant.is_none() ? 1 : VariantOf(variant);
        source.profile = Compute([&] { return atmosphere::BuiltInProfile(number); });
        source.source = atmosphere::ProfileSource::BuiltIn(number);
    }
    Compute([&] { atmosphere::FillColumn(source.column, source.profile); });
    return source;
}

}  // namespace skycalc_python

#include "python/column_source.h"

#include "atmosphere/session/column_source.h"

#include <string>

namespace py = pybind11;

namespace skycalc_python {
namespace {

namespace session = atmosphere::session;

// The variant of an integer 1, 2 or 3 (not a bool); the session's message,
// with the value as repr writes it, for anything else.
int VariantOf(py::handle variant)
{
    // Beyond the range of an index, the nearest end of it; not an integer, 0:
    // refused by the session.
    Py_ssize_t value = 0;
    if (!PyBool_Check(variant.ptr()) && PyIndex_Check(variant.ptr()))
        value = PyNumber_AsSsize_t(variant.ptr(), nullptr);
    try {
        return session::CheckedVariant(value, py::repr(variant).cast<std::string>());
    } catch (const session::SourceError& e) {
        throw py::value_error(e.what());
    }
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
    try {
        session::CheckOneSource(!variant.is_none(), !profile.is_none(), "variant", "profile");
    } catch (const session::SourceError& e) {
        throw py::value_error(e.what());
    }
    // The choice is made of Python objects first (a path's __fspath__, a
    // variant's __index__ run Python code); the session then reads, checks
    // and fills in a computation of its own.
    const session::SourceChoice choice =
        profile.is_none() ? session::SourceChoice(session::VariantSource{variant.is_none() ? 1 : VariantOf(variant)})
                          : session::SourceChoice(session::FileSource{PathOf(profile)});
    session::FilledSource filled = session::ResolveAndFill(choice, '.');
    // The profile is used; each implausible value is one warning.
    for (const std::string& warning : filled.resolved.warnings) {
        if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) < 0)
            throw py::error_already_set();
    }
    return {std::move(filled.resolved.profile), std::move(filled.resolved.source), filled.column};
}

}  // namespace skycalc_python

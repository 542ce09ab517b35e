#include "python/droplet_sizes.h"

#include "numeric/computation.h"
#include "atmosphere/sweep/droplet_sizes.h"
#include "numeric/numtext.h"

#include <pybind11/numpy.h>

#include <string_view>

namespace py = pybind11;

namespace skycalc_python {
namespace {

bool IsReal(py::handle value)
{
    static const py::object real = py::module_::import("numbers").attr("Real");
    return py::isinstance(value, real);
}

// The text of one size.
std::string TextOf(py::handle size)
{
    if (py::isinstance<py::str>(size))
        return size.cast<std::string>();
    // A Python float, or a NumPy float64 (a float too): its shortest text, the
    // digits repr writes.
    if (PyFloat_Check(size.ptr()))
        return numeric::ShortestText(PyFloat_AsDouble(size.ptr()));
    // An integer in full; a NumPy number as NumPy writes it, in its own precision.
    if (!PyBool_Check(size.ptr()) && IsReal(size))
        return py::str(size).cast<std::string>();
    throw py::type_error("taille de goutte incorrecte : un nombre ou un texte attendu, pas « " +
                         py::type::handle_of(size).attr("__name__").cast<std::string>() + " »");
}

// The texts of the sizes, in order.
std::vector<std::string> TextsOf(py::handle droplet)
{
    std::vector<std::string> texts;
    if (py::isinstance<py::array>(droplet)) {
        const auto array = py::reinterpret_borrow<py::array>(droplet);
        if (array.ndim() == 0)
            return {TextOf(array.attr("item")())};
        if (array.ndim() == 1 && array.dtype().is(py::dtype::of<double>())) {
            const auto values = py::array_t<double>(array).unchecked<1>();
            texts.reserve(static_cast<std::size_t>(values.shape(0)));
            for (py::ssize_t k = 0; k < values.shape(0); ++k)
                texts.push_back(numeric::ShortestText(values(k)));
            return texts;
        }
    } else if (py::isinstance<py::str>(droplet) || PyBytes_Check(droplet.ptr()) || !py::hasattr(droplet, "__iter__")) {
        // One size (bytes are not sizes, nor a sequence of them).
        return {TextOf(droplet)};
    }
    for (const py::handle size : droplet)
        texts.push_back(TextOf(size));
    return texts;
}

}  // namespace

DropletSizes ReadDropletSizes(py::handle droplet)
{
    const std::vector<std::string> texts = TextsOf(droplet);
    DropletSizes sizes;
    sizes.millimetres.reserve(texts.size());
    sizes.tgouttes.reserve(texts.size());
    const numeric::Computation computing;  // Python code (a size's __str__) ran above
    for (const std::string& text : texts) {
        // Python's own policy: "," or "." whatever the locale.
        const atmosphere::DropletReading reading =
            atmosphere::ReadSize(text, atmosphere::MarkPolicy::CommaOrPoint, '.');
        sizes.millimetres.push_back(reading.millimetres);
        sizes.tgouttes.push_back(reading.tgoutte);
        if (reading.clamped)
            ++sizes.clamped;
    }
    return sizes;
}

}  // namespace skycalc_python

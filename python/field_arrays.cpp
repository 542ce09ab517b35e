/*
 * Turns a section's gathered columns into dicts of read-only NumPy arrays. LayerArrays and
 * TotalArrays each settle one shape, walk the columns and pass the values present to ArrayOf,
 * which picks the conversion by their kind. Values are moved out on the way while their column
 * still counts as present, so each of the two is to be called once on the same columns.
 */
#include "python/field_arrays.h"

#include "atmosphere/model/column.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace py = pybind11;

namespace skycalc_python {
namespace {

py::object ReadOnly(py::array array)
{
    array.attr("setflags")(py::arg("write") = false);
    return array;
}

// A vector's values as an array that owns them: no copy.
template <class T>
py::array Owning(std::vector<T>&& values, const std::vector<py::ssize_t>& shape)
{
    auto* owned = new std::vector<T>(std::move(values));
    // The capsule becomes the array's base, so the vector lives until the last array over it goes.
    // Without a base, pybind11 would copy the values.
    const py::capsule free(owned, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>(shape, owned->data(), free);
}

py::array TextArray(const std::vector<std::string>& texts, const std::vector<py::ssize_t>& shape)
{
    // NumPy's fixed-width unicode: as many code points as the longest text.
    std::size_t width = 1;
    for (const std::string& text : texts)
        width = std::max(width, text.size());
    py::array array(py::dtype("<U" + std::to_string(width)), shape);
    auto* cells = static_cast<char32_t*>(array.mutable_data());
    // A new array's memory is not cleared. NumPy drops trailing zeros on reading, so "7" beside
    // "12.5" is stored as one character and three zeros.
    std::fill(cells, cells + texts.size() * width, U'\0');
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // The texts are ASCII: numbers and colours.
        std::transform(texts[k].begin(), texts[k].end(), cells + k * width,
                       [](char c) { return static_cast<char32_t>(static_cast<unsigned char>(c)); });
    }
    return array;
}

std::vector<py::ssize_t> LayerShape(const atmosphere::report::FieldColumns& columns)
{
    // Three sizes give (3, 20), with the layers of one size next to each other in memory; a
    // section without sizes gives (20,).
    std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(atmosphere::kLayers)};
    if (const auto sizes = columns.Sizes())
        shape.insert(shape.begin(), static_cast<py::ssize_t>(*sizes));
    return shape;
}

}  // namespace

py::object ArrayOf(Values&& values, const std::vector<py::ssize_t>& shape)
{
    switch (values.kind) {
    case Values::Float: return ReadOnly(Owning(std::move(values.floats), shape));
    case Values::Integer: {
        // Copied one by one, so that the array is int64 whatever integer type the column holds.
        std::vector<std::int64_t> integers(values.integers.begin(), values.integers.end());
        return ReadOnly(Owning(std::move(integers), shape));
    }
    case Values::Text: break;
    }
    // The shape must have exactly one cell for each text, since TextArray fills by the number of
    // texts.
    py::object array = ReadOnly(TextArray(values.texts, shape));
    // The texts go as soon as their array is made: at most one column is
    // held twice.
    std::vector<std::string>().swap(values.texts);
    return array;
}

py::dict LayerArrays(atmosphere::report::FieldColumns& columns)
{
    const std::vector<py::ssize_t> shape = LayerShape(columns);
    py::dict arrays;
    for (atmosphere::report::FieldColumns::Column& column : columns.MutableColumns()) {
        if (column.layers)
            arrays[py::str(std::string(column.field->key))] = ArrayOf(std::move(*column.layers), shape);
    }
    return arrays;
}

py::dict TotalArrays(atmosphere::report::FieldColumns& columns)
{
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(columns.Sizes().value_or(0))};
    py::dict arrays;
    for (atmosphere::report::FieldColumns::Column& column : columns.MutableColumns()) {
        if (column.total)
            arrays[py::str(std::string(column.field->key))] = ArrayOf(std::move(*column.total), shape);
    }
    return arrays;
}

}  // namespace skycalc_python

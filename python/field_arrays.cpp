#include "python/field_arrays.h"

#include "atmosphere/model/column.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/report/cells.h"

#include <pybind11/numpy.h>

#include <algorithm>

namespace py = pybind11;
namespace report = atmosphere::report;

namespace skycalc_python {
namespace {

using Values = report::FieldColumns::Values;

// One column's values as an array of `shape`, of the kind they hold.
py::object ArrayOf(const Values& values, const std::vector<py::ssize_t>& shape)
{
    switch (values.kind) {
    case Values::Float: {
        py::array_t<double> array(shape);
        std::copy(values.floats.begin(), values.floats.end(), array.mutable_data());
        return array;
    }
    case Values::Integer: {
        py::array_t<std::int64_t> array(shape);
        std::copy(values.integers.begin(), values.integers.end(), array.mutable_data());
        return array;
    }
    case Values::Text: break;
    }
    return TextArray(values.texts, shape);
}

}  // namespace

double FloatOf(const atmosphere::Figure& figure)
{
    // A stored figure is a double already; an extended value that is not
    // stored rounds to the nearest double (halves to even), as a store would.
    return static_cast<double>(figure.value);
}

std::string ExactTextOf(const atmosphere::Figure& figure)
{
    return report::NumberText(figure, {report::NumberStyle::Exact, '.'});
}

py::object FloatArray(const std::vector<double>& values)
{
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::object TextArray(const std::vector<std::string>& texts, const std::vector<py::ssize_t>& shape)
{
    // NumPy's fixed-width unicode: as many code points as the longest text.
    std::size_t width = 1;
    for (const std::string& text : texts)
        width = std::max(width, text.size());
    py::array array(py::dtype("<U" + std::to_string(width)), shape);
    auto* cells = static_cast<char32_t*>(array.mutable_data());
    std::fill(cells, cells + texts.size() * width, U'\0');
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // The texts are ASCII: numbers and colours.
        std::transform(texts[k].begin(), texts[k].end(), cells + k * width,
                       [](char c) { return static_cast<char32_t>(static_cast<unsigned char>(c)); });
    }
    return array;
}

py::dict FieldArrays::Layers() const
{
    std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(atmosphere::kLayers)};
    if (const auto sizes = columns_.Sizes())
        shape.insert(shape.begin(), static_cast<py::ssize_t>(*sizes));
    py::dict arrays;
    for (const report::FieldColumns::Column& column : columns_.Columns()) {
        if (column.layers)
            arrays[py::str(std::string(column.field->key))] = ArrayOf(*column.layers, shape);
    }
    return arrays;
}

py::dict FieldArrays::Totals() const
{
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(columns_.Sizes().value_or(0))};
    py::dict arrays;
    for (const report::FieldColumns::Column& column : columns_.Columns()) {
        if (column.total)
            arrays[py::str(std::string(column.field->key))] = ArrayOf(*column.total, shape);
    }
    return arrays;
}

}  // namespace skycalc_python

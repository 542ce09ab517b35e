#include "python/field_arrays.h"

#include "atmosphere/model/column.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/report/cells.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <variant>

namespace py = pybind11;
namespace report = atmosphere::report;

namespace skycalc_python {
namespace {

constexpr std::size_t kLayers = atmosphere::kLayers;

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

bool FieldArrays::HasLayers(const atmosphere::Field& field) { return atmosphere::HasLayers(field); }

bool FieldArrays::HasTotal(const atmosphere::Field& field) { return field.hasTotal; }

FieldArrays::Values::Kind FieldArrays::KindOf(const atmosphere::Field& field, Numbers numbers)
{
    switch (field.holds) {
    case atmosphere::Holds::Stored:
    case atmosphere::Holds::Unstored: break;
    case atmosphere::Holds::Integer: return Values::Integer;
    case atmosphere::Holds::Colour:
    case atmosphere::Holds::Text: return Values::Text;
    }
    return numbers == Numbers::Exact ? Values::Text : Values::Float;
}

void FieldArrays::Values::Resize(std::size_t count, std::size_t places)
{
    lastTexts.assign(places, report::Cell());
    switch (kind) {
    case Float: floats.assign(count, std::numeric_limits<double>::quiet_NaN()); break;
    case Integer: integers.assign(count, 0); break;
    case Text: texts.assign(count, std::string()); break;
    }
}

void FieldArrays::Values::Set(std::size_t index, std::size_t place, const report::FieldValue& value, Numbers numbers)
{
    if (const auto* figure = std::get_if<atmosphere::Figure>(&value)) {
        if (numbers == Numbers::Exact) {
            report::Cell& last = lastTexts[place];
            last.SetFigure(*figure, {report::NumberStyle::Exact, '.'});
            texts[index] = last.text;
        } else {
            floats[index] = FloatOf(*figure);
        }
    } else if (const auto* integer = std::get_if<long long>(&value)) {
        integers[index] = *integer;
    } else if (const auto* colour = std::get_if<atmosphere::Colour>(&value)) {
        texts[index] = report::ColourText(*colour);
    }
}

py::object FieldArrays::Values::Array(const std::vector<py::ssize_t>& shape) const
{
    switch (kind) {
    case Float: {
        py::array_t<double> array(shape);
        std::copy(floats.begin(), floats.end(), array.mutable_data());
        return array;
    }
    case Integer: {
        py::array_t<std::int64_t> array(shape);
        std::copy(integers.begin(), integers.end(), array.mutable_data());
        return array;
    }
    case Text: break;
    }
    return TextArray(texts, shape);
}

FieldArrays::FieldArrays(atmosphere::Section section, std::optional<std::size_t> sizes, Numbers numbers)
    : section_(section), sizes_(sizes), numbers_(numbers)
{
    const std::size_t rows = sizes.value_or(1);
    for (const atmosphere::Field& field : atmosphere::FieldsOf(section)) {
        Column column{&field, std::nullopt, std::nullopt};
        const Values::Kind kind = KindOf(field, numbers);
        if (HasLayers(field)) {
            column.layers = Values{kind, {}, {}, {}, {}};
            column.layers->Resize(rows * kLayers, kLayers);
        }
        if (sizes && HasTotal(field)) {
            column.total = Values{kind, {}, {}, {}, {}};
            column.total->Resize(rows, 1);
        }
        columns_.push_back(std::move(column));
    }
}

void FieldArrays::Fill(std::size_t k, const report::Sources& sources)
{
    for (Column& column : columns_) {
        if (column.layers) {
            for (int i = 1; i <= atmosphere::kLayers; ++i)
                column.layers->Set(k * kLayers + static_cast<std::size_t>(i - 1), static_cast<std::size_t>(i - 1),
                                   report::ValueOf(section_, *column.field, sources, i), numbers_);
        }
        if (column.total)
            column.total->Set(k, 0, report::ValueOf(section_, *column.field, sources, report::kTotalRow), numbers_);
    }
}

py::dict FieldArrays::Layers() const
{
    std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(kLayers)};
    if (sizes_)
        shape.insert(shape.begin(), static_cast<py::ssize_t>(*sizes_));
    py::dict arrays;
    for (const Column& column : columns_) {
        if (column.layers)
            arrays[py::str(std::string(column.field->key))] = column.layers->Array(shape);
    }
    return arrays;
}

py::dict FieldArrays::Totals() const
{
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(sizes_.value_or(0))};
    py::dict arrays;
    for (const Column& column : columns_) {
        if (column.total)
            arrays[py::str(std::string(column.field->key))] = column.total->Array(shape);
    }
    return arrays;
}

}  // namespace skycalc_python

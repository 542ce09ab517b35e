#include "web/field_values.h"

#include "atmosphere/model/column.h"

#include <vector>

namespace report = atmosphere::report;
using emscripten::val;

namespace skycalc_web {
namespace {

constexpr std::size_t kLayers = atmosphere::kLayers;

val FloatArrayOf(const double* values, std::size_t count)
{
    // A copy: the view into the module's memory lasts only until it grows.
    return val::global("Float64Array").new_(val(emscripten::typed_memory_view(count, values)));
}

val TextArrayOf(const std::string* texts, std::size_t count)
{
    val array = val::array();
    for (std::size_t k = 0; k < count; ++k)
        array.call<void>("push", val(texts[k]));
    return array;
}

// Values `first` to `first + count` of a column as one JavaScript array:
// integers as the numbers they are.
val ArrayOf(const Values& values, std::size_t first, std::size_t count)
{
    switch (values.kind) {
    case Values::Float: return FloatArrayOf(values.floats.data() + first, count);
    case Values::Integer: {
        const std::vector<double> numbers(values.integers.begin() + static_cast<std::ptrdiff_t>(first),
                                          values.integers.begin() + static_cast<std::ptrdiff_t>(first + count));
        return FloatArrayOf(numbers.data(), count);
    }
    case Values::Text: break;
    }
    return TextArrayOf(values.texts.data() + first, count);
}

}  // namespace

val FloatArray(const std::vector<double>& values) { return FloatArrayOf(values.data(), values.size()); }
val TextArray(const std::vector<std::string>& texts) { return TextArrayOf(texts.data(), texts.size()); }

val ValuesArray(const Values& values)
{
    const std::size_t count = values.kind == Values::Float     ? values.floats.size()
                              : values.kind == Values::Integer ? values.integers.size()
                                                               : values.texts.size();
    return ArrayOf(values, 0, count);
}

val FieldValues::Layers() const
{
    val layers = val::object();
    const std::optional<std::size_t> sizes = columns_.Sizes();
    for (const report::FieldColumns::Column& column : columns_.Columns()) {
        if (!column.layers)
            continue;
        val arrays = val::undefined();
        if (sizes) {
            arrays = val::array();
            for (std::size_t k = 0; k < *sizes; ++k)
                arrays.call<void>("push", ArrayOf(*column.layers, k * kLayers, kLayers));
        } else {
            arrays = ArrayOf(*column.layers, 0, kLayers);
        }
        layers.set(std::string(column.field->key), arrays);
    }
    return layers;
}

val FieldValues::Totals() const
{
    val totals = val::object();
    for (const report::FieldColumns::Column& column : columns_.Columns()) {
        if (column.total)
            totals.set(std::string(column.field->key), ArrayOf(*column.total, 0, columns_.Sizes().value_or(0)));
    }
    return totals;
}

}  // namespace skycalc_web

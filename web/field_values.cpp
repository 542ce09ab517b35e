#include "web/field_values.h"

#include <vector>

namespace report = atmosphere::report;
using emscripten::val;

namespace skycalc_web {
namespace {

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

// Line feeds part a column's texts: the texts of figures and colours have none.
constexpr char kTextSeparator = '\n';

// The texts joined, one after a line feed after another: one string crosses
// into JavaScript, which splits it, where filling an array crossed once for
// each text. A text with a line feed of its own could not be split back:
// such a column comes as an array.
val JoinedTextsOf(const std::string* texts, std::size_t count)
{
    std::size_t length = count;
    for (std::size_t k = 0; k < count; ++k) {
        if (texts[k].find(kTextSeparator) != std::string::npos)
            return TextArrayOf(texts, count);
        length += texts[k].size();
    }
    std::string joined;
    joined.reserve(length);
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0)
            joined += kTextSeparator;
        joined += texts[k];
    }
    return val(joined);
}

// A column's values `first` to `first + count` at once: numbers (integers as
// the numbers they are) as one Float64Array, texts joined.
val ColumnOf(const Values& values, std::size_t first, std::size_t count)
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
    return JoinedTextsOf(values.texts.data() + first, count);
}

std::size_t CountOf(const Values& values)
{
    return values.kind == Values::Float     ? values.floats.size()
           : values.kind == Values::Integer ? values.integers.size()
                                            : values.texts.size();
}

}  // namespace

val FloatArray(const std::vector<double>& values) { return FloatArrayOf(values.data(), values.size()); }
val TextArray(const std::vector<std::string>& texts) { return TextArrayOf(texts.data(), texts.size()); }

val ValuesColumn(const Values& values) { return ColumnOf(values, 0, CountOf(values)); }

val FieldValues::Layers() const
{
    val layers = val::object();
    for (const report::FieldColumns::Column& column : columns_.Columns()) {
        if (column.layers)
            layers.set(std::string(column.field->key), ValuesColumn(*column.layers));
    }
    return layers;
}

val FieldValues::Totals() const
{
    val totals = val::object();
    for (const report::FieldColumns::Column& column : columns_.Columns()) {
        if (column.total)
            totals.set(std::string(column.field->key), ValuesColumn(*column.total));
    }
    return totals;
}

}  // namespace skycalc_web

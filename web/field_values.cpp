#include "web/field_values.h"

#include "atmosphere/model/column.h"
#include "atmosphere/report/cells.h"

#include <limits>
#include <variant>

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

}  // namespace

val FloatArray(const std::vector<double>& values) { return FloatArrayOf(values.data(), values.size()); }
val TextArray(const std::vector<std::string>& texts) { return TextArrayOf(texts.data(), texts.size()); }

void FieldValues::Values::Set(std::size_t index, const report::FieldValue& value, Numbers mode)
{
    if (const auto* figure = std::get_if<atmosphere::Figure>(&value)) {
        if (mode == Numbers::Exact)
            strings[index] = report::NumberText(*figure, {report::NumberStyle::Exact, '.'});
        else
            numbers[index] = static_cast<double>(figure->value);  // a stored figure is a double already
    } else if (const auto* integer = std::get_if<long long>(&value)) {
        numbers[index] = static_cast<double>(*integer);
    } else if (const auto* colour = std::get_if<atmosphere::Colour>(&value)) {
        strings[index] = report::ColourText(*colour);
    }
}

val FieldValues::Values::Array(std::size_t first, std::size_t count) const
{
    return texts ? TextArrayOf(strings.data() + first, count) : FloatArrayOf(numbers.data() + first, count);
}

FieldValues::FieldValues(atmosphere::Section section, std::optional<std::size_t> sizes, Numbers numbers)
    : section_(section), sizes_(sizes), numbers_(numbers)
{
    const std::size_t rows = sizes.value_or(1);
    for (const atmosphere::Field& field : atmosphere::FieldsOf(section)) {
        const bool texts = field.holds == atmosphere::Holds::Colour || field.holds == atmosphere::Holds::Text ||
                           (numbers == Numbers::Exact &&
                            (field.holds == atmosphere::Holds::Stored || field.holds == atmosphere::Holds::Unstored));
        const auto values = [texts](std::size_t count) {
            Values v;
            v.texts = texts;
            if (texts)
                v.strings.assign(count, std::string());
            else
                v.numbers.assign(count, std::numeric_limits<double>::quiet_NaN());
            return v;
        };
        Column column{&field, std::nullopt, std::nullopt};
        if (HasLayers(field))
            column.layers = values(rows * kLayers);
        if (sizes && field.hasTotal)
            column.total = values(rows);
        columns_.push_back(std::move(column));
    }
}

void FieldValues::Fill(std::size_t k, const report::Sources& sources)
{
    for (Column& column : columns_) {
        if (column.layers) {
            for (int i = 1; i <= atmosphere::kLayers; ++i)
                column.layers->Set(k * kLayers + static_cast<std::size_t>(i - 1),
                                   report::ValueOf(section_, *column.field, sources, i), numbers_);
        }
        if (column.total)
            column.total->Set(k, report::ValueOf(section_, *column.field, sources, report::kTotalRow), numbers_);
    }
}

val FieldValues::Layers() const
{
    val layers = val::object();
    for (const Column& column : columns_) {
        if (!column.layers)
            continue;
        val arrays = val::undefined();
        if (sizes_) {
            arrays = val::array();
            for (std::size_t k = 0; k < *sizes_; ++k)
                arrays.call<void>("push", column.layers->Array(k * kLayers, kLayers));
        } else {
            arrays = column.layers->Array(0, kLayers);
        }
        layers.set(std::string(column.field->key), arrays);
    }
    return layers;
}

val FieldValues::Totals() const
{
    val totals = val::object();
    for (const Column& column : columns_) {
        if (column.total)
            totals.set(std::string(column.field->key), column.total->Array(0, sizes_.value_or(0)));
    }
    return totals;
}

}  // namespace skycalc_web

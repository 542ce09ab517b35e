/*
 * Gathers a section's values into one array per field, one droplet size after another. The
 * constructor gives the arrays their length, so Fill writes by index and different sizes touch
 * different elements. Set stores each value in the vector that suits its type. Exact texts pass
 * through a cache of cells, one per place within a size, so that a figure repeated at the next
 * size need not be written anew.
 */
#include "atmosphere/report/field_columns.h"

#include "atmosphere/model/column.h"

#include <limits>
#include <variant>

namespace atmosphere::report {
namespace {

constexpr std::size_t kLayerCount = kLayers;

// Only the vector of the chosen kind gets `count` elements; the other two stay empty. Until it is
// set, an element reads as NaN, 0 or an empty text.
FieldColumns::Values Sized(const Field& field, Numbers numbers, std::size_t count)
{
    FieldColumns::Values values;
    switch (field.holds) {
    case Holds::Stored:
    case Holds::Unstored:
        values.kind = numbers == Numbers::Exact ? FieldColumns::Values::Text : FieldColumns::Values::Float;
        break;
    case Holds::Integer: values.kind = FieldColumns::Values::Integer; break;
    case Holds::Colour:
    case Holds::Text: values.kind = FieldColumns::Values::Text; break;
    }
    switch (values.kind) {
    case FieldColumns::Values::Float: values.floats.assign(count, std::numeric_limits<double>::quiet_NaN()); break;
    case FieldColumns::Values::Integer: values.integers.assign(count, 0); break;
    case FieldColumns::Values::Text: values.texts.assign(count, std::string()); break;
    }
    return values;
}

}  // namespace

FieldColumns::FieldColumns(Section section, std::optional<std::size_t> sizes, Numbers numbers)
    : section_(section), sizes_(sizes), numbers_(numbers)
{
    // Without sizes there is still one set of layers; with 3 sizes a layered field gets 3 x 20 =
    // 60 elements.
    const std::size_t rows = sizes.value_or(1);
    for (const Field& field : FieldsOf(section)) {
        Column column;
        column.field = &field;
        if (HasLayers(field))
            column.layers = Sized(field, numbers, rows * kLayerCount);
        if (sizes && field.hasTotal)
            column.total = Sized(field, numbers, rows);
        columns_.push_back(std::move(column));
    }
    cache_ = NewCache();
}

FieldColumns::TextCache FieldColumns::NewCache() const
{
    TextCache cache;
    // The cell after the layers' own, at index kLayerCount, is the total's.
    cache.last_.assign(columns_.size(), std::vector<Cell>(kLayerCount + 1));
    return cache;
}

// The value's type must agree with the kind Sized chose from the field, since each branch writes
// to its own vector. A value of no type tested here leaves the element as Sized made it.
void FieldColumns::Set(Values& values, std::size_t index, Cell& last, const FieldValue& value) const
{
    if (const auto* figure = std::get_if<Figure>(&value)) {
        if (numbers_ == Numbers::Exact) {
            // The point is fixed here, whatever separator a form or a CSV report uses.
            last.SetFigure(*figure, {NumberStyle::Exact, '.'});
            values.texts[index] = last.text;
        } else {
            // A stored figure is a double already; an extended value that is
            // not stored rounds to the nearest double (halves to even), as a
            // store would.
            values.floats[index] = static_cast<double>(figure->value);
        }
    } else if (const auto* integer = std::get_if<long long>(&value)) {
        values.integers[index] = *integer;
    } else if (const auto* colour = std::get_if<Colour>(&value)) {
        values.texts[index] = ColourText(*colour);
    }
}

// `k` must be below the number of sizes the constructor was given. The cache is written as well as
// read, so two threads cannot share one.
void FieldColumns::Fill(std::size_t k, const Sources& sources, TextCache& cache)
{
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Column& column = columns_[c];
        std::vector<Cell>& last = cache.last_[c];
        if (column.layers) {
            for (int i = 1; i <= kLayers; ++i) {
                const auto place = static_cast<std::size_t>(i - 1);
                // The element depends on the size but the cached cell does not: layer 5 of size 2
                // goes to element 2 x 20 + 4 = 44 and uses cell 4.
                Set(*column.layers, k * kLayerCount + place, last[place], ValueOf(section_, *column.field, sources, i));
            }
        }
        if (column.total)
            Set(*column.total, k, last[kLayerCount], ValueOf(section_, *column.field, sources, kTotalRow));
    }
}

}  // namespace atmosphere::report

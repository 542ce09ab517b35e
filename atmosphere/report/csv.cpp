/*
 * Turns a report's keys and rows into separated records, each ending with the two cells that tell
 * the column's source. Begin writes the header; rows then go out singly through Record, or a size
 * at a time as text that SizeText builds and WriteSize appends. NextSource changes the two cells
 * for records formatted after it, and writes no second header.
 */
#include "atmosphere/report/csv.h"

#include "atmosphere/report/rfc4180.h"

namespace atmosphere::report {

CsvWriter::CsvWriter(Output& out, const ProfileSource& source, char decimalMark)
    : out_(out),
      decimalMark_(decimalMark),
      separator_(FieldSeparatorFor(decimalMark)),
      variant_(source.IsBuiltIn() ? std::to_string(source.variant) : std::string()),
      file_(source.IsBuiltIn() ? std::string() : source.file)
{
}

void CsvWriter::NextSource(const ProfileSource& source)
{
    variant_ = source.IsBuiltIn() ? std::to_string(source.variant) : std::string();
    file_ = source.IsBuiltIn() ? std::string() : source.file;
}

void CsvWriter::Begin(const Layout& layout)
{
    fields_.clear();
    for (const Field& field : layout.Fields())
        fields_.push_back(field.key);
    fields_.push_back(kVariantKey);
    fields_.push_back(kProfileKey);
    WriteFields();
}

// Gathers views into the row's cells, variant_ and file_, not copies, so the record must be
// appended before any of them changes.
void CsvWriter::AppendRow(const Row& row, std::vector<std::string_view>& fields, std::string& text) const
{
    fields.clear();
    for (const Cell& cell : row)
        fields.push_back(cell.text);
    fields.push_back(variant_);
    fields.push_back(file_);
    AppendRecord(text, fields, separator_);
}

void CsvWriter::Record(const Row& row)
{
    line_.clear();
    AppendRow(row, fields_, line_);
    out_.Append(line_);
}

void CsvWriter::SizeText(const std::optional<Size>&, const SizeRows& rows, std::string& text) const
{
    text.clear();
    // A local scratch rather than fields_ keeps this const method off the writer's shared buffers.
    std::vector<std::string_view> fields;
    // Two more than the row's cells, for the variant and the profile.
    fields.reserve(rows.front().size() + 2);
    for (const Row& row : rows)
        AppendRow(row, fields, text);
}

void CsvWriter::WriteFields()
{
    line_.clear();
    AppendRecord(line_, fields_, separator_);
    out_.Append(line_);
}

std::string ClickCsv(const FigureTable& figures, const std::optional<Size>& size, const ProfileSource& source,
                     char formSeparator)
{
    std::string csv;
    Output out([&csv](std::string_view piece) { csv += piece; });
    CsvWriter writer(out, source, formSeparator == ',' ? ',' : '.');
    WriteClick(figures, size, writer);
    // The writer's text must reach csv before it is returned.
    out.Flush();
    return csv;
}

}  // namespace atmosphere::report

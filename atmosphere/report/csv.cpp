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

void CsvWriter::Begin(const Layout& layout)
{
    fields_.clear();
    for (const Field& field : layout.Fields())
        fields_.push_back(field.key);
    fields_.push_back(kVariantKey);
    fields_.push_back(kProfileKey);
    WriteFields();
}

void CsvWriter::Record(const Row& row)
{
    fields_.clear();
    for (const Cell& cell : row)
        fields_.push_back(cell.text);
    fields_.push_back(variant_);
    fields_.push_back(file_);
    WriteFields();
}

void CsvWriter::WriteFields()
{
    line_.clear();
    AppendRecord(line_, fields_, separator_);
    out_.Append(line_);
}

}  // namespace atmosphere::report

#include "atmosphere/report/csv.h"

#include "atmosphere/report/rfc4180.h"

namespace atmosphere::report {

void CsvWriter::Begin(const Layout& layout)
{
    fields_.clear();
    for (const Field& field : layout.Fields())
        fields_.push_back(field.key);
    WriteFields();
}

void CsvWriter::Record(const Row& row)
{
    fields_.clear();
    for (const Cell& cell : row)
        fields_.push_back(cell.text);
    WriteFields();
}

void CsvWriter::WriteFields()
{
    line_.clear();
    AppendRecord(line_, fields_, separator_);
    out_.Append(line_);
}

}  // namespace atmosphere::report

// A report as CSV: one header line of the layout's keys, then a record per
// row; numbers exact. With a decimal comma, as a spreadsheet of that locale
// reads and writes it, the numbers take a comma and the fields are separated
// by ";".
#pragma once

#include "atmosphere/report/output.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/report/rows.h"

#include <string>
#include <string_view>
#include <vector>

namespace atmosphere::report {

class CsvWriter : public RowWriter {
public:
    explicit CsvWriter(Output& out, char decimalMark = '.')
        : out_(out), decimalMark_(decimalMark), separator_(FieldSeparatorFor(decimalMark))
    {
    }

    NumberStyle Numbers() const override { return {NumberStyle::Exact, decimalMark_}; }
    void Begin(const Layout& layout) override;
    void LayerRow(const Row& row) override { Record(row); }
    void SizeBegin(const std::optional<Size>&) override {}
    void SizeRow(const Row& row, bool) override { Record(row); }
    void End() override {}

private:
    void Record(const Row& row);
    void WriteFields();

    Output& out_;
    const char decimalMark_;
    const char separator_;
    std::vector<std::string_view> fields_;
    std::string line_;
};

}  // namespace atmosphere::report

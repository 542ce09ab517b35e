// A report as CSV: one header line of the layout's keys, then a record per
// row; numbers exact. Two last columns say where the column came from:
// "variante" (the variant's number) and "profil" (the profile file's name),
// one of them empty. With a decimal comma, as a spreadsheet of that locale
// reads and writes it, the numbers take a comma and the fields are separated
// by ";".
#pragma once

#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/output.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/report/rows.h"

#include <string>
#include <string_view>
#include <vector>

namespace atmosphere::report {

// One click's figures as `skycalc` writes them in CSV for the same click
// (WriteClick), with a decimal comma and ";" between fields where the form's
// decimal separator is a comma.
std::string ClickCsv(const FigureTable& figures, const std::optional<Size>& size, const ProfileSource& source,
                     char formSeparator);

class CsvWriter : public RowWriter {
public:
    CsvWriter(Output& out, const ProfileSource& source, char decimalMark = '.');

    NumberStyle Numbers() const override { return {NumberStyle::Exact, decimalMark_}; }
    void Begin(const Layout& layout) override;
    void LayerRow(const Row& row) override { Record(row); }
    void SizeText(const std::optional<Size>& size, const SizeRows& rows, std::string& text) const override;
    void WriteSize(std::string_view text) override { out_.Append(text); }
    void NextSource(const ProfileSource& source) override;
    void End() override {}

private:
    void Record(const Row& row);
    // Appends a row's record to `text`, `fields` its scratch.
    void AppendRow(const Row& row, std::vector<std::string_view>& fields, std::string& text) const;
    void WriteFields();

    Output& out_;
    const char decimalMark_;
    const char separator_;
    std::string variant_;  // the source's two cells
    std::string file_;
    std::vector<std::string_view> fields_;
    std::string line_;
};

}  // namespace atmosphere::report

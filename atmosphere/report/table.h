// A report as a table for a terminal: one block per section (per droplet size
// for the estimates), headed by a French title that names the variant or the
// profile, the keys and the units, its columns aligned; numbers as the window
// writes them.
#pragma once

#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/output.h"
#include "atmosphere/report/rows.h"

#include <string>
#include <vector>

namespace atmosphere::report {

class TableWriter : public RowWriter {
public:
    TableWriter(Output& out, const ProfileSource& source, char decimalSeparator)
        : out_(out), source_(SourceName(source)), separator_(decimalSeparator)
    {
    }

    NumberStyle Numbers() const override { return {NumberStyle::Window, separator_}; }
    void Begin(const Layout& layout) override;
    void LayerRow(const Row& row) override { AddRow(row); }
    void SizeBegin(const std::optional<Size>& size) override;
    // A size's blocks are written at its totals' row: complete, even if the
    // report stops before the next size.
    void SizeRow(const Row& row, bool total) override
    {
        AddRow(row);
        if (total)
            Flush();
    }
    void End() override { Flush(); }

private:
    // A section's block: its title and rows of texts, the first two its keys
    // and units.
    struct Block {
        Section section;
        std::string title;
        std::vector<std::size_t> widths;
        std::vector<std::vector<std::string>> rows;
    };
    void Open(Section section, const std::string& about);
    void AddRow(const Row& row);
    // Writes the blocks so far.
    void Flush();

    Output& out_;
    const std::string source_;
    const char separator_;
    const Layout* layout_ = nullptr;
    std::vector<Block> blocks_;
    bool first_ = true;
};

}  // namespace atmosphere::report

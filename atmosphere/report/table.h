// A report as a table for a terminal: one block per section (per droplet size
// for the estimates), headed by a French title that names the variant or the
// profile, the keys and the units, its columns aligned; numbers as the window
// writes them. A block whose lines would be wider than a terminal of
// kTableWidth columns is written as several, each under the same title, each
// with the layer's column and the next fields in order that fit beside it.
#pragma once

#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/output.h"
#include "atmosphere/report/rows.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace atmosphere::report {

// The widest line of a block (in characters), but for a title or a field
// that is wider alone.
inline constexpr std::size_t kTableWidth = 100;

class TableWriter : public RowWriter {
public:
    TableWriter(Output& out, const ProfileSource& source, char decimalSeparator)
        : out_(out), source_(SourceName(source)), separator_(decimalSeparator)
    {
    }

    NumberStyle Numbers() const override { return {NumberStyle::Window, separator_}; }
    void Begin(const Layout& layout) override;
    void LayerRow(const Row& row) override;
    // A size's blocks, one per estimate, complete: a report that stops
    // before the next size ends with them.
    void SizeText(const std::optional<Size>& size, const SizeRows& rows, std::string& text) const override;
    void WriteSize(std::string_view text) override;
    void NextSource(const ProfileSource& source) override;
    void End() override { Flush(); }

private:
    // A section's block: its title, then its rows of texts, `columns` to a
    // row, the first two rows its keys and units. The layers' blocks keep
    // their texts (each layer's row is written over by the next); a size's
    // blocks only look at the texts of its rows and of the headings.
    template <class Text>
    struct Block {
        Section section;
        std::string title;
        std::size_t columns = 0;
        std::vector<Text> texts;
    };
    using LayerBlock = Block<std::string>;
    using SizeBlock = Block<std::string_view>;

    template <class Text>
    Block<Text> Open(Section section, const std::string& about) const;
    // The blocks of the column, its view and its profile, for the source's rows.
    void OpenLayerBlocks();
    template <class Text>
    void AddRow(std::vector<Block<Text>>& blocks, const Row& row) const;
    // Appends the blocks, aligned, a blank line between two.
    template <class Text>
    static void AppendBlocks(const std::vector<Block<Text>>& blocks, std::string& text);
    // Writes the blocks so far.
    void Flush();
    // Writes blocks' text, after a blank line unless it is the first.
    void Put(std::string_view text);

    Output& out_;
    std::string source_;
    const char separator_;
    const Layout* layout_ = nullptr;
    std::vector<LayerBlock> blocks_;
    bool first_ = true;
};

}  // namespace atmosphere::report

// A report's rows, made of figures already computed and handed to a writer
// (a format): the 20 layers of the column, its view and its profile, then,
// per droplet size, the 20 layers of the estimates and their totals.
#pragma once

#include "atmosphere/model/droplets.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/cells.h"
#include "atmosphere/report/layout.h"
#include "atmosphere/report/values.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace atmosphere::report {

// A droplet size: the number typed, in millimetres (in a sweep, the size as
// the window writes it, read back), and the diameter the estimates use, in
// metres, clamped.
using Size = DropletReading;

// The rows of one droplet size: its 20 layers, then the totals.
using SizeRows = std::array<Row, kLayers + 1>;

// What a format implements: it receives the rows in the order they are
// written, each a cell per field of the layout (empty where not applicable).
// A writer writes one report.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    // How the rows' numbers are written for this format.
    virtual NumberStyle Numbers() const = 0;
    virtual void Begin(const Layout& layout) = 0;
    // A layer of the column and its view, 1 to 20.
    virtual void LayerRow(const Row& row) = 0;
    // The text of a droplet size (none: a click cut short before it read
    // one): its layers of the estimates, 1 to 20, then the totals' row, as
    // this format writes them, into `text` (replaced). Made of the rows
    // alone, after Begin: several threads may make sizes' texts at once,
    // each into a text of its own.
    virtual void SizeText(const std::optional<Size>& size, const SizeRows& rows, std::string& text) const = 0;
    // Writes a size's text, the sizes in their order.
    virtual void WriteSize(std::string_view text) = 0;
    // Where the rows that follow come from, when a report holds several
    // sources one after the other (the first is the writer's own).
    virtual void NextSource(const ProfileSource& source) = 0;
    virtual void End() = 0;
};

// Makes the rows from their sources and hands them to the writer.
class Rows {
public:
    Rows(const Layout& layout, RowWriter& writer);

    // The 20 rows of the column, its view and its profile (those of the layout).
    void WriteLayers(const Sources& sources);
    // The rows of one droplet size (none: its cells stay empty).
    void WriteSize(const std::optional<Size>& size, const Sources& sources);

    // The same in two steps. Making a size's text makes its rows' cells
    // and the format's text of them (most of a report's work): several
    // threads may make sizes' texts at once, each into rows and a text of
    // its own, while one writes the texts in order.
    void MakeSize(const std::optional<Size>& size, const Sources& sources, SizeRows& rows, std::string& text) const;
    void WriteSize(std::string_view text) { writer_.WriteSize(text); }

private:
    void Fill(Section section, const Sources& sources, int row, Row& cells) const;

    const Layout& layout_;
    RowWriter& writer_;
    const NumberStyle numbers_;
    Row cells_;
    SizeRows sizeRows_;
    std::string sizeText_;
};

// The rows of one click's figures, as far as it computed them: the view's 20
// layers, or an estimate's layers and totals for the droplet size it read
// (none if it stopped before); between the writer's Begin and End.
void WriteClick(const FigureTable& figures, const std::optional<Size>& size, RowWriter& writer);

}  // namespace atmosphere::report

// What skycalc writes: the figures of the column, of the view and of each
// estimate per droplet size, taken from the model's computation of the
// matching click and written as a table, as CSV or as JSON.
#include "cli/cli.h"

#include "atmosphere/model/column.h"
#include "atmosphere/model/figures.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"
#include "platform/colors.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <optional>

namespace cli {
namespace {

using atmosphere::Estimate;
using atmosphere::Figure;
using atmosphere::FigureTable;
using atmosphere::kLayers;
using atmosphere::LayerColumn;

// A column of the output: its name and the unit of its figures.
struct Field {
    std::string_view name;
    std::string_view unit;
};

struct ColumnArray {
    std::string_view name;
    std::string_view unit;
    atmosphere::LayerArray LayerColumn::*values;
};

// The layer column's arrays, under their own names.
constexpr ColumnArray kColumnArrays[] = {
    {"li", "m", &LayerColumn::li},
    {"rhoi", "kg/m3", &LayerColumn::rhoi},
    {"pi", "Pa", &LayerColumn::pi},
    {"tempi", "K", &LayerColumn::tempi},
    {"Rchimi", "J/(kg K)", &LayerColumn::Rchimi},
    {"zetao2", "kg/kg", &LayerColumn::zetao2},
    {"zetan2", "kg/kg", &LayerColumn::zetan2},
    {"zetaco", "kg/kg", &LayerColumn::zetaco},
    {"zetaco2", "kg/kg", &LayerColumn::zetaco2},
    {"zetanox", "kg/kg", &LayerColumn::zetanox},
    {"zetah2ovap", "kg/kg", &LayerColumn::zetah2ovap},
    {"zetah2ols", "kg/kg", &LayerColumn::zetah2ols},
};

// The view of a layer: its four labels, their colour and its three bands.
constexpr Field kViewFields[] = {
    {"altitude", "1000 m"},        {"pression", "bar"},         {"temperature", "°C"},
    {"conc_nuage", "kg/kg"},       {"couleur_texte", "#RRGGBB"}, {"couleur_co", "#RRGGBB"},
    {"couleur_co2", "#RRGGBB"},    {"couleur_co_co2", "#RRGGBB"},
};

// The light estimate's condensed water of the whole column.
constexpr Field kWaterField = {"lm2", "l/m2"};

constexpr Field kSizeFields[] = {{"taille", "mm"}, {"tgoutte", "m"}};
constexpr Field kLayerField = {"couche", ""};

constexpr What kEstimates[] = {What::Light, What::Radio, What::Sound};

Estimate EstimateOf(What w)
{
    switch (w) {
    case What::Light: return Estimate::Light;
    case What::Radio: return Estimate::Radio;
    case What::Sound: return Estimate::Sound;
    case What::Column:
    case What::View: break;
    }
    return Estimate::View;
}

std::size_t IndexOf(What w) { return static_cast<std::size_t>(w); }

// The fields of what is asked for, in the order they are written.
std::vector<Field> FieldsOf(What w)
{
    std::vector<Field> fields;
    switch (w) {
    case What::Column:
        for (const ColumnArray& a : kColumnArrays)
            fields.push_back({a.name, a.unit});
        break;
    case What::View: fields.assign(std::begin(kViewFields), std::end(kViewFields)); break;
    case What::Light:
    case What::Radio:
    case What::Sound:
        for (const atmosphere::PanelInfo& panel : atmosphere::Panels(EstimateOf(w)))
            fields.push_back({panel.id, panel.unit});
        if (w == What::Light)
            fields.push_back(kWaterField);
        break;
    }
    return fields;
}

// One cell of a row: nothing, a number or a text.
struct Cell {
    enum Kind { Empty, Number, Text } kind = Empty;
    std::string text;
};

// How numbers are written: in the table as the window writes them, in CSV
// and JSON as the shortest text that reads back as the value computed.
struct Style {
    Format format;
    char sep;
};

void Put(Cell& cell, Cell::Kind kind, std::string text)
{
    cell.kind = kind;
    cell.text = std::move(text);
}

// The significant digits of a number text: no sign, point or exponent, no
// leading or trailing zeros.
std::string SignificantDigits(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
            digits += c;
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// Significant digits rounded to the window's 15, halves to even.
std::string RoundedDigits(std::string digits)
{
    const auto kept = static_cast<std::size_t>(numeric::kGeneralPrecision);
    if (digits.size() <= kept)
        return digits;
    const bool beyondHalf = digits.find_first_not_of('0', kept + 1) != std::string::npos;
    const char next = digits[kept];
    digits.resize(kept);
    if (next > '5' || (next == '5' && (beyondHalf || (digits.back() - '0') % 2 == 1))) {
        std::size_t k = kept;
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (k == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[k - 1];
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// `text` with its last significant digit, a 5, replaced by `digits`: one
// digit, or two, the second taking the place after it.
std::string ReplaceLastDigit(std::string text, std::string_view digits)
{
    const std::size_t end = std::min(text.find_first_of("eE"), text.size());
    const std::size_t last = text.find_last_of("123456789", end - 1);
    text[last] = digits[0];
    if (digits.size() == 1)
        return text;
    if (last + 1 < end) {
        text[last + 1] = digits[1];
    } else {
        std::string tail(digits.substr(1));
        if (text.substr(0, end).find('.') == std::string::npos)
            tail.insert(tail.begin(), '.');
        text.insert(end, tail);
    }
    return text;
}

bool ReadsBackAs(const std::string& text, double value)
{
    double read = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), read);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && read == value;
}

// The shortest text that reads back as exactly `value`, unless it stands on
// a tie of the window's 15 digits (16 digits ending in 5) and its rounding
// goes the other way than the value's. Then, for a double, the nearest texts
// on the value's side of the tie, one digit moved or one digit more, when
// they read back exactly; else the value written with more digits, from
// `roundTripDigits` (enough to read back exactly) up, until its text rounds
// as the value does.
template <class Value>
std::string ExactText(Value value, std::string shortest, int roundTripDigits)
{
    // Most texts do not end in a 5: nothing to look at.
    const std::size_t mantissaEnd = std::min(shortest.find_first_of("eE"), shortest.size());
    const std::size_t lastDigit = shortest.find_last_of("123456789", mantissaEnd - 1);
    if (lastDigit == std::string::npos || shortest[lastDigit] != '5')
        return shortest;
    std::string digits = SignificantDigits(shortest);
    const auto tieDigits = static_cast<std::size_t>(numeric::kGeneralPrecision) + 1;
    if (digits.size() != tieDigits)
        return shortest;
    const std::string window = SignificantDigits(numeric::FloatToStr(value, '.'));
    if (RoundedDigits(digits) == window)
        return shortest;
    if constexpr (std::is_same_v<Value, double>) {
        // Halves to even rounded the tie up when the digit before it is odd:
        // the value lies below it, else above.
        const bool below = (digits[tieDigits - 2] - '0') % 2 == 1;
        for (const std::string_view nudge : {below ? "4" : "6", below ? "49" : "51"}) {
            std::string text = ReplaceLastDigit(shortest, nudge);
            if (ReadsBackAs(text, value))
                return text;
        }
    }
    for (int precision = roundTripDigits; RoundedDigits(digits) != window && precision <= 32; ++precision) {
        shortest = numeric::FormatGeneral(value, precision, '.');
        digits = SignificantDigits(shortest);
    }
    return shortest;
}

// Digits that always read back exactly: a double's and an extended value's.
constexpr int kDoubleDigits = 17;
constexpr int kExtendedDigits = 21;

std::string StoredText(double value, const Style& style)
{
    if (style.format == Format::Table)
        return numeric::FloatToStr(value, style.sep);
    return ExactText(value, numeric::ShortestText(value), kDoubleDigits);
}

std::string FigureText(const Figure& f, const Style& style)
{
    if (style.format == Format::Table)
        return numeric::FloatToStr(f.value, style.sep);
    if (f.stored) {
        const auto stored = static_cast<double>(f.value);
        return ExactText(stored, numeric::ShortestText(stored), kDoubleDigits);
    }
    return ExactText(f.value, numeric::ShortestText(f.value), kExtendedDigits);
}

void PutFigure(Cell& cell, const std::optional<Figure>& f, const Style& style)
{
    if (f)
        Put(cell, Cell::Number, FigureText(*f, style));
}

std::string ColourText(platform::TColor colour)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const int component : {platform::GetRValue(colour), platform::GetGValue(colour), platform::GetBValue(colour)}) {
        text += kHex[component >> 4];
        text += kHex[component & 15];
    }
    return text;
}

// What one computation gave: the column, its view and, for one droplet size,
// the three estimates (those asked for).
struct Sources {
    const LayerColumn* column = nullptr;
    const FigureTable* view = nullptr;
    std::array<const FigureTable*, kWhatCount> estimates{};
};

// Writes the figures of `w` for layer i into the cells at `positions`.
void FillLayer(What w, const Sources& s, int i, const Style& style, std::vector<Cell>& cells,
               const std::vector<std::size_t>& positions)
{
    std::size_t k = 0;
    switch (w) {
    case What::Column:
        for (const ColumnArray& a : kColumnArrays)
            Put(cells[positions[k++]], Cell::Number, StoredText((s.column->*a.values)[i], style));
        return;
    case What::View: {
        const std::optional<atmosphere::ViewRow>& row = s.view->Row(i);
        if (!row)
            return;
        Put(cells[positions[0]], Cell::Number, numeric::IntToStr(row->altitude));
        Put(cells[positions[1]], Cell::Number, FigureText(row->pressure, style));
        Put(cells[positions[2]], Cell::Number, FigureText(row->temperature, style));
        Put(cells[positions[3]], Cell::Number, FigureText(row->cloud, style));
        Put(cells[positions[4]], Cell::Text, ColourText(row->labelColour));
        for (int band = 1; band <= 3; ++band) {
            if (const auto& colour = s.view->BandColour(i, band))
                Put(cells[positions[static_cast<std::size_t>(4 + band)]], Cell::Text, ColourText(*colour));
        }
        return;
    }
    case What::Light:
    case What::Radio:
    case What::Sound: {
        const FigureTable& table = *s.estimates[IndexOf(w)];
        for (int panel = 1; panel <= table.PanelCount(); ++panel)
            PutFigure(cells[positions[k++]], table.At(panel, i), style);
        return;
    }
    }
}

// Writes the totals of estimate `w` (and the light estimate's condensed
// water) into the cells at `positions`.
void FillTotal(What w, const Sources& s, const Style& style, std::vector<Cell>& cells,
               const std::vector<std::size_t>& positions)
{
    const FigureTable& table = *s.estimates[IndexOf(w)];
    std::size_t k = 0;
    for (int panel = 1; panel <= table.PanelCount(); ++panel)
        PutFigure(cells[positions[k++]], table.TotalOf(panel), style);
    if (w == What::Light)
        PutFigure(cells[positions[k]], table.Water(), style);
}

void ClearCells(std::vector<Cell>& cells)
{
    for (Cell& cell : cells) {
        cell.kind = Cell::Empty;
        cell.text.clear();
    }
}

// The computation of one estimate for one droplet size, as its button does
// it: the fault flags cleared first, the droplet size read when needed.
void ComputeEstimate(What w, const LayerColumn& column, double tgoutte, FigureTable& table)
{
    table = FigureTable(EstimateOf(w));
    numeric::ClearFpuFaults();
    atmosphere::Compute(EstimateOf(w), column, [tgoutte] { return tgoutte; }, table);
}

// Collects the output and hands it on in large pieces.
class Writer {
public:
    explicit Writer(const OutputSink& sink) : sink_(sink) { buffer_.reserve(kFlushSize + 4096); }

    void Append(std::string_view text)
    {
        buffer_ += text;
        if (buffer_.size() >= kFlushSize)
            Flush();
    }
    void Append(char c) { buffer_ += c; }
    void Flush()
    {
        if (!buffer_.empty())
            sink_(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kFlushSize = 1 << 16;
    const OutputSink& sink_;
    std::string buffer_;
};

// The rows of every format: the layers of the column and its view, then, per
// droplet size, the layers of the estimates and their totals. The columns are
// the union of the fields asked for, a name shared by two of them (the carbon
// oxides of the column and of the light estimate) written once.
class Layout {
public:
    explicit Layout(const Request& request) : request_(request)
    {
        hasEstimate_ = request.Wants(What::Light) || request.Wants(What::Radio) || request.Wants(What::Sound);
        if (hasEstimate_)
            fields_.assign(std::begin(kSizeFields), std::end(kSizeFields));
        fields_.push_back(kLayerField);
        for (int w = 0; w < kWhatCount; ++w) {
            if (!request.what[static_cast<std::size_t>(w)])
                continue;
            for (const Field& f : FieldsOf(static_cast<What>(w)))
                positions_[static_cast<std::size_t>(w)].push_back(PositionOf(f));
        }
    }

    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<std::size_t>& positions(What w) const { return positions_[IndexOf(w)]; }
    bool hasEstimate() const { return hasEstimate_; }
    bool hasLayers() const { return request_.Wants(What::Column) || request_.Wants(What::View); }
    std::size_t layerPosition() const { return hasEstimate_ ? 2 : 0; }

private:
    std::size_t PositionOf(const Field& f)
    {
        const auto found = std::find_if(fields_.begin(), fields_.end(), [&](const Field& g) { return g.name == f.name; });
        if (found != fields_.end())
            return static_cast<std::size_t>(found - fields_.begin());
        fields_.push_back(f);
        return fields_.size() - 1;
    }

    const Request& request_;
    bool hasEstimate_ = false;
    std::vector<Field> fields_;
    std::array<std::vector<std::size_t>, kWhatCount> positions_;
};

// Walks the rows: `layers(cells)` for each layer of the column and its view,
// `size(index, size)` when a droplet size begins, `sizeRow(cells, total)` for
// each of its 20 layers then its totals.
class RowWalker {
public:
    RowWalker(const Request& request, const Layout& layout, const Style& style)
        : request_(request), layout_(layout), style_(style), cells_(layout.fields().size())
    {
        numeric::ClearFpuFaults();
        atmosphere::FillColumn(column_, request.variant);
        sources_.column = &column_;
        if (request.Wants(What::View)) {
            numeric::ClearFpuFaults();
            atmosphere::ComputeView(column_, view_);
            sources_.view = &view_;
        }
    }

    template <class LayerRow>
    void Layers(LayerRow&& row)
    {
        for (int i = 1; i <= kLayers; ++i) {
            ClearCells(cells_);
            Put(cells_[layout_.layerPosition()], Cell::Number, numeric::IntToStr(i));
            for (const What w : {What::Column, What::View}) {
                if (request_.Wants(w))
                    FillLayer(w, sources_, i, style_, cells_, layout_.positions(w));
            }
            row(static_cast<const std::vector<Cell>&>(cells_));
        }
    }

    template <class SizeBegin, class SizeRow>
    void Sizes(SizeBegin&& begin, SizeRow&& row)
    {
        for (std::size_t n = 0; n < request_.sizes.size(); ++n) {
            const DropletSize& size = request_.sizes[n];
            for (const What w : kEstimates) {
                if (!request_.Wants(w))
                    continue;
                ComputeEstimate(w, column_, size.tgoutte, estimates_[IndexOf(w)]);
                sources_.estimates[IndexOf(w)] = &estimates_[IndexOf(w)];
            }
            begin(n, size);
            for (int i = 1; i <= kLayers + 1; ++i) {
                const bool total = i > kLayers;
                ClearCells(cells_);
                Put(cells_[0], Cell::Text, size.typed);
                Put(cells_[1], Cell::Number, StoredText(size.tgoutte, style_));
                Put(cells_[2], total ? Cell::Text : Cell::Number, total ? "total" : numeric::IntToStr(i));
                for (const What w : kEstimates) {
                    if (!request_.Wants(w))
                        continue;
                    if (total)
                        FillTotal(w, sources_, style_, cells_, layout_.positions(w));
                    else
                        FillLayer(w, sources_, i, style_, cells_, layout_.positions(w));
                }
                row(static_cast<const std::vector<Cell>&>(cells_), total);
            }
        }
    }

private:
    const Request& request_;
    const Layout& layout_;
    const Style& style_;
    std::vector<Cell> cells_;
    LayerColumn column_;
    FigureTable view_{Estimate::View};
    std::array<FigureTable, kWhatCount> estimates_{FigureTable(Estimate::View), FigureTable(Estimate::View),
                                                   FigureTable(Estimate::Light), FigureTable(Estimate::Radio),
                                                   FigureTable(Estimate::Sound)};
    Sources sources_;
};

// CSV (RFC 4180): one header line, records ended by CR LF, a field quoted
// when it holds a comma, a quote or a line break.
void AppendCsvField(Writer& out, const Cell& cell)
{
    if (cell.kind != Cell::Text || cell.text.find_first_of(",\"\r\n") == std::string::npos) {
        out.Append(cell.text);
        return;
    }
    out.Append('"');
    for (const char c : cell.text) {
        if (c == '"')
            out.Append('"');
        out.Append(c);
    }
    out.Append('"');
}

void AppendCsvRecord(Writer& out, const std::vector<Cell>& cells)
{
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0)
            out.Append(',');
        AppendCsvField(out, cells[k]);
    }
    out.Append("\r\n");
}

void WriteCsv(const Request& request, Writer& out)
{
    const Style style{Format::Csv, request.decimalSeparator};
    const Layout layout(request);
    std::vector<Cell> header(layout.fields().size());
    for (std::size_t k = 0; k < header.size(); ++k)
        Put(header[k], Cell::Text, std::string(layout.fields()[k].name));
    AppendCsvRecord(out, header);

    RowWalker walker(request, layout, style);
    if (layout.hasLayers())
        walker.Layers([&](const std::vector<Cell>& cells) { AppendCsvRecord(out, cells); });
    if (layout.hasEstimate())
        walker.Sizes([](std::size_t, const DropletSize&) {},
                     [&](const std::vector<Cell>& cells, bool) { AppendCsvRecord(out, cells); });
}

// JSON: a string with the escapes the grammar requires.
void AppendJsonString(Writer& out, std::string_view text)
{
    constexpr char kHex[] = "0123456789abcdef";
    out.Append('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.Append('\\');
            out.Append(c);
        } else if (u < 0x20) {
            out.Append("\\u00");
            out.Append(kHex[u >> 4]);
            out.Append(kHex[u & 15]);
        } else {
            out.Append(c);
        }
    }
    out.Append('"');
}

// An object of the cells from `first` on that hold something, under their
// field names.
void AppendJsonObject(Writer& out, const Layout& layout, const std::vector<Cell>& cells, std::size_t first)
{
    out.Append('{');
    bool any = false;
    for (std::size_t k = first; k < cells.size(); ++k) {
        const Cell& cell = cells[k];
        if (cell.kind == Cell::Empty)
            continue;
        if (any)
            out.Append(", ");
        any = true;
        AppendJsonString(out, layout.fields()[k].name);
        out.Append(": ");
        if (cell.kind == Cell::Text)
            AppendJsonString(out, cell.text);
        else
            out.Append(cell.text);
    }
    out.Append('}');
}

void WriteJson(const Request& request, Writer& out)
{
    const Style style{Format::Json, request.decimalSeparator};
    const Layout layout(request);
    RowWalker walker(request, layout, style);

    out.Append("{\n  \"variante\": ");
    out.Append(numeric::IntToStr(request.variant));
    if (layout.hasLayers()) {
        out.Append(",\n  \"couches\": [");
        const char* separator = "\n    ";
        walker.Layers([&](const std::vector<Cell>& cells) {
            out.Append(separator);
            separator = ",\n    ";
            AppendJsonObject(out, layout, cells, layout.layerPosition());
        });
        out.Append("\n  ]");
    }
    if (layout.hasEstimate()) {
        out.Append(",\n  \"tailles\": [");
        const char* layerSeparator = "";
        walker.Sizes(
            [&](std::size_t n, const DropletSize& size) {
                out.Append(n == 0 ? "\n    {\"taille\": " : ",\n    {\"taille\": ");
                AppendJsonString(out, size.typed);
                out.Append(", \"tgoutte\": ");
                out.Append(StoredText(size.tgoutte, style));
                out.Append(",\n     \"couches\": [");
                layerSeparator = "\n       ";
            },
            [&](const std::vector<Cell>& cells, bool total) {
                if (total) {
                    out.Append("\n     ],\n     \"total\": ");
                    AppendJsonObject(out, layout, cells, layout.layerPosition() + 1);
                    out.Append('}');
                    return;
                }
                out.Append(layerSeparator);
                layerSeparator = ",\n       ";
                AppendJsonObject(out, layout, cells, layout.layerPosition());
            });
        out.Append("\n  ]");
    }
    out.Append("\n}\n");
}

// The table for a terminal: one block per thing asked for (per droplet size
// for the estimates), its columns aligned, headed by their names and units.
std::size_t DisplayWidth(std::string_view text)
{
    // UTF-8: every byte but the continuation bytes starts a character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class TableBlock {
public:
    explicit TableBlock(std::string title) : title_(std::move(title)) {}

    void AddRow(std::vector<std::string> row)
    {
        if (widths_.size() < row.size())
            widths_.resize(row.size(), 0);
        for (std::size_t k = 0; k < row.size(); ++k)
            widths_[k] = std::max(widths_[k], DisplayWidth(row[k]));
        rows_.push_back(std::move(row));
    }

    void Write(Writer& out, bool first) const
    {
        if (!first)
            out.Append('\n');
        out.Append(title_);
        out.Append('\n');
        for (const std::vector<std::string>& row : rows_) {
            std::string line;
            for (std::size_t k = 0; k < row.size(); ++k) {
                if (k > 0)
                    line += "  ";
                line.append(widths_[k] - DisplayWidth(row[k]), ' ');
                line += row[k];
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            line += '\n';
            out.Append(line);
        }
    }

private:
    std::string title_;
    std::vector<std::size_t> widths_;
    std::vector<std::vector<std::string>> rows_;
};

std::string_view TitleOf(What w)
{
    switch (w) {
    case What::Column: return "Couches de la colonne";
    case What::View: return "Vue de l'atmosphère";
    case What::Light: return "Ondes lumineuses";
    case What::Radio: return "Ondes électro-magnétiques";
    case What::Sound: return "Ondes sonores";
    }
    return {};
}

// The header lines of a block of `w`: names, then units in brackets.
void AddHeader(TableBlock& block, What w)
{
    std::vector<std::string> names{"couche"};
    std::vector<std::string> units{""};
    for (const Field& f : FieldsOf(w)) {
        names.emplace_back(f.name);
        units.push_back(f.unit.empty() ? std::string() : "(" + std::string(f.unit) + ")");
    }
    block.AddRow(std::move(names));
    block.AddRow(std::move(units));
}

// The cells of `w` in a row of the union, in the order of its fields.
std::vector<std::string> TableRow(const std::vector<Cell>& cells, std::size_t layerPosition,
                                  const std::vector<std::size_t>& positions)
{
    std::vector<std::string> row{cells[layerPosition].text};
    for (const std::size_t p : positions)
        row.push_back(cells[p].text);
    return row;
}

void WriteTable(const Request& request, Writer& out)
{
    const Style style{Format::Table, request.decimalSeparator};
    const Layout layout(request);
    RowWalker walker(request, layout, style);
    const std::string variant = " (variante " + numeric::IntToStr(request.variant) + ")";
    bool first = true;

    if (layout.hasLayers()) {
        std::vector<std::pair<What, TableBlock>> blocks;
        for (const What w : {What::Column, What::View}) {
            if (!request.Wants(w))
                continue;
            blocks.emplace_back(w, TableBlock(std::string(TitleOf(w)) + variant));
            AddHeader(blocks.back().second, w);
        }
        walker.Layers([&](const std::vector<Cell>& cells) {
            for (auto& [w, block] : blocks)
                block.AddRow(TableRow(cells, layout.layerPosition(), layout.positions(w)));
        });
        for (const auto& [w, block] : blocks) {
            block.Write(out, first);
            first = false;
        }
    }
    if (!layout.hasEstimate())
        return;

    std::vector<std::pair<What, TableBlock>> blocks;
    const auto flush = [&] {
        for (const auto& [w, block] : blocks) {
            block.Write(out, first);
            first = false;
        }
        blocks.clear();
    };
    walker.Sizes(
        [&](std::size_t, const DropletSize& size) {
            flush();
            const std::string about = variant + ", taille goutte " + size.typed + " mm, tgoutte " +
                                      numeric::FloatToStr(size.tgoutte, style.sep) + " m";
            for (const What w : kEstimates) {
                if (!request.Wants(w))
                    continue;
                blocks.emplace_back(w, TableBlock(std::string(TitleOf(w)) + about));
                AddHeader(blocks.back().second, w);
            }
        },
        [&](const std::vector<Cell>& cells, bool) {
            for (auto& [w, block] : blocks)
                block.AddRow(TableRow(cells, layout.layerPosition(), layout.positions(w)));
        });
    flush();
}

}  // namespace

void Run(const Request& request, const OutputSink& sink)
{
    Writer out(sink);
    switch (request.format) {
    case Format::Table: WriteTable(request, out); break;
    case Format::Csv: WriteCsv(request, out); break;
    case Format::Json: WriteJson(request, out); break;
    }
    out.Flush();
}

}  // namespace cli

/*
 * Turns the bytes of a CSV profile into a checked Profile, or throws a ProfileError that tells
 * where the text went wrong. The bytes are first checked as text, the header line then gives the
 * field separator and the decimal mark, ReadRecords cuts the text into records, the header maps
 * columns to inputs, and each later record fills one layer before CheckProfile judges the whole.
 * On the way Reader keeps the line and the written text of the values, which errors and warnings
 * quote afterwards. Warnings therefore make sense only once the reading has succeeded.
 */
#include "atmosphere/report/profile_read.h"

#include "atmosphere/catalogue/catalogue.h"
#include "atmosphere/model/profile_check.h"
#include "atmosphere/report/file_text.h"
#include "atmosphere/report/rfc4180.h"
#include "numeric/double_text.h"
#include "numeric/numtext.h"
#include "numeric/trimmed.h"
#include "os/file_bytes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace atmosphere::report {
namespace {

constexpr std::string_view kLayerKey = kLayerField.key;

using Kind = ProfileProblem::Kind;

std::string Quoted(std::string_view text) { return ProfileQuoted(text); }

// The faults and warnings of one file, each at its place in the file.
class Messages {
public:
    Messages(std::string_view fileName, char decimalSeparator) : file_(fileName), separator_(decimalSeparator) {}

    // A zero line, an empty field or a zero layer means that none is given: a fault of the whole
    // file, such as Kind::Empty, is raised with the defaults alone.
    ProfilePlace At(int line = 0, std::string_view field = {}, int layer = 0) const
    {
        return {file_, line, std::string(field), layer};
    }
    ProfileProblem Problem(Kind kind, int line = 0, std::string_view field = {}, int layer = 0) const
    {
        ProfileProblem problem;
        problem.kind = kind;
        problem.place = At(line, field, layer);
        return problem;
    }
    ProfileError Error(ProfileProblem problem) const { return ProfileError(std::move(problem), separator_); }
    ProfileError Error(Kind kind, int line = 0, std::string_view field = {}, int layer = 0) const
    {
        return Error(Problem(kind, line, field, layer));
    }
    // A problem quoting `text`.
    ProfileError Error(Kind kind, std::string_view text, int line, std::string_view field = {}) const
    {
        ProfileProblem problem = Problem(kind, line, field);
        problem.text = std::string(text);
        return Error(std::move(problem));
    }

private:
    std::string file_;
    char separator_;
};

}  // namespace

// Scans to the first line feed outside quotes. Each double quote flips `quoted`, so a doubled one
// flips it twice and leaves it as it was, and a separator between quotes is passed over: "a,b";li
// gives ";" and not ",".
char ProfileFieldSeparator(std::string_view text)
{
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == ',' || c == ';'))
            return c;
        else if (!quoted && c == '\n')
            break;
    }
    return ',';
}

namespace {

using numeric::Trimmed;

// Reads one file, once: Read appends to columns_ and marks the layers in lineOf_ without resetting
// either, so a second call on the same Reader would not start afresh.
class Reader {
public:
    Reader(std::string_view bytes, std::string_view fileName, char decimalSeparator)
        : bytes_(bytes), messages_(fileName, decimalSeparator), separator_(decimalSeparator)
    {
        // One slot per input in every layer, so that Layer and TextOf can index by column without
        // growing the vectors.
        texts_.fill(std::vector<std::string_view>(ProfileInputs().size()));
    }

    Profile Read()
    {
        std::string_view text = CheckedText();
        fieldSeparator_ = ProfileFieldSeparator(text);
        // After a header couche;li a half is written 0,5; after couche,li it is 0.5, since 0,5
        // would there be two fields.
        decimalMark_ = fieldSeparator_ == ';' ? ',' : '.';
        auto records = ReadRecords(text, fieldSeparator_);
        if (const auto* fault = std::get_if<RecordFault>(&records))
            throw messages_.Error(Kind::BadRecord, fault->what, fault->line);
        // Kept: the texts of the fields, which the warnings quote, are theirs.
        records_ = std::move(std::get<std::vector<ReadRecord>>(records));
        const std::vector<ReadRecord>& lines = records_;
        if (lines.empty())
            throw messages_.Error(Kind::Empty);
        Header(lines.front());
        for (std::size_t k = 1; k < lines.size(); ++k)
            Layer(lines[k]);
        // LayerOf has refused repeats and numbers outside 1 to kLayers, so a zero left here is a
        // layer that no line gave. The lowest one is named.
        for (int i = 1; i <= kLayers; ++i) {
            if (lineOf_[Index(i)] == 0)
                throw messages_.Error(Kind::LayerMissing, 0, {}, i);
        }
        // Looked at only when every layer is there, so a file cut short is told its missing layer
        // rather than a missing pressure.
        if (referenceLine_ == 0)
            throw messages_.Error(Kind::NoReference);
        if (const std::optional<ProfileFault> fault = CheckProfile(profile_))
            throw Explained(*fault);
        return profile_;
    }

    // A warning for each value of the profile read outside its plausible range.
    ProfileWarnings Warnings() const
    {
        ProfileWarnings warnings;
        for (const Implausible& value : ImplausibleValues(profile_)) {
            // The height of the top is a sum over the layers, so no single line can be named: the
            // place holds the file alone, and the figure shown is the computed one.
            if (value.OfColumnTop()) {
                warnings.push_back(ProfilePlaceText(messages_.At()) + "champ " + Quoted(value.field) +
                                   " : les couches montent à " + Number(value.compared) +
                                   " m (somme des épaisseurs), " + Outside(*value.range) + " ; valeurs acceptées");
                continue;
            }
            const std::string quoted = Quoted(TextOf(value.field, value.layer));
            // For the ground, the message quotes the text as written and adds the pressure it
            // leads to in layer 1, which is the figure compared with the range.
            const std::string what = value.OfGround()
                                         ? quoted + " met le sol (couche 1) à " + Number(value.compared) + " Pa, "
                                         : quoted + " est ";
            warnings.push_back(ProfilePlaceText(messages_.At(LineOfValue(value), value.field)) + what +
                               Outside(*value.range) + " ; valeur acceptée");
        }
        return warnings;
    }

private:
    // Layers count from 1 and these arrays from 0, so layer 1 is at 0. A layer of 0 would wrap
    // round to a huge index, hence the range test in Explained. The arrays of the profile itself
    // are indexed by the layer as it is.
    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer - 1); }

    // The text of the file, once it is known to be text.
    std::string_view CheckedText() const
    {
        std::string_view text;
        const TextFault fault = CheckFileText(bytes_, kMaxProfileBytes, text);
        switch (fault.kind) {
        case TextFault::None: break;
        case TextFault::TooLarge: throw messages_.Error(Kind::TooLarge);
        case TextFault::NulByte: throw messages_.Error(Kind::NulByte, fault.line);
        case TextFault::NotUtf8: throw messages_.Error(Kind::NotUtf8, fault.line);
        }
        return text;
    }

    void Header(const ReadRecord& header)
    {
        headerLine_ = header.line;
        const auto inputs = ProfileInputs();
        // Counted before the loop, which throws at the first empty name while the message carries
        // the number of them all: couche,,li, gives first 2, count 2 and total 4.
        const auto empty = static_cast<std::size_t>(std::count_if(
            header.fields.begin(), header.fields.end(), [](std::string_view f) { return Trimmed(f).empty(); }));
        for (std::size_t k = 0; k < header.fields.size(); ++k) {
            const std::string_view name = Trimmed(header.fields[k]);
            // Tested before the name is looked up: a header separated by tabs, with no "," or ";"
            // in it, arrives as one long field and would otherwise be reported as an unknown one.
            if (name.find('\t') != std::string_view::npos)
                throw messages_.Error(Kind::TabSeparated, header.line);
            if (name.empty()) {
                ProfileProblem problem = messages_.Problem(Kind::EmptyHeaderFields, header.line);
                problem.first = static_cast<int>(k + 1);
                problem.count = static_cast<int>(empty);
                problem.total = static_cast<int>(header.fields.size());
                throw messages_.Error(std::move(problem));
            }
            Column column = Column::Ignored;
            if (name == kLayerKey) {
                column = Column::Layer;
            } else if (name == kReferencePressureName) {
                column = Column::Pressure;
            } else if (name != kVariantKey && name != kProfileKey) {
                const auto found = std::find_if(inputs.begin(), inputs.end(),
                                                [&](const ProfileInput& input) { return input.name == name; });
                if (found == inputs.end())
                    throw messages_.Error(Kind::UnknownField, header.line, name);
                // An input's column is its index in ProfileInputs(), zero or more, which keeps it
                // apart from the negative special values. Layer casts it back to find the input.
                column = static_cast<Column>(found - inputs.begin());
            }
            // Trimmed names are compared, those of ignored columns included, so these may not come
            // twice either.
            for (std::size_t j = 0; j < k; ++j) {
                if (Trimmed(header.fields[j]) == name)
                    throw messages_.Error(Kind::FieldTwice, header.line, name);
            }
            columns_.push_back(column);
        }
        const auto has = [&](Column c) { return std::find(columns_.begin(), columns_.end(), c) != columns_.end(); };
        // Only the first of the list is reported: the layer, then the inputs in the order of
        // ProfileInputs(), then the pressure.
        std::vector<std::string_view> missing;
        if (!has(Column::Layer))
            missing.push_back(kLayerKey);
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            if (!has(static_cast<Column>(k)))
                missing.push_back(inputs[k].name);
        }
        if (!has(Column::Pressure))
            missing.push_back(kReferencePressureName);
        if (!missing.empty())
            throw messages_.Error(Kind::FieldMissing, missing.front(), header.line);
    }

    void Layer(const ReadRecord& record)
    {
        // Must come first: LayerOf and the loop below index the fields of the record by column,
        // which stays in range only when the two counts agree.
        if (record.fields.size() != columns_.size()) {
            ProfileProblem problem = messages_.Problem(Kind::FieldCount, record.line);
            problem.count = static_cast<int>(record.fields.size());
            problem.total = static_cast<int>(columns_.size());
            problem.first = headerLine_;
            throw messages_.Error(std::move(problem));
        }
        const int layer = LayerOf(record);
        // Set after LayerOf has looked for an earlier line of the same layer; the other way round,
        // every layer would seem to be given twice.
        lineOf_[Index(layer)] = record.line;
        const auto inputs = ProfileInputs();
        for (std::size_t k = 0; k < columns_.size(); ++k) {
            const std::string_view text = Trimmed(record.fields[k]);
            const Column column = columns_[k];
            if (column == Column::Layer || column == Column::Ignored)
                continue;
            if (column == Column::Pressure) {
                if (text.empty())
                    continue;
                // Lines count from 1, so 0 means no reference yet. In the problem, `count` carries
                // the layer of the first reference and `first` its line.
                if (referenceLine_ != 0) {
                    ProfileProblem problem =
                        messages_.Problem(Kind::ReferenceTwice, record.line, kReferencePressureName, layer);
                    problem.count = profile_.referenceLayer;
                    problem.first = referenceLine_;
                    throw messages_.Error(std::move(problem));
                }
                profile_.referenceLayer = layer;
                profile_.referencePressure = ParsedNumber(record.line, layer, kReferencePressureName, text);
                referenceLine_ = record.line;
                pressureText_ = text;
                continue;
            }
            const ProfileInput& input = inputs[static_cast<std::size_t>(column)];
            (profile_.*input.array)[layer] = ParsedNumber(record.line, layer, input.name, text);
            texts_[Index(layer)][static_cast<std::size_t>(column)] = text;
        }
    }

    int LayerOf(const ReadRecord& record) const
    {
        const std::size_t at =
            static_cast<std::size_t>(std::find(columns_.begin(), columns_.end(), Column::Layer) - columns_.begin());
        const std::string_view text = Trimmed(record.fields[at]);
        int layer = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), layer);
        // from_chars alone would accept -3, or take the 3 of 3.5, so the text must be digits and
        // be used up to its end. Thus 07 is layer 7, while 0 and a number too large for an int are
        // refused.
        const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digitsOnly || error != std::errc() || end != text.data() + text.size() || layer < 1 || layer > kLayers)
            throw messages_.Error(Kind::NotALayer, text, record.line, kLayerKey);
        if (const int earlier = lineOf_[Index(layer)]; earlier != 0) {
            ProfileProblem problem = messages_.Problem(Kind::LayerTwice, record.line, kLayerKey, layer);
            problem.first = earlier;
            throw messages_.Error(std::move(problem));
        }
        return layer;
    }

    // A number as a double, correctly rounded, read with the file's decimal mark.
    double ParsedNumber(int line, int layer, std::string_view field, std::string_view text) const
    {
        if (text.empty())
            throw messages_.Error(Kind::NoValue, line, field, layer);
        const numeric::DecimalNumber number = numeric::ReadDecimalNumber(text, decimalMark_);
        switch (number.kind) {
        case numeric::DecimalNumber::Value: break;
        case numeric::DecimalNumber::NotANumber: {
            ProfileProblem problem = messages_.Problem(Kind::NotANumber, line, field, layer);
            problem.text = std::string(text);
            problem.decimalMark = decimalMark_;
            throw messages_.Error(std::move(problem));
        }
        case numeric::DecimalNumber::OutOfRange: {
            ProfileProblem problem = messages_.Problem(Kind::BeyondDouble, line, field, layer);
            problem.text = std::string(text);
            throw messages_.Error(std::move(problem));
        }
        }
        return number.value;
    }

    // A number a message computed, with the decimal separator in force.
    std::string Number(numeric::Extended value) const { return numeric::FloatToStr(value, separator_); }

    // The text a layer's input, or the reference pressure, has in the file.
    std::string_view TextOf(std::string_view field, int layer) const
    {
        const auto inputs = ProfileInputs();
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            if (inputs[k].name == field)
                return texts_[Index(layer)][k];
        }
        // No input has this name, so the field is taken for the reference pressure, whose text is
        // kept apart because only one layer has it.
        return pressureText_;
    }
    int LineOfValue(const Implausible& value) const { return lineOf_[Index(value.layer)]; }

    // "hors de la plage plausible 150 … 350 K (une température en K, pas en °C)"
    std::string Outside(const PlausibleRange& range) const { return OutsideText(range, separator_); }

    // What the check of the profile found, at its place in the file: the
    // line of its layer, and the texts of the file it quotes.
    ProfileError Explained(const ProfileFault& fault) const
    {
        // A fault that names no layer of the column borrows the line of layer 1, which keeps the
        // index within the array.
        const int line = lineOf_[Index(fault.layer >= 1 && fault.layer <= kLayers ? fault.layer : 1)];
        ProfileProblem problem = messages_.Problem(Kind::Check);
        switch (fault.kind) {
        case ProfileFault::Kind::OutOfRange:
            problem.place = messages_.At(line, fault.field, fault.layer);
            problem.text = std::string(TextOf(fault.field, fault.layer));
            break;
        case ProfileFault::Kind::NoReferenceLayer: break;  // a file always names one of its layers
        default: problem.place = messages_.At(line, {}, fault.layer); break;
        }
        for (const Implausible& culprit : fault.culprits)
            problem.culpritTexts.emplace_back(TextOf(culprit.field, culprit.layer));
        // A place is given for a lone culprit only; when there are several, the problem carries
        // just their texts, in the order of the culprits.
        if (fault.culprits.size() == 1) {
            const Implausible& culprit = fault.culprits.front();
            problem.culpritPlace = messages_.At(LineOfValue(culprit), culprit.field, culprit.layer);
        }
        problem.check = fault;
        // Copied, because the error outlives the Reader that throws it.
        problem.profile = profile_;
        return messages_.Error(std::move(problem));
    }

    // What a column of the file holds: an input (its index in
    // ProfileInputs()), the layer, the reference pressure, or nothing read.
    enum class Column : int { Layer = -1, Pressure = -2, Ignored = -3 };

    std::string_view bytes_;
    Messages messages_;
    const char separator_;  // of the numbers the messages compute
    char fieldSeparator_ = ',';
    // How the file writes its numbers. It may differ from separator_, since the file follows its
    // header and the messages follow the caller.
    char decimalMark_ = '.';
    int headerLine_ = 0;
    std::vector<Column> columns_;
    Profile profile_;
    std::array<int, kLayers> lineOf_{};  // the line of each layer, 0 until read
    // Owns the strings that texts_ and pressureText_ view: changing it once the layers are read
    // would leave those views dangling.
    std::vector<ReadRecord> records_;
    std::array<std::vector<std::string_view>, kLayers> texts_;  // each input as written, per layer
    int referenceLine_ = 0;
    std::string_view pressureText_;
};

}  // namespace

// When the reading throws, `warnings` stays as it was; otherwise its old contents are replaced, by
// an empty list if nothing is implausible.
Profile ReadProfile(std::string_view bytes, std::string_view fileName, char decimalSeparator, ProfileWarnings* warnings)
{
    Reader reader(bytes, fileName, decimalSeparator);
    Profile profile = reader.Read();
    if (warnings)
        *warnings = reader.Warnings();
    return profile;
}

Profile ReadProfileFile(const std::string& path, char decimalSeparator, ProfileWarnings* warnings)
{
    const Messages messages(path, decimalSeparator);
    const os::FileBytes file = os::ReadFileBytes(path, kMaxProfileBytes);
    switch (file.fault) {
    case os::FileBytes::None: break;
    case os::FileBytes::CannotOpen: throw messages.Error(Kind::CannotOpen, file.reason, 0);
    case os::FileBytes::CannotRead: throw messages.Error(Kind::CannotRead, file.reason, 0);
    }
    return ReadProfile(file.bytes, path, decimalSeparator, warnings);
}

}  // namespace atmosphere::report

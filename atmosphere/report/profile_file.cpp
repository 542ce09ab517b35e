/*
 * Turns the CSV text of a profile, a header and one line per layer, into a Profile, or throws a
 * ProfileError whose French message names the place and the reason. ReadProfileFile loads the
 * bytes and hands them to ReadProfile, which runs one Reader. Its Read() settles the encoding, the
 * field separator and the decimal mark, maps the header to columns, fills the layers and has the
 * whole checked. Warnings() then works from what Read() left in the object, so it comes second.
 * The Reader keeps views of the text for its messages, so the text must outlive it. ProfileCsv
 * goes the other way, from a Profile to CSV.
 */
#include "atmosphere/report/profile_file.h"

#include "atmosphere/model/profile_check.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/layout.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/report/rows.h"
#include "atmosphere/report/values.h"
#include "numeric/double_text.h"
#include "numeric/numtext.h"
#include "platform/system_reason.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace atmosphere::report {
namespace {

constexpr std::string_view kLayerKey = "couche";

// A text between French quotes, as a message shows it: control characters as
// "?", at most `shown` characters (UTF-8 is valid by then, but for a file's
// name, whose bytes are shown as they are).
std::string Quoted(std::string_view text, int most = 40)
{
    // Counts characters by their first bytes and cuts just before the one that exceeds `most`, so
    // a multi-byte character is never split. With `most` at 3, "abcd" gives "« abc… »": d is the
    // fourth, and "…" takes its place.
    std::string shown;
    int characters = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        // Bytes of the form 10xxxxxx continue a character: they are copied but not counted.
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && ++characters > most) {
            shown += "…";
            break;
        }
        shown += (c < 0x20 || c == 0x7F) ? '?' : text[k];
    }
    return "« " + shown + " »";
}

// The messages of one file, all of the same form:
//   Profil « brouillard.csv », ligne 4, champ « tempi » : « abc » n'est pas un nombre
class Messages {
public:
    // The limit of 255 replaces the default 40, which would cut many ordinary file names.
    explicit Messages(std::string_view fileName) : prefix_("Profil " + Quoted(ProfileSource::BaseName(fileName), 255))
    {
    }

    // Like the other builders of this class, returns the error and leaves the throw to the caller:
    // Warnings() uses the same texts through Message() without throwing anything.
    ProfileError File(const std::string& what) const { return ProfileError(prefix_ + " : " + what); }
    ProfileError Line(int line, const std::string& what) const
    {
        return ProfileError(prefix_ + ", ligne " + std::to_string(line) + " : " + what);
    }
    ProfileError Field(int line, std::string_view field, const std::string& what) const
    {
        return ProfileError(prefix_ + ", ligne " + std::to_string(line) + ", champ " + Quoted(field) + " : " + what);
    }
    // Gives the line and the layer, since the layers may come in any order in the file and one
    // number does not tell the other.
    ProfileError Layer(int line, int layer, const std::string& what) const
    {
        return ProfileError(prefix_ + ", ligne " + std::to_string(line) + " (couche " + std::to_string(layer) +
                            ") : " + what);
    }

private:
    std::string prefix_;
};

// The line (1 for the first) of the byte at `offset`.
int LineOf(std::string_view text, std::size_t offset)
{
    int line = 1;
    for (std::size_t k = 0; k < offset; ++k)
        line += text[k] == '\n';
    return line;
}

// The offset of the first byte that is not part of well-formed UTF-8 (no
// overlong form, no surrogate, nothing above U+10FFFF), or npos.
std::size_t FirstNonUtf8(std::string_view text)
{
    // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    std::size_t k = 0;
    while (k < text.size()) {
        const unsigned c = byte(k);
        if (c < 0x80) {
            ++k;
            continue;
        }
        int continuation = 0;
        unsigned low = 0x80, high = 0xBF;  // the bounds of the second byte
        // 0xC0 and 0xC1 are left out: they could only begin overlong forms of ASCII characters.
        if (c >= 0xC2 && c <= 0xDF) {
            continuation = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            continuation = 2;
            // After 0xE0, a second byte under 0xA0 would encode something below U+0800, which two
            // bytes already hold.
            low = c == 0xE0 ? 0xA0 : 0x80;
            // After 0xED, second bytes from 0xA0 up would give the surrogates, U+D800 to U+DFFF.
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            continuation = 3;
            // After 0xF0, a second byte under 0x90 would encode something below U+10000, an
            // overlong form.
            low = c == 0xF0 ? 0x90 : 0x80;
            // F4 8F BF BF is U+10FFFF, the last code point; a greater second byte would pass it.
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            // A continuation byte with no first byte before it, or a byte that begins no valid
            // sequence.
            return k;
        }
        // The narrowed bounds hold for the second byte alone; the later ones take the full 0x80 to
        // 0xBF. A sequence that is broken, or cut by the end of the text, is reported at its first
        // byte, so that LineOf() gives the line where the character begins.
        for (int n = 1; n <= continuation; ++n) {
            if (k + static_cast<std::size_t>(n) >= text.size())
                return k;
            const unsigned next = byte(k + static_cast<std::size_t>(n));
            if (n == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))
                return k;
        }
        k += static_cast<std::size_t>(continuation) + 1;
    }
    return std::string_view::npos;
}

// The field separator the header line uses: its first "," or ";" outside
// quotes; "," when it has neither.
char FieldSeparatorOf(std::string_view text)
{
    // A doubled quote inside a quoted field flips this twice and so changes nothing. In "a;b",li
    // with its quotes, the ";" is skipped and the "," is returned. A line end inside quotes does
    // not end the header either.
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

// Strips spaces and tabs at both ends, and leaves an empty view when there is nothing else. The
// result points into the same characters as `text`, so it can be kept just as long as they are.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal number: an optional sign, digits with at most one decimal mark
// and at least one digit, an optional exponent (e or E, an optional sign,
// digits). Nothing else: no blank inside, no NaN, infinity or hexadecimal.
bool IsDecimalNumber(std::string_view text, char mark)
{
    // The position that all the steps below move forward; `digits` advances it over a run of
    // digits and returns the length of the run, which may be 0.
    std::size_t k = 0;
    const auto digits = [&] {
        const std::size_t start = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9')
            ++k;
        return k - start;
    };
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        ++k;
    // Digits on both sides of the mark are added up, so "5." and ".5" pass with the mark "." while
    // "." alone does not.
    std::size_t mantissa = digits();
    if (k < text.size() && text[k] == mark) {
        ++k;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (digits() == 0)
            return false;
    }
    // Whatever remains makes the text no number: "1.2.3" stops at the second mark, "1 5" at the
    // blank.
    return k == text.size();
}

// Reads one file per object: columns_, lineOf_ and referenceLine_ are filled by Read() and not
// reset, so a second Read() on the same object would clash with the first. Warnings() is meant for
// after a Read() that returned.
class Reader {
public:
    Reader(std::string_view bytes, std::string_view fileName, char decimalSeparator)
        : bytes_(bytes), messages_(fileName), separator_(decimalSeparator)
    {
        // Gives each layer one slot per input, so that Layer() can store a text by its column
        // index, whatever the order of the columns in the file.
        texts_.fill(std::vector<std::string_view>(ProfileInputs().size()));
    }

    // The order matters: the separator decides the decimal mark and the split into records, the
    // header decides what each field of a layer means, and CheckProfile() gets the profile once
    // each layer and the reference pressure are known to be there.
    Profile Read()
    {
        std::string_view text = CheckedText();
        fieldSeparator_ = FieldSeparatorOf(text);
        // A file with ";" between fields writes 1,5 and a file with "," writes 1.5. This is the
        // mark of the file's numbers; the one for numbers in messages is separator_, chosen by the
        // caller.
        decimalMark_ = fieldSeparator_ == ';' ? ',' : '.';
        auto records = ReadRecords(text, fieldSeparator_);
        if (const auto* fault = std::get_if<RecordFault>(&records))
            throw messages_.Line(fault->line, fault->what);
        // Kept: the texts of the fields, which the warnings quote, are theirs.
        records_ = std::move(std::get<std::vector<ReadRecord>>(records));
        const std::vector<ReadRecord>& lines = records_;
        if (lines.empty())
            throw messages_.File("le fichier est vide ; une ligne d'en-tête, puis une ligne par couche de 1 à 20, "
                                 "sont attendues");
        Header(lines.front());
        for (std::size_t k = 1; k < lines.size(); ++k)
            Layer(lines[k]);
        // LayerOf() has refused duplicates and numbers outside 1 to 20, so no 0 left in lineOf_
        // means that each layer was given exactly once. The first missing layer is the one named.
        for (int i = 1; i <= kLayers; ++i) {
            if (lineOf_[Index(i)] == 0)
                throw messages_.File("la couche " + std::to_string(i) +
                                     " manque ; une ligne par couche, de 1 à 20, est attendue");
        }
        if (referenceLine_ == 0)
            throw messages_.File("aucune couche ne donne la pression de référence (champ « pression ») ; une "
                                 "couche, et une seule, la donne");
        if (const std::optional<ProfileFault> fault = CheckProfile(profile_))
            throw Explained(*fault);
        // A copy is returned and profile_ stays, because Warnings() reads it afterwards.
        return profile_;
    }

    // A warning for each value of the profile read outside its plausible range.
    ProfileWarnings Warnings() const
    {
        ProfileWarnings warnings;
        for (const Implausible& value : ImplausibleValues(profile_)) {
            // The top of the column is a sum of thicknesses, so there is no single line or text to
            // point to and the message is about the whole file.
            if (value.OfColumnTop()) {
                warnings.push_back(messages_
                                       .File("champ " + Quoted(value.field) + " : les couches montent à " +
                                             Number(value.compared) + " m (somme des épaisseurs), " +
                                             Outside(*value.range) + " ; valeurs acceptées")
                                       .Message());
                continue;
            }
            const std::string quoted = Quoted(TextOf(value.field, value.layer));
            // For the ground the value compared is not the text in the file, so the message shows
            // both; otherwise the text is itself the implausible value.
            const std::string what =
                value.OfGround() ? quoted + " met le sol (couche 1) à " + Number(value.compared) + " Pa, "
                                 : quoted + " est ";
            warnings.push_back(
                messages_.Field(LineOfValue(value), value.field, what + Outside(*value.range) + " ; valeur acceptée")
                    .Message());
        }
        return warnings;
    }

private:
    // For lineOf_ and texts_, which count from 0. The arrays of Profile are indexed with the layer
    // number itself, without this shift. `layer` must be at least 1: 0 would wrap to a huge index.
    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer - 1); }

    // The text of the file, once it is known to be text.
    std::string_view CheckedText() const
    {
        // ReadProfileFile reads at most one byte more than the limit, which is enough to end here.
        if (bytes_.size() > kMaxProfileBytes)
            throw messages_.File("le fichier dépasse 1 Mo ; un profil en fait quelques kilo-octets");
        std::string_view text = bytes_;
        // Without this, a byte order mark would stick to the first name of the header and "couche"
        // would not be recognised. It holds no line end, so the line numbers stay right.
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        // A zero byte is valid UTF-8, so the check after this one would let it through.
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
            throw messages_.Line(LineOf(text, nul), "octet nul ; ce n'est pas un fichier texte");
        if (const std::size_t bad = FirstNonUtf8(text); bad != std::string_view::npos)
            throw messages_.Line(LineOf(text, bad), "le texte n'est pas en UTF-8");
        return text;
    }

    // Fills columns_ with one entry per field of the header, in the file's order, so columns may
    // come in any order. Throws at the first empty, unknown or repeated name, then for a name that
    // is missing.
    void Header(const ReadRecord& header)
    {
        headerLine_ = header.line;
        const auto inputs = ProfileInputs();
        // Counted before the loop, because the loop stops at the first empty field and its message
        // also gives how many there are.
        const auto empty = static_cast<std::size_t>(std::count_if(
            header.fields.begin(), header.fields.end(), [](std::string_view f) { return Trimmed(f).empty(); }));
        for (std::size_t k = 0; k < header.fields.size(); ++k) {
            const std::string_view name = Trimmed(header.fields[k]);
            // Trimmed() has removed the tabs at the ends, so one that remains lies between words,
            // as in a header "couche⇥li⇥tempi" that holds no other separator and was read as one
            // field. Tested before the lookup, which would merely call it an unknown field.
            if (name.find('\t') != std::string_view::npos)
                throw messages_.Line(header.line, "l'en-tête semble séparé par des tabulations ; les champs d'un "
                                                  "profil sont séparés par « , » (les nombres avec un point "
                                                  "décimal) ou par « ; » (les nombres avec une virgule décimale)");
            if (name.empty())
                throw messages_.Line(header.line, EmptyFields(k + 1, empty, header.fields.size()));
            // Stays so for the variant and profile keys: their columns are accepted, and their
            // values skipped in each layer.
            Column column = Column::Ignored;
            if (name == kLayerKey) {
                column = Column::Layer;
            } else if (name == kReferencePressureName) {
                column = Column::Pressure;
            } else if (name != kVariantKey && name != kProfileKey) {
                const auto found = std::find_if(inputs.begin(), inputs.end(),
                                                [&](const ProfileInput& input) { return input.name == name; });
                if (found == inputs.end())
                    throw messages_.Field(header.line, name,
                                          "champ inconnu ; les champs d'un profil sont couche, li, tempi, zetao2, "
                                          "zetaco, zetaco2, zetanox, saturation et pression");
                // The index in ProfileInputs() is itself the value of the enum; the special
                // columns are negative and cannot collide with it.
                column = static_cast<Column>(found - inputs.begin());
            }
            // Compares the trimmed names, so "li" and " li" are the same field, and a repeated
            // column is refused even if its values are skipped.
            for (std::size_t j = 0; j < k; ++j) {
                if (Trimmed(header.fields[j]) == name)
                    throw messages_.Field(header.line, name, "champ donné deux fois dans l'en-tête");
            }
            columns_.push_back(column);
        }
        const auto has = [&](Column c) { return std::find(columns_.begin(), columns_.end(), c) != columns_.end(); };
        std::vector<std::string_view> missing;
        if (!has(Column::Layer))
            missing.push_back(kLayerKey);
        // Tested in the order of ProfileInputs(), after the layer and before the pressure; the
        // message names the first missing field.
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            if (!has(static_cast<Column>(k)))
                missing.push_back(inputs[k].name);
        }
        if (!has(Column::Pressure))
            missing.push_back(kReferencePressureName);
        if (!missing.empty())
            throw messages_.Line(header.line, "le champ " + Quoted(missing.front()) + " manque dans l'en-tête");
    }

    void Layer(const ReadRecord& record)
    {
        // The counts must agree, since columns_[k] says what field k is and LayerOf() takes a
        // field by its position. An unquoted 1,5 in a file separated by "," makes two fields and
        // is caught here.
        if (record.fields.size() != columns_.size())
            throw messages_.Line(record.line, std::to_string(record.fields.size()) + " champs au lieu des " +
                                                  std::to_string(columns_.size()) + " de l'en-tête (ligne " +
                                                  std::to_string(headerLine_) + ")");
        // Read ahead of the other fields, as the layer's column may stand anywhere in the line and
        // the values need to know where they go.
        const int layer = LayerOf(record);
        lineOf_[Index(layer)] = record.line;
        const auto inputs = ProfileInputs();
        for (std::size_t k = 0; k < columns_.size(); ++k) {
            const std::string_view text = Trimmed(record.fields[k]);
            const Column column = columns_[k];
            if (column == Column::Layer || column == Column::Ignored)
                continue;
            if (column == Column::Pressure) {
                // Blank is the normal case here: one layer gives the pressure and the others leave
                // it empty. For the inputs below, a blank is an error.
                if (text.empty())
                    continue;
                // A second pressure is refused even when it equals the first, because the layer
                // that holds it is also the reference layer.
                if (referenceLine_ != 0)
                    throw messages_.Field(record.line, kReferencePressureName,
                                          "la couche " + std::to_string(profile_.referenceLayer) + " (ligne " +
                                              std::to_string(referenceLine_) +
                                              ") donne déjà la pression de référence ; une seule couche la donne");
                profile_.referenceLayer = layer;
                profile_.referencePressure = ParsedNumber(record.line, kReferencePressureName, text);
                referenceLine_ = record.line;
                pressureText_ = text;
                continue;
            }
            // The negative columns have been dealt with above, so the cast gives a valid index.
            const ProfileInput& input = inputs[static_cast<std::size_t>(column)];
            (profile_.*input.array)[layer] = ParsedNumber(record.line, input.name, text);
            texts_[Index(layer)][static_cast<std::size_t>(column)] = text;
        }
    }

    // An empty field in the header, the `first` of `total`, `count` in all.
    static std::string EmptyFields(std::size_t first, std::size_t count, std::size_t total)
    {
        // French ordinals, "1er" but "2e". With first 9, count 2 and total 10, the message begins
        // "l'en-tête a 2 champs vides (le premier est le 9e de ses 10 champs)".
        const std::string position = std::to_string(first) + (first == 1 ? "er" : "e");
        return (count == 1 ? "l'en-tête a un champ vide (le " + position
                           : "l'en-tête a " + std::to_string(count) + " champs vides (le premier est le " + position) +
               " de ses " + std::to_string(total) +
               " champs) ; chaque champ de l'en-tête nomme une colonne du profil : retirez les colonnes vides, "
               "qu'un tableur ajoute parfois en fin de ligne";
    }

    int LayerOf(const ReadRecord& record) const
    {
        // The search succeeds because Header() throws when there is no layer column, and the field
        // exists because Layer() has compared the counts.
        const std::size_t at = static_cast<std::size_t>(
            std::find(columns_.begin(), columns_.end(), Column::Layer) - columns_.begin());
        const std::string_view text = Trimmed(record.fields[at]);
        int layer = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), layer);
        // Together with the tests below, accepts "7" and "07" as layer 7, and refuses an empty
        // field, "7.0", "+7", 0, 21 and a number too large for an int.
        const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digitsOnly || error != std::errc() || end != text.data() + text.size() || layer < 1 ||
            layer > kLayers)
            throw messages_.Field(record.line, kLayerKey,
                                  Quoted(text) + " n'est pas une couche ; un entier de 1 à 20 est attendu");
        // Works because Layer() notes the line of a layer as soon as this returns.
        if (const int earlier = lineOf_[Index(layer)]; earlier != 0)
            throw messages_.Field(record.line, kLayerKey,
                                  "la couche " + std::to_string(layer) + " est déjà donnée ligne " +
                                      std::to_string(earlier));
        return layer;
    }

    // A number as a double, correctly rounded, read with the file's decimal mark.
    double ParsedNumber(int line, std::string_view field, std::string_view text) const
    {
        // Each way to fail has its message: nothing written, not a number, and a number that a
        // double cannot hold.
        if (text.empty())
            throw messages_.Field(line, field, "valeur manquante ; un nombre est attendu");
        if (!IsDecimalNumber(text, decimalMark_)) {
            std::string what = Quoted(text) + " n'est pas un nombre";
            const char otherMark = decimalMark_ == '.' ? ',' : '.';
            // Adds a hint when the text holds the other mark: 1.5 in a file separated by ";" is
            // refused, and the message says that the comma is the mark there.
            if (text.find(otherMark) != std::string_view::npos)
                what += decimalMark_ == ','
                            ? " ; dans ce fichier, dont les champs sont séparés par « ; », la marque décimale est "
                              "la virgule"
                            : " ; dans ce fichier, dont les champs sont séparés par « , », la marque décimale est "
                              "le point";
            throw messages_.Field(line, field, what);
        }
        // Rewrites the text in one plain form before the conversion, without a leading plus and
        // with a point: "+1,5e3" becomes "1.5e3" in a file whose mark is the comma.
        std::string plain(text.starts_with('+') ? text.substr(1) : text);
        for (char& c : plain) {
            if (c == decimalMark_)
                c = '.';
        }
        const std::optional<double> value = numeric::ReadDecimal(plain);
        // The form was checked above, so a missing value is reported as a matter of range.
        if (!value)
            throw messages_.Field(line, field, Quoted(text) + " sort des nombres en double précision");
        return *value;
    }

    // A number a message computed, with the decimal separator in force.
    std::string Number(numeric::Extended value) const { return numeric::FloatToStr(value, separator_); }

    // The text a layer's input, or the reference pressure, has in the file.
    std::string_view TextOf(std::string_view field, int layer) const
    {
        // A name that is not among the inputs is taken for the reference pressure, which has a
        // single text for the whole file, so `layer` does not matter then.
        const auto inputs = ProfileInputs();
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            if (inputs[k].name == field)
                return texts_[Index(layer)][k];
        }
        return pressureText_;
    }
    int LineOfValue(const Implausible& value) const { return lineOf_[Index(value.layer)]; }

    // "hors de la plage plausible 150 … 350 K (une température en K, pas en °C)"
    std::string Outside(const PlausibleRange& range) const
    {
        return "hors de la plage plausible " + PlausibleRangeText(range, separator_) + " (" +
               std::string(range.hint) + ")";
    }

    // "a", "a et b", "a, b et c".
    static std::string Joined(const std::vector<std::string>& parts)
    {
        std::string text;
        for (std::size_t k = 0; k < parts.size(); ++k)
            text += (k == 0 ? "" : k + 1 == parts.size() ? " et " : ", ") + parts[k];
        return text;
    }

    // "de la couche 4", "des couches 10 à 16", "des couches 3, 5 et 9".
    static std::string LayersText(const std::vector<int>& layers)
    {
        // `layers` must not be empty, and must be in ascending order without duplicates for the
        // test of a run to hold: 10 to 16 gives 16 - 10 + 1 = 7, the size, so a run; 3, 5 and 9
        // give 7 against a size of 3, so a list.
        if (layers.size() == 1)
            return "de la couche " + std::to_string(layers.front());
        const bool run = layers.back() - layers.front() + 1 == static_cast<int>(layers.size());
        if (run)
            return "des couches " + std::to_string(layers.front()) + " à " + std::to_string(layers.back());
        std::vector<std::string> numbers;
        for (const int layer : layers)
            numbers.push_back(std::to_string(layer));
        return "des couches " + Joined(numbers);
    }
    static std::vector<int> Layers(int from, int to)
    {
        std::vector<int> layers;
        for (int i = from; i <= to; ++i)
            layers.push_back(i);
        return layers;
    }

    // The inputs a step read, as a message says them.
    static std::string ReadText(const StepInputs& read, int reference)
    {
        // A "from" greater than its "to" means that no layer was read for that part. It is then
        // left out, which also keeps an empty list from LayersText().
        std::vector<std::string> parts;
        if (read.thicknessFrom <= read.thicknessTo)
            parts.push_back("« li » " + LayersText(Layers(read.thicknessFrom, read.thicknessTo)));
        if (read.othersFrom <= read.othersTo)
            parts.push_back("« tempi », les fractions massiques et « saturation » " +
                            LayersText(Layers(read.othersFrom, read.othersTo)));
        if (read.referencePressure)
            parts.push_back("« pression » de la couche " + std::to_string(reference));
        return "ce calcul a lu " + Joined(parts) + ", chacun dans sa plage plausible";
    }

    // The culprits of a fault, by field: "« tempi » des couches 10 à 16, hors
    // de la plage plausible 150 … 350 K (une température en K, pas en °C)",
    // with the text of the file where the field has one culprit.
    std::string CulpritsText(const std::vector<Implausible>& culprits) const
    {
        std::vector<std::string> parts;
        for (std::size_t k = 0; k < culprits.size();) {
            std::vector<int> layers;
            // Takes the neighbours that share a field as one group, so the culprits must come
            // sorted by field for each to be named once. The group holds at least entry k, so the
            // outer loop moves on each time.
            std::size_t end = k;
            for (; end < culprits.size() && culprits[end].field == culprits[k].field; ++end)
                layers.push_back(culprits[end].layer);
            parts.push_back(
                Quoted(culprits[k].field) + " " + LayersText(layers) +
                (layers.size() == 1 ? " (" + Quoted(TextOf(culprits[k].field, culprits[k].layer)) + ")" : "") + ", " +
                Outside(*culprits[k].range));
            k = end;
        }
        return Joined(parts);
    }

    // The fields whose sum leaves less than no nitrogen in a layer, with their values.
    std::string NitrogenText(const ProfileFault& fault) const
    {
        const int i = fault.layer;
        std::string sum;
        for (const ProfileInput& input : ProfileInputs()) {
            const double value = (profile_.*input.array)[i];
            // Fractions that are zero add nothing to the sum and would only lengthen the message.
            if (input.range != ProfileRange::Fraction || !(value > 0))
                continue;
            sum += (sum.empty() ? "" : " + ") + Quoted(input.name) + " " + Number(value);
        }
        if (fault.water > numeric::Extended(0)) {
            const std::string saturation = Quoted("saturation") + " " + Number(profile_.saturation[i]);
            // Without a limit the text speaks of boiling instead of giving a product with the
            // saturation.
            const std::optional<double> limit = CondensationLimit(profile_.tempi[i]);
            sum += (sum.empty() ? "" : " + ") + std::string("eau ") + Number(fault.water) + " (" + saturation +
                   (limit ? " fois la limite de condensation " + Number(*limit)
                          : std::string(", la fraction de vapeur elle-même au-dessus de l'ébullition")) +
                   ")";
        }
        return "les fractions massiques et l'eau dépassent 1 : " + sum + " ; le reste d'azote serait " +
               Number(fault.value);
    }

    // The message of what the check of the profile found. A fault of the
    // filled column names the inputs of its step outside their plausible
    // range: as the field of its line when there is one, else after what failed.
    ProfileError Explained(const ProfileFault& fault) const
    {
        // A fault that names no layer of the file falls back on layer 1, which keeps Index()
        // within its range.
        const int line = lineOf_[Index(fault.layer >= 1 && fault.layer <= kLayers ? fault.layer : 1)];
        std::string what;
        switch (fault.kind) {
        case ProfileFault::Kind::OutOfRange:
            return messages_.Field(line, fault.field,
                                   Quoted(TextOf(fault.field, fault.layer)) + " est hors limites ; " +
                                       Expected(fault.range));
        case ProfileFault::Kind::NoReferenceLayer:
            // a file always names one of its layers
            return messages_.File("la couche de référence n'est pas une couche de 1 à 20");
        case ProfileFault::Kind::NegativeNitrogen: what = NitrogenText(fault); break;
        case ProfileFault::Kind::PressureNotPositive:
            what = "la pression calculée n'est pas positive (" + Number(fault.value) + " Pa)";
            // Explains the fault by the layers from the reference up to the one below the fault.
            // With reference layer 3, a fault at layer 4 blames layer 3, and one at layer 7 blames
            // layers 3 to 6. At or below the reference no cause is added.
            if (fault.layer == profile_.referenceLayer + 1)
                what += " : la couche " + std::to_string(profile_.referenceLayer) +
                        " pèse plus que la pression de référence";
            else if (fault.layer > profile_.referenceLayer)
                what += " : les couches " + std::to_string(profile_.referenceLayer) + " à " +
                        std::to_string(fault.layer - 1) + " pèsent plus que la pression de référence";
            break;
        case ProfileFault::Kind::DensityNotPositive:
            what = "la densité calculée n'est pas positive (" + Number(fault.value) +
                   " kg/m3) : l'eau des nuages y prendrait plus que tout le volume";
            break;
        case ProfileFault::Kind::ArithmeticFault: what = "le calcul de la colonne échoue : " + fault.message; break;
        }
        const std::vector<Implausible>& culprits = fault.culprits;
        // With one culprit, the message points to the line of that value, which may be another
        // than the line of the layer where the calculation failed; that layer is then named in the
        // text.
        if (culprits.size() == 1) {
            const Implausible& culprit = culprits.front();
            return messages_.Field(LineOfValue(culprit), culprit.field,
                                   Quoted(TextOf(culprit.field, culprit.layer)) + " est " + Outside(*culprit.range) +
                                       " ; à la couche " + std::to_string(fault.layer) + ", " + what);
        }
        if (!culprits.empty())
            return messages_.Layer(line, fault.layer, what + " ; en cause, " + CulpritsText(culprits));
        // No input is out of its plausible range, so the message lists what the calculation read,
        // to show where to look.
        return messages_.Layer(line, fault.layer, what + " ; " + ReadText(fault.read, profile_.referenceLayer));
    }

    static std::string Expected(ProfileRange range)
    {
        switch (range) {
        case ProfileRange::Positive: return "un nombre plus grand que 0 est attendu";
        case ProfileRange::Fraction: return "un nombre de 0 à 1 est attendu";
        case ProfileRange::NonNegative: return "un nombre positif ou nul est attendu";
        }
        // Reached for a value outside the enumerators; the switch has no default.
        return {};
    }

    // What a column of the file holds: an input (its index in
    // ProfileInputs()), the layer, the reference pressure, or nothing read.
    enum class Column : int { Layer = -1, Pressure = -2, Ignored = -3 };

    // A view: the caller's text must stay alive as long as the Reader.
    std::string_view bytes_;
    Messages messages_;
    const char separator_;  // of the numbers the messages compute
    char fieldSeparator_ = ',';
    char decimalMark_ = '.';
    int headerLine_ = 0;
    // One entry per field of the header, in the file's order.
    std::vector<Column> columns_;
    Profile profile_;
    std::array<int, kLayers> lineOf_{};  // the line of each layer, 0 until read
    // Filled before Layer() stores views of its fields in texts_ and pressureText_; changing it
    // after that could leave them dangling.
    std::vector<ReadRecord> records_;
    std::array<std::vector<std::string_view>, kLayers> texts_;  // each input as written, per layer
    // The line that gave the reference pressure, 0 until one does; this is also how a second one
    // is noticed.
    int referenceLine_ = 0;
    std::string_view pressureText_;
};

}  // namespace

Profile ReadProfile(std::string_view bytes, std::string_view fileName, char decimalSeparator,
                    ProfileWarnings* warnings)
{
    // When Read() throws, `*warnings` is left as it was. A null `warnings` skips the search for
    // implausible values.
    Reader reader(bytes, fileName, decimalSeparator);
    Profile profile = reader.Read();
    if (warnings)
        *warnings = reader.Warnings();
    return profile;
}

Profile ReadProfileFile(const std::string& path, char decimalSeparator, ProfileWarnings* warnings)
{
    const Messages messages(path);
    const auto reason = [] { return platform::SystemReason(errno); };
    // Cleared here and again before the read, so that the reason given is not left over from an
    // earlier call.
    errno = 0;
    // Closes the file on each way out, the throws included. Binary mode keeps the bytes as they
    // are on disk.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw messages.File("le fichier ne peut pas être ouvert (" + reason() + ")");
    // One byte over the limit is enough to tell a file that is too large, which CheckedText() then
    // refuses, without loading all of it.
    std::string bytes(kMaxProfileBytes + 1, '\0');
    errno = 0;
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    // A short count may be the end of the file or an error; ferror() tells them apart.
    if (std::ferror(file.get()))
        throw messages.File("le fichier ne peut pas être lu (" + reason() + ")");
    return ReadProfile(bytes, path, decimalSeparator, warnings);
}

// A range without a unit ends at its upper bound, with no trailing blank.
std::string PlausibleRangeText(const PlausibleRange& range, char decimalSeparator)
{
    return numeric::FloatToStr(range.low, decimalSeparator) + " … " +
           numeric::FloatToStr(range.high, decimalSeparator) + (range.unit.empty() ? "" : " ") +
           std::string(range.unit);
}

std::string ProfileCsv(const Profile& profile, const ProfileSource& source, char decimalSeparator)
{
    // Declared before `out`, whose sink appends to it by reference.
    std::string text;
    Output out([&text](std::string_view piece) { text += piece; });
    // Any separator other than "," is written as a point.
    CsvWriter writer(out, source, decimalSeparator == ',' ? ',' : '.');
    const Layout layout(Section::Profile);
    Sources sources;
    sources.SetProfile(profile);
    writer.Begin(layout);
    Rows(layout, writer).WriteLayers(sources);
    writer.End();
    // Output hands its text on by itself once it holds 65536 bytes; without this call the rest, or
    // the whole of a short profile, would be missing from the result.
    out.Flush();
    return text;
}

}  // namespace atmosphere::report

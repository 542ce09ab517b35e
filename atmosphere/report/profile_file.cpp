#include "atmosphere/report/profile_file.h"

#include "atmosphere/model/profile_check.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/layout.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/report/rows.h"
#include "atmosphere/report/values.h"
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
#include <vector>

namespace atmosphere::report {
namespace {

constexpr std::string_view kLayerKey = "couche";

// A text between French quotes, as a message shows it: control characters as
// "?", at most `shown` characters (UTF-8 is valid by then, but for a file's
// name, whose bytes are shown as they are).
std::string Quoted(std::string_view text, int most = 40)
{
    std::string shown;
    int characters = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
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
    explicit Messages(std::string_view fileName) : prefix_("Profil " + Quoted(ProfileSource::BaseName(fileName), 255))
    {
    }

    ProfileError File(const std::string& what) const { return ProfileError(prefix_ + " : " + what); }
    ProfileError Line(int line, const std::string& what) const
    {
        return ProfileError(prefix_ + ", ligne " + std::to_string(line) + " : " + what);
    }
    ProfileError Field(int line, std::string_view field, const std::string& what) const
    {
        return ProfileError(prefix_ + ", ligne " + std::to_string(line) + ", champ " + Quoted(field) + " : " + what);
    }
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
        if (c >= 0xC2 && c <= 0xDF) {
            continuation = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            continuation = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            continuation = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return k;
        }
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
    std::size_t k = 0;
    const auto digits = [&] {
        const std::size_t start = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9')
            ++k;
        return k - start;
    };
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        ++k;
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
    return k == text.size();
}

class Reader {
public:
    Reader(std::string_view bytes, std::string_view fileName) : bytes_(bytes), messages_(fileName)
    {
        texts_.fill(std::vector<std::string_view>(ProfileInputs().size()));
    }

    Profile Read()
    {
        std::string_view text = CheckedText();
        fieldSeparator_ = FieldSeparatorOf(text);
        decimalMark_ = fieldSeparator_ == ';' ? ',' : '.';
        auto records = ReadRecords(text, fieldSeparator_);
        if (const auto* fault = std::get_if<RecordFault>(&records))
            throw messages_.Line(fault->line, fault->what);
        const std::vector<ReadRecord>& lines = std::get<std::vector<ReadRecord>>(records);
        if (lines.empty())
            throw messages_.File("le fichier est vide ; une ligne d'en-tête, puis une ligne par couche de 1 à 20, "
                                 "sont attendues");
        Header(lines.front());
        for (std::size_t k = 1; k < lines.size(); ++k)
            Layer(lines[k]);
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
        return profile_;
    }

private:
    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer - 1); }

    // The text of the file, once it is known to be text.
    std::string_view CheckedText() const
    {
        if (bytes_.size() > kMaxProfileBytes)
            throw messages_.File("le fichier dépasse 1 Mo ; un profil en fait quelques kilo-octets");
        std::string_view text = bytes_;
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
            throw messages_.Line(LineOf(text, nul), "octet nul ; ce n'est pas un fichier texte");
        if (const std::size_t bad = FirstNonUtf8(text); bad != std::string_view::npos)
            throw messages_.Line(LineOf(text, bad), "le texte n'est pas en UTF-8");
        return text;
    }

    void Header(const ReadRecord& header)
    {
        headerLine_ = header.line;
        const auto inputs = ProfileInputs();
        for (std::size_t k = 0; k < header.fields.size(); ++k) {
            const std::string_view name = Trimmed(header.fields[k]);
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
                column = static_cast<Column>(found - inputs.begin());
            }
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
        if (record.fields.size() != columns_.size())
            throw messages_.Line(record.line, std::to_string(record.fields.size()) + " champs au lieu des " +
                                                  std::to_string(columns_.size()) + " de l'en-tête (ligne " +
                                                  std::to_string(headerLine_) + ")");
        const int layer = LayerOf(record);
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
                if (referenceLine_ != 0)
                    throw messages_.Field(record.line, kReferencePressureName,
                                          "la couche " + std::to_string(profile_.referenceLayer) + " (ligne " +
                                              std::to_string(referenceLine_) +
                                              ") donne déjà la pression de référence ; une seule couche la donne");
                profile_.referenceLayer = layer;
                profile_.referencePressure = Number(record.line, kReferencePressureName, text);
                referenceLine_ = record.line;
                pressureText_ = text;
                continue;
            }
            const ProfileInput& input = inputs[static_cast<std::size_t>(column)];
            (profile_.*input.array)[layer] = Number(record.line, input.name, text);
            texts_[Index(layer)][static_cast<std::size_t>(column)] = text;
        }
    }

    int LayerOf(const ReadRecord& record) const
    {
        const std::size_t at = static_cast<std::size_t>(
            std::find(columns_.begin(), columns_.end(), Column::Layer) - columns_.begin());
        const std::string_view text = Trimmed(record.fields[at]);
        int layer = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), layer);
        const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digitsOnly || error != std::errc() || end != text.data() + text.size() || layer < 1 ||
            layer > kLayers)
            throw messages_.Field(record.line, kLayerKey,
                                  Quoted(text) + " n'est pas une couche ; un entier de 1 à 20 est attendu");
        if (const int earlier = lineOf_[Index(layer)]; earlier != 0)
            throw messages_.Field(record.line, kLayerKey,
                                  "la couche " + std::to_string(layer) + " est déjà donnée ligne " +
                                      std::to_string(earlier));
        return layer;
    }

    // A number as a double, correctly rounded, read with the file's decimal mark.
    double Number(int line, std::string_view field, std::string_view text) const
    {
        if (text.empty())
            throw messages_.Field(line, field, "valeur manquante ; un nombre est attendu");
        if (!IsDecimalNumber(text, decimalMark_)) {
            std::string what = Quoted(text) + " n'est pas un nombre";
            const char otherMark = decimalMark_ == '.' ? ',' : '.';
            if (text.find(otherMark) != std::string_view::npos)
                what += decimalMark_ == ','
                            ? " ; dans ce fichier, dont les champs sont séparés par « ; », la marque décimale est "
                              "la virgule"
                            : " ; dans ce fichier, dont les champs sont séparés par « , », la marque décimale est "
                              "le point";
            throw messages_.Field(line, field, what);
        }
        std::string plain(text.starts_with('+') ? text.substr(1) : text);
        for (char& c : plain) {
            if (c == decimalMark_)
                c = '.';
        }
        double value = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        if (error != std::errc() || end != plain.data() + plain.size())
            throw messages_.Field(line, field, Quoted(text) + " sort des nombres en double précision");
        return value;
    }

    // The message of what the check of the profile found.
    ProfileError Explained(const ProfileFault& fault) const
    {
        const int line = lineOf_[Index(fault.layer >= 1 && fault.layer <= kLayers ? fault.layer : 1)];
        const auto number = [this](double v) { return numeric::FloatToStr(v, decimalMark_); };
        switch (fault.kind) {
        case ProfileFault::Kind::OutOfRange: {
            std::string_view text = pressureText_;
            const auto inputs = ProfileInputs();
            for (std::size_t k = 0; k < inputs.size(); ++k) {
                if (inputs[k].name == fault.field)
                    text = texts_[Index(fault.layer)][k];
            }
            return messages_.Field(line, fault.field, Quoted(text) + " est hors limites ; " + Expected(fault.range));
        }
        case ProfileFault::Kind::NoReferenceLayer: break;  // a file always names one of its layers
        case ProfileFault::Kind::NegativeNitrogen:
            return messages_.Layer(line, fault.layer,
                                   "les fractions massiques et la vapeur d'eau dépassent 1 ; le reste d'azote "
                                   "serait " + number(fault.value));
        case ProfileFault::Kind::PressureNotPositive:
            return messages_.Layer(line, fault.layer,
                                   "la pression calculée n'est pas positive (" + number(fault.value) +
                                       " Pa) ; les couches au-dessus de la couche de référence sont trop épaisses");
        case ProfileFault::Kind::DensityNotPositive:
            return messages_.Layer(line, fault.layer,
                                   "la densité calculée n'est pas positive (" + number(fault.value) +
                                       " kg/m3) ; l'eau des nuages y prendrait plus que tout le volume");
        case ProfileFault::Kind::ArithmeticFault:
            return messages_.Layer(line, fault.layer, "le calcul de la colonne échoue : " + fault.message);
        }
        return messages_.File("la couche de référence n'est pas une couche de 1 à 20");
    }

    static std::string Expected(ProfileRange range)
    {
        switch (range) {
        case ProfileRange::Positive: return "un nombre plus grand que 0 est attendu";
        case ProfileRange::Fraction: return "un nombre de 0 à 1 est attendu";
        case ProfileRange::NonNegative: return "un nombre positif ou nul est attendu";
        }
        return {};
    }

    // What a column of the file holds: an input (its index in
    // ProfileInputs()), the layer, the reference pressure, or nothing read.
    enum class Column : int { Layer = -1, Pressure = -2, Ignored = -3 };

    std::string_view bytes_;
    Messages messages_;
    char fieldSeparator_ = ',';
    char decimalMark_ = '.';
    int headerLine_ = 0;
    std::vector<Column> columns_;
    Profile profile_;
    std::array<int, kLayers> lineOf_{};  // the line of each layer, 0 until read
    std::array<std::vector<std::string_view>, kLayers> texts_;  // each input as written, per layer
    int referenceLine_ = 0;
    std::string_view pressureText_;
};

}  // namespace

Profile ReadProfile(std::string_view bytes, std::string_view fileName)
{
    return Reader(bytes, fileName).Read();
}

Profile ReadProfileFile(const std::string& path)
{
    const Messages messages(path);
    const auto reason = [] { return platform::SystemReason(errno); };
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw messages.File("le fichier ne peut pas être ouvert (" + reason() + ")");
    std::string bytes(kMaxProfileBytes + 1, '\0');
    errno = 0;
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get()))
        throw messages.File("le fichier ne peut pas être lu (" + reason() + ")");
    return ReadProfile(bytes, path);
}

std::string ProfileCsv(const Profile& profile, const ProfileSource& source)
{
    std::string text;
    Output out([&text](std::string_view piece) { text += piece; });
    CsvWriter writer(out, source);
    const Layout layout(Section::Profile);
    Sources sources;
    sources.SetProfile(profile);
    writer.Begin(layout);
    Rows(layout, writer).WriteLayers(sources);
    writer.End();
    out.Flush();
    return text;
}

}  // namespace atmosphere::report

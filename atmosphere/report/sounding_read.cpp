/*
 * Turns the bytes of a sounding file into a Sounding whose levels are in metres, pascals, kelvins
 * and percent. The bytes are first checked as text, then the CSV reader or the listing reader,
 * chosen by content, makes a SoundingTable of texts, and Levels converts and checks it row by row
 * from the ground up. Both kinds thus share the same rules on ranges, humidity and order of
 * levels. Two decimal marks are in play: the table's, in which the file's numbers are read, and
 * the caller's separator, in which messages write computed numbers. A fault throws, so no partial
 * sounding is returned.
 */
#include "atmosphere/report/sounding_read.h"

#include "atmosphere/air/moist_air.h"
#include "atmosphere/model/profile_problem.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/report/file_text.h"
#include "atmosphere/report/sounding_csv.h"
#include "atmosphere/report/sounding_listing.h"
#include "atmosphere/report/sounding_table.h"
#include "numeric/double_text.h"
#include "numeric/faults.h"
#include "numeric/numtext.h"
#include "os/file_bytes.h"

#include <algorithm>
#include <array>
#include <optional>

using numeric::Extended;

namespace atmosphere::report {
namespace {

// Conversions are done in Extended, and Value brings just their result to double.
constexpr Extended kCelsiusZero = 273.15L;  // K
constexpr Extended kHectopascal = 100.0L;   // Pa

std::string_view UnitText(SoundingUnit unit)
{
    switch (unit) {
    case SoundingUnit::Metre: return "m";
    case SoundingUnit::Pascal: return "Pa";
    case SoundingUnit::Hectopascal: return "hPa";
    case SoundingUnit::Kelvin: return "K";
    case SoundingUnit::Celsius: return "°C";
    case SoundingUnit::Percent: return "%";
    }
    return {};
}

// A value of the file in the units of a sounding's levels, and back.
Extended InLevelUnits(SoundingUnit unit, Extended value)
{
    // 925 hPa becomes 92500 Pa, and 19.4 °C becomes 292.55 K. The units left to the default are
    // those of the levels already.
    switch (unit) {
    case SoundingUnit::Hectopascal: return value * kHectopascal;
    case SoundingUnit::Celsius: return value + kCelsiusZero;
    default: return value;
    }
}
// The inverse of InLevelUnits, by which Bound shows a limit in the units the reader of the file
// sees. A unit converted in one must be converted in the other.
Extended InFileUnits(SoundingUnit unit, Extended value)
{
    switch (unit) {
    case SoundingUnit::Hectopascal: return value / kHectopascal;
    case SoundingUnit::Celsius: return value - kCelsiusZero;
    default: return value;
    }
}

// The size of the array that Index points into: it must stay above the value of each
// SoundingQuantity, or a new quantity would be written past the end.
constexpr std::size_t kQuantities = 5;
std::size_t Index(SoundingQuantity quantity) { return static_cast<std::size_t>(quantity); }

std::string Quoted(std::string_view text) { return ProfileQuoted(text); }

class Levels {
public:
    // The table is kept by reference and must outlive this object. `separator` serves the numbers
    // in messages, not the reading of the file's.
    Levels(const SoundingTable& table, std::string_view fileName, char separator)
        : table_(table), file_(fileName), separator_(separator)
    {
    }

    // Each row passes its own checks before it is compared with the row below, so a bad value is
    // reported as such and not as a wrong order. Rows must come with one cell for each of the
    // table's columns, as both readers make them.
    Sounding Read() const
    {
        Sounding sounding;
        sounding.name = ProfileSource::BaseName(file_);
        // The row of the last level kept, null for the first. Messages need it to quote the text
        // of the file, which the converted level no longer has.
        const SoundingRow* below = nullptr;
        int withTemperature = 0;
        for (const SoundingRow& row : table_.rows) {
            std::array<std::optional<double>, kQuantities> values;
            for (std::size_t k = 0; k < table_.columns.size(); ++k) {
                // An empty cell leaves its value unset, which keeps a value left out apart from a
                // zero.
                if (!row.cells[k].empty())
                    values[Index(table_.columns[k].quantity)] = Value(row, k);
            }
            SoundingLevel level;
            level.line = row.line;
            // These two are dereferenced just below without a test, so they must be refused here
            // when unset. The other three may be missing from a level.
            for (const SoundingQuantity required : {SoundingQuantity::Height, SoundingQuantity::Pressure}) {
                if (!values[Index(required)])
                    throw Error(row.line, required, "valeur manquante ; chaque niveau donne sa hauteur et sa pression");
            }
            level.height = *values[Index(SoundingQuantity::Height)];
            level.pressure = *values[Index(SoundingQuantity::Pressure)];
            level.temperature = values[Index(SoundingQuantity::Temperature)];
            level.dewPoint = values[Index(SoundingQuantity::DewPoint)];
            level.relativeHumidity = values[Index(SoundingQuantity::RelativeHumidity)];
            // Equal values pass: the air is then saturated. Without both values there is nothing
            // to compare.
            if (level.dewPoint && level.temperature && *level.dewPoint > *level.temperature)
                throw Error(row.line, SoundingQuantity::DewPoint,
                            Quoted(Text(row, SoundingQuantity::DewPoint)) + " dépasse la température " +
                                Quoted(Text(row, SoundingQuantity::Temperature)) +
                                " du niveau ; l'air n'est jamais plus humide que saturé");
            VapourBelowPressure(row, level);
            if (below) {
                const SoundingLevel& last = sounding.levels.back();
                // Two levels at the same height are refused, while two with the same pressure pass
                // the test that follows.
                if (!(level.height > last.height))
                    throw Error(row.line, SoundingQuantity::Height,
                                Quoted(Text(row, SoundingQuantity::Height)) +
                                    " ne dépasse pas la hauteur de la ligne " + std::to_string(below->line) + " (" +
                                    Quoted(Text(*below, SoundingQuantity::Height)) +
                                    ") ; les niveaux vont du sol vers le haut");
                if (level.pressure > last.pressure)
                    throw Error(row.line, SoundingQuantity::Pressure,
                                Quoted(Text(row, SoundingQuantity::Pressure)) + " dépasse la pression de la ligne " +
                                    std::to_string(below->line) + " (" +
                                    Quoted(Text(*below, SoundingQuantity::Pressure)) + ") ; elle baisse en montant");
            }
            // Counts 1 for a level with a temperature and 0 for one without. Levels without one
            // are kept, but do not count towards the minimum.
            withTemperature += level.temperature.has_value();
            sounding.levels.push_back(level);
            below = &row;
        }
        if (withTemperature < kMinimumSoundingLevels)
            throw SoundingError({file_, 0, {}}, TooFewSoundingLevelsText(withTemperature));
        return sounding;
    }

private:
    // The vapour pressure of a level's humidity, which is part of its
    // pressure, below it.
    void VapourBelowPressure(const SoundingRow& row, const SoundingLevel& level) const
    {
        // Stays empty when the level has no dew point and lacks its relative humidity or its
        // temperature; the level then passes unchecked.
        std::optional<Extended> e;
        SoundingQuantity from = SoundingQuantity::DewPoint;
        // The dew point comes first and needs no temperature, since the vapour pressure is the
        // saturation one at the dew point.
        if (level.dewPoint) {
            e = SaturationVapourPressure(*level.dewPoint);
        } else if (level.relativeHumidity && level.temperature) {
            // At 20 °C, where water saturates near 2340 Pa, a relative humidity of 50 % gives
            // about 1170 Pa.
            e = Extended(*level.relativeHumidity) / 100.0L * SaturationVapourPressure(*level.temperature);
            from = SoundingQuantity::RelativeHumidity;
        }
        // Equality is refused too, as it would leave no dry air in the level. Written as a
        // negation, the test also refuses a value that is not a number.
        if (e && !(*e < Extended(level.pressure)))
            throw Error(row.line, from,
                        Quoted(Text(row, from)) + " donne une pression de vapeur de " +
                            numeric::FormatGeneral(*e, 4, separator_) + " Pa, pas moins que la pression du niveau (" +
                            numeric::FormatGeneral(level.pressure, 4, separator_) + " Pa), dont elle est une part");
    }

    // Gives null for a quantity the file has no column for, and then leaves `at` as it was.
    const SoundingColumn* Column(SoundingQuantity quantity, std::size_t* at = nullptr) const
    {
        for (std::size_t k = 0; k < table_.columns.size(); ++k) {
            if (table_.columns[k].quantity == quantity) {
                if (at)
                    *at = k;
                return &table_.columns[k];
            }
        }
        return nullptr;
    }

    // The cell as the file writes it, before any conversion, so that messages quote what its
    // author can find there.
    std::string_view Text(const SoundingRow& row, SoundingQuantity quantity) const
    {
        std::size_t at = 0;
        return Column(quantity, &at) ? std::string_view(row.cells[at]) : std::string_view{};
    }

    SoundingError Error(int line, SoundingQuantity quantity, const std::string& what) const
    {
        // The name is the one the file's header gives; it is empty when the file has no such
        // column.
        const SoundingColumn* column = Column(quantity);
        return SoundingError({file_, line, column ? column->name : std::string()}, what);
    }

    // The value of column `k` of a row, in the units of the levels, within
    // its range.
    double Value(const SoundingRow& row, std::size_t k) const
    {
        const SoundingColumn& column = table_.columns[k];
        const std::string& text = row.cells[k];
        const numeric::DecimalNumber number = numeric::ReadDecimalNumber(text, table_.decimalMark);
        const SoundingPlace place{file_, row.line, column.name};
        // Both faults throw, so the code after the switch has a number to work with.
        switch (number.kind) {
        case numeric::DecimalNumber::Value: break;
        case numeric::DecimalNumber::NotANumber:
            throw SoundingError(place, Quoted(text) + " n'est pas un nombre" + MarkHint(text));
        case numeric::DecimalNumber::OutOfRange:
            throw SoundingError(place, Quoted(text) + " sort des nombres en double précision");
        }
        // The range is tested on the converted double, the very value the level will hold.
        const double value = numeric::Store(InLevelUnits(column.unit, number.value));
        const SoundingRange range = SoundingRangeOf(column.quantity);
        // Both ends are allowed. The range is in the units of the levels, so the message takes it
        // back to the column's: a limit of 100000 Pa would read 1000 in a column in hPa.
        if (!(value >= range.low && value <= range.high))
            throw SoundingError(place, Quoted(text) + " est hors de la plage " + Bound(column, range.low) + " … " +
                                           Bound(column, range.high) + " " + std::string(UnitText(column.unit)));
        return value;
    }

    std::string Bound(const SoundingColumn& column, double bound) const
    {
        return numeric::FloatToStr(InFileUnits(column.unit, bound), separator_);
    }

    // Why a number written with the other decimal mark is not one here.
    std::string MarkHint(std::string_view text) const
    {
        // With "," as the file's mark, "19.4" holds the other one and gets the hint; a text such
        // as "abc" gets none.
        const char other = table_.decimalMark == '.' ? ',' : '.';
        if (text.find(other) == std::string_view::npos)
            return {};
        // The comma as decimal mark comes from a CSV separated by ";", which is why this hint
        // alone speaks of the fields.
        return table_.decimalMark == ','
                   ? " ; dans ce fichier, dont les champs sont séparés par « ; », la marque décimale est la virgule"
                   : " ; dans ce fichier, la marque décimale est le point";
    }

    const SoundingTable& table_;
    std::string file_;
    char separator_;
};

}  // namespace

Sounding ReadSounding(std::string_view bytes, std::string_view fileName, char decimalSeparator)
{
    const SoundingPlace file{std::string(fileName), 0, {}};
    std::string_view text;
    // Sets `text`, which the readers get instead of `bytes`: they expect a text without its byte
    // order mark.
    const TextFault fault = CheckFileText(bytes, kMaxSoundingBytes, text);
    switch (fault.kind) {
    case TextFault::None: break;
    case TextFault::TooLarge:
        // The size in this message is written by hand and must follow kMaxSoundingBytes, 1000000
        // bytes, if that changes.
        throw SoundingError(file, "le fichier dépasse 1 Mo ; un sondage en fait quelques dizaines de kilo-octets");
    case TextFault::NulByte:
        throw SoundingError({file.file, fault.line, {}}, "octet nul ; ce n'est pas un fichier texte");
    case TextFault::NotUtf8: throw SoundingError({file.file, fault.line, {}}, "le texte n'est pas en UTF-8");
    }
    // Declared here, outside the branches, because Levels refers to it until the sounding is made.
    SoundingTable table;
    // A text that would pass both tests is read as a CSV. The listing's test looks at each line,
    // while this one looks at the first that is not empty.
    if (IsSoundingCsv(text))
        table = ReadSoundingCsv(text, fileName);
    else if (IsSoundingListing(text))
        table = ReadSoundingListing(text, fileName);
    else
        throw SoundingError(file,
                            "ce n'est ni un relevé de sondage en colonnes de 7 caractères (en-tête PRES HGHT TEMP "
                            "DWPT RELH …) ni un CSV de niveaux (en-tête hauteur (m);pression (hPa);température "
                            "(°C);point de rosée (°C))");
    return Levels(table, fileName, decimalSeparator).Read();
}

// Answers false, without raising, for bytes that are too large or not text. True promises the
// header's mark alone: ReadSounding may still refuse the levels.
bool IsSoundingText(std::string_view bytes)
{
    std::string_view text;
    return CheckFileText(bytes, kMaxSoundingBytes, text).kind == TextFault::None &&
           (IsSoundingCsv(text) || IsSoundingListing(text));
}

// Errors from here and from ReadSounding are given the same path; the sounding's name is its base
// name, taken in Levels::Read.
Sounding ReadSoundingFile(const std::string& path, char decimalSeparator)
{
    const os::FileBytes file = os::ReadFileBytes(path, kMaxSoundingBytes);
    switch (file.fault) {
    case os::FileBytes::None: break;
    case os::FileBytes::CannotOpen:
        throw SoundingError({path, 0, {}}, "le fichier ne peut pas être ouvert (" + file.reason + ")");
    case os::FileBytes::CannotRead:
        throw SoundingError({path, 0, {}}, "le fichier ne peut pas être lu (" + file.reason + ")");
    }
    return ReadSounding(file.bytes, path, decimalSeparator);
}

}  // namespace atmosphere::report

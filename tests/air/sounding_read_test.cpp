// Sounding files: both kinds read as the same levels whatever their
// conventions, the examples read, and every bad file refused with its
// French message naming the file, the line and the column.
#include "atmosphere/report/sounding_read.h"
#include "numeric/computation.h"
#include "numeric/faults.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace atmosphere;
using report::ReadSounding;

const std::string kExamples = SKYCALC_EXAMPLE_SOUNDINGS;

// A listing's line: each text right-aligned in its 7 characters.
std::string Row(std::initializer_list<std::string_view> texts)
{
    // Each text must fit in 7 characters: the padding 7 - text.size() is unsigned, so a longer
    // text would wrap to a huge count. A short list makes a short line: {"1000.0", "112"} gives 14
    // characters, a line cut after its last value.
    std::string line;
    for (const std::string_view text : texts)
        line += std::string(7 - text.size(), ' ') + std::string(text);
    return line + "\n";
}
// 11 columns of 7 characters make 77, the width of the names, the units and a full level.
const std::string kDashes = std::string(77, '-') + "\n";
const std::string kNames =
    Row({"PRES", "HGHT", "TEMP", "DWPT", "RELH", "MIXR", "DRCT", "SKNT", "THTA", "THTE", "THTV"});
const std::string kUnits = Row({"hPa", "m", "C", "C", "%", "g/kg", "deg", "knot", "K", "K", "K"});
// The title and the header of a listing, and its first two levels.
const std::string kHeader =
    "72451 DDC Dodge City Observations at 12Z 01 Jun 2023\n" + kDashes + kNames + kUnits + kDashes;
const std::string kGround = Row({"925.0", "790", "19.4", "12.4", "64", "9.84", "160", "22", "299.4", "327.9", "301.2"});
const std::string kAloft = Row({"850.0", "1497", "14.6", "8.6", "67", "8.19", "185", "25", "301.6", "325.7", "303.1"});

// Compares the five quantities of each level but not its line number, since the same sounding can
// sit on other lines in another file.
void ExpectSameLevels(const Sounding& actual, const Sounding& expected, const std::string& what)
{
    // Fatal, so that the loop never indexes past the shorter list. It returns from this function
    // only; the calling test goes on.
    ASSERT_EQ(actual.levels.size(), expected.levels.size()) << what;
    const auto same = [](std::optional<double> a, std::optional<double> b) {
        // The bits are compared rather than the values, so even a zero of the other sign shows.
        // Presence is compared first: once both agree, !a means that both are empty, and neither
        // is dereferenced.
        return a.has_value() == b.has_value() &&
               (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
    };
    for (std::size_t k = 0; k < actual.levels.size(); ++k) {
        const SoundingLevel& a = actual.levels[k];
        const SoundingLevel& b = expected.levels[k];
        EXPECT_TRUE(same(a.height, b.height) && same(a.pressure, b.pressure) && same(a.temperature, b.temperature) &&
                    same(a.dewPoint, b.dewPoint) && same(a.relativeHumidity, b.relativeHumidity))
            << what << ", level " << k;
    }
}

// A listing as an archive's page gives it: its levels in SI units, a value
// left out blank (a level under the ground, a level of wind only), its lines
// ended by CR LF or cut after their last value, the station's block after
// the levels not read.
TEST(SoundingRead, AListing)
{
    const numeric::Computation computing;
    const std::string text = kHeader + Row({"1000.0", "112"}) + kGround +
                             Row({"900.0", "1029", "", "", "", "", "170", "24"}) + kAloft +
                             "Station information and sounding indices\n"
                             "                         Station identifier: DDC\n"
                             "                             Station number: 72451\n";
    const Sounding sounding = ReadSounding(text, "/archives/ddc.txt");
    // The name is the path's last part, without its directory.
    EXPECT_EQ(sounding.name, "ddc.txt");
    // Four levels and no more: the station's block adds none, and the levels without a temperature
    // are kept. Fatal because the levels are indexed below.
    ASSERT_EQ(sounding.levels.size(), 4u);
    const SoundingLevel& under = sounding.levels[0];
    EXPECT_EQ(under.line, 6);
    EXPECT_EQ(under.height, 112);
    // 1000.0 hPa times 100, exact in a double, so plain equality holds.
    EXPECT_EQ(under.pressure, 100000);
    EXPECT_FALSE(under.temperature || under.dewPoint || under.relativeHumidity);
    const SoundingLevel& ground = sounding.levels[1];
    EXPECT_EQ(ground.pressure, 92500);
    // The expected value is summed in Extended and rounded once by Store, because EXPECT_EQ
    // forgives no last bit: 19.4 °C becomes 292.55 K only if the reader adds and rounds in the
    // same way.
    EXPECT_EQ(ground.temperature, numeric::Store(numeric::Extended(19.4) + 273.15L));
    EXPECT_EQ(ground.dewPoint, numeric::Store(numeric::Extended(12.4) + 273.15L));
    EXPECT_EQ(ground.relativeHumidity, 64);
    // The level of wind only: it has its height and pressure, and its blank TEMP stays empty
    // instead of becoming zero.
    EXPECT_FALSE(sounding.levels[2].temperature);
    EXPECT_EQ(sounding.levels[3].line, 9);

    // The same text with each line ended by CR LF, read below behind a UTF-8 byte order mark.
    // Neither may change a bit: a CR kept at the end of a line would spoil its last column, and a
    // mark kept at the start would become part of the title.
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ExpectSameLevels(ReadSounding("\xEF\xBB\xBF" + crlf, "ddc.txt"), sounding, "CR LF");
}

// The CSV's conventions all give the same doubles: "," and "." or ";" and
// ",", the columns in any order, hPa or Pa, °C or K, quotes, blanks, a
// byte order mark, CR LF, empty lines (the first too), a value left out.
TEST(SoundingRead, ACsvInEveryConvention)
{
    const numeric::Computation computing;
    // The reference for the other conventions. Its second level leaves out the dew point alone and
    // its third both temperatures and the humidity, so the empty fields have to be matched as well
    // as the numbers.
    const Sounding points = ReadSounding(
        "hauteur (m),pression (hPa),température (°C),point de rosée (°C),humidité relative (%)\n"
        "790,925,19.4,12.4,64\n"
        "1497,850,14.6,,67\n"
        "2000,801.5,,,\n",
        "points.csv");
    ASSERT_EQ(points.levels.size(), 3u);
    EXPECT_EQ(points.levels[1].line, 3);
    EXPECT_FALSE(points.levels[1].dewPoint);
    EXPECT_EQ(points.levels[1].relativeHumidity, 67);
    EXPECT_FALSE(points.levels[2].temperature || points.levels[2].relativeHumidity);
    ExpectSameLevels(ReadSounding("\xEF\xBB\xBF"
                                  "\r\n"
                                  "humidité relative (%);température (°C);\"pression (hPa)\";point de rosée (°C);"
                                  "hauteur (m)\r\n"
                                  "64; 19,4 ;925;12,4;790\r\n"
                                  "\r\n"
                                  "67;14,6;850;;\"1497\"\r\n"
                                  ";;801,5;;2e3\r\n",
                                  "virgules.csv"),
                     points, "; and ,");
    // The first two levels again in the other units: 925 hPa is 92500 Pa, and 19.4 °C is 292.55 K.
    const Sounding kelvins = ReadSounding(
        "hauteur (m),pression (Pa),température (K),point de rosée (K),humidité relative (%)\n"
        "790,92500,292.55,285.55,64\n"
        "1497,85000,287.75,,67\n",
        "kelvins.csv");
    EXPECT_EQ(kelvins.levels[0].pressure, points.levels[0].pressure);
    // Near, not equal: 292.55 is read directly here, while the reference adds 273.15 to 19.4, and
    // the two roundings may differ. Doubles near 292 are about 5.7e-14 apart, so 1e-12 leaves room
    // for some 17 steps.
    EXPECT_NEAR(*kelvins.levels[0].temperature, *points.levels[0].temperature, 1e-12);
}

// The three examples.
TEST(SoundingRead, TheExamples)
{
    const numeric::Computation computing;
    // Steps of 500 m from 0 to 20 000 m, both ends included, give 20000 / 500 + 1 = 41 levels; the
    // inversion has 24.
    const struct {
        std::string_view file;
        std::size_t levels;
    } examples[] = {{"latitudes-moyennes-ete.txt", 41}, {"reference-annuelle.csv", 41}, {"inversion-hiver.txt", 24}};
    for (const auto& example : examples) {
        const Sounding sounding = report::ReadSoundingFile(kExamples + "/" + std::string(example.file));
        EXPECT_EQ(sounding.name, example.file);
        EXPECT_EQ(sounding.levels.size(), example.levels) << example.file;
    }
}

// Every refusal, each with its message; nothing of the file is used.
TEST(SoundingRead, Refusals)
{
    const numeric::Computation computing;
    const std::string csv = "hauteur (m);pression (hPa);température (°C);point de rosée (°C)\n";
    // Each text is meant to break one rule and keep those checked before it, so that its own
    // message comes out. The vapour case, for one, has a dew point of 40.0 under a temperature of
    // 45.0, which passes that comparison, and fails only because 7375 Pa is not less than 50.0
    // hPa, 5000 Pa.
    const struct {
        std::string_view what;
        // Owned strings, since most are joined from pieces that last only for the expression. The
        // NUL case gives its length explicitly, because a literal "\0" taken as a C string would
        // be empty. The misaligned line shows how fields are cut: the first 7 characters of "925.0
        // 790 19.4 12.4" hold 925.0, and the next 7 are "790 19.", the text its message quotes.
        std::string text;
        // The whole message, compared to the letter. It quotes a value as the file writes it but
        // gives the bounds with a decimal comma, as in « 95.0 » beside -123,15 … 76,85 °C. Those
        // bounds are the 150 … 350 K of the kelvin column less 273.15.
        std::string_view message;
    } cases[] = {
        {"a listing's height that does not rise", kHeader + kGround + Row({"850.0", "790", "14.6"}),
         "Sondage « essai.txt », ligne 7, colonne « HGHT » : « 790 » ne dépasse pas la hauteur de la ligne 6 (« 790 ») "
         "; les niveaux vont du sol vers le haut"},
        {"a pressure that rises", kHeader + kGround + Row({"930.0", "1497", "14.6"}),
         "Sondage « essai.txt », ligne 7, colonne « PRES » : « 930.0 » dépasse la pression de la ligne 6 (« 925.0 ») "
         "; elle baisse en montant"},
        {"one level with a temperature", kHeader + kGround + Row({"850.0", "1497"}),
         "Sondage « essai.txt » : le sondage a 1 niveau avec une température ; il en faut au moins 2, chaque couche "
         "prenant la température des niveaux qui encadrent son milieu"},
        {"no level", kHeader,
         "Sondage « essai.txt » : le sondage a 0 niveau avec une température ; il en faut au moins 2, chaque couche "
         "prenant la température des niveaux qui encadrent son milieu"},
        {"a column missing",
         "titre\n" + kDashes + Row({"PRES", "HGHT", "TEMP", "RELH"}) + Row({"hPa", "m", "C", "%"}) + kDashes + kGround,
         "Sondage « essai.txt », ligne 3, colonne « DWPT » : la colonne manque ; un relevé a les colonnes PRES HGHT "
         "TEMP "
         "DWPT RELH MIXR DRCT SKNT THTA THTE THTV"},
        {"another unit", "titre\n" + kDashes + kNames + Row({"hPa", "m", "F", "C", "%"}) + kDashes + kGround,
         "Sondage « essai.txt », ligne 4, colonne « TEMP » : l'unité « F » n'est pas celle d'un relevé, « C »"},
        {"a name out of its column", "titre\n" + kDashes + "  PRES   HGHT\n" + kUnits + kDashes,
         "Sondage « essai.txt », ligne 3, colonne « PRES » : le nom n'est pas à la fin d'une colonne de 7 caractères ; "
         "un relevé a les colonnes PRES HGHT TEMP DWPT RELH MIXR DRCT SKNT THTA THTE THTV"},
        {"no dashes", "titre\n" + kNames + kUnits + kDashes + kGround,
         "Sondage « essai.txt », ligne 2 : l'en-tête d'un relevé est une ligne de tirets, les noms des colonnes, leurs "
         "unités et une ligne de tirets"},
        {"a value that is no number", kHeader + Row({"925.0", "790", "19.4x"}),
         "Sondage « essai.txt », ligne 6, colonne « TEMP » : « 19.4x » n'est pas un nombre ; une colonne de 7 "
         "caractères "
         "tient un nombre ou rien"},
        {"a line out of its columns", kHeader + "925.0  790 19.4 12.4\n",
         "Sondage « essai.txt », ligne 6, colonne « HGHT » : « 790 19. » n'est pas un nombre ; une colonne de 7 "
         "caractères tient un nombre ou rien"},
        {"a value past the columns", kHeader + kGround.substr(0, kGround.size() - 1) + "     12\n",
         "Sondage « essai.txt », ligne 6 : « 12 » est hors des colonnes de 7 caractères de l'en-tête"},
        {"a tabulation", kHeader + " 925.0\t790\n",
         "Sondage « essai.txt », ligne 6 : tabulation ; les colonnes d'un relevé ont 7 caractères, sans tabulation"},
        {"a temperature out of its range", kHeader + Row({"925.0", "790", "95.0"}),
         "Sondage « essai.txt », ligne 6, colonne « TEMP » : « 95.0 » est hors de la plage -123,15 … 76,85 °C"},
        {"a height left out", kHeader + Row({"925.0", "", "19.4"}),
         "Sondage « essai.txt », ligne 6, colonne « HGHT » : valeur manquante ; chaque niveau donne sa hauteur et sa "
         "pression"},
        {"a dew point above the temperature", kHeader + Row({"925.0", "790", "19.4", "19.5"}),
         "Sondage « essai.txt », ligne 6, colonne « DWPT » : « 19.5 » dépasse la température « 19.4 » du niveau ; "
         "l'air "
         "n'est jamais plus humide que saturé"},
        {"vapour as dense as the air", kHeader + Row({"50.0", "20000", "45.0", "40.0"}),
         "Sondage « essai.txt », ligne 6, colonne « DWPT » : « 40.0 » donne une pression de vapeur de 7375 Pa, pas "
         "moins que la pression du niveau (5000 Pa), dont elle est une part"},
        {"a humidity above 100 %", kHeader + Row({"925.0", "790", "19.4", "", "101"}),
         "Sondage « essai.txt », ligne 6, colonne « RELH » : « 101 » est hors de la plage 0 … 100 %"},
        {"a CSV's column missing", "hauteur (m);pression (hPa);point de rosée (°C)\n790;925;12,4\n",
         "Sondage « essai.txt », ligne 1 : la colonne « température (K) » ou « température (°C) » manque dans "
         "l'en-tête"},
        {"no humidity", "hauteur (m);pression (hPa);température (K)\n790;925;292\n",
         "Sondage « essai.txt », ligne 1 : aucune colonne ne donne l'humidité ; l'en-tête a « point de rosée (K) » ou "
         "« point de rosée (°C) », « humidité relative (%) » ou les deux"},
        {"an unknown column", "hauteur (m);altitude (m);pression (hPa);température (°C);point de rosée (°C)\n",
         "Sondage « essai.txt », ligne 1, colonne « altitude (m) » : colonne inconnue ; les colonnes d'un sondage sont "
         "« hauteur (m) », « pression (Pa) » ou « pression (hPa) », « température (K) » ou « température (°C) », "
         "« point de rosée (K) » ou « point de rosée (°C) », « humidité relative (%) »"},
        {"an unknown unit", "hauteur (m);pression (hPa);température (°F);humidité relative (%)\n",
         "Sondage « essai.txt », ligne 1, colonne « température (°F) » : unité inconnue ; la colonne s'écrit "
         "« température (K) » ou « température (°C) »"},
        {"no unit", "hauteur (m);pression;température (°C);humidité relative (%)\n",
         "Sondage « essai.txt », ligne 1, colonne « pression » : la colonne n'a pas son unité entre parenthèses ; les "
         "colonnes d'un sondage sont « hauteur (m) », « pression (Pa) » ou « pression (hPa) », « température (K) » ou "
         "« température (°C) », « point de rosée (K) » ou « point de rosée (°C) », « humidité relative (%) »"},
        {"a column twice", "hauteur (m);pression (hPa);pression (Pa);température (°C);humidité relative (%)\n",
         "Sondage « essai.txt », ligne 1, colonne « pression (Pa) » : colonne donnée deux fois dans l'en-tête"},
        {"an empty header field", "hauteur (m);pression (hPa);température (°C);humidité relative (%);\n",
         "Sondage « essai.txt », ligne 1 : le 5e champ de l'en-tête est vide ; chaque champ nomme une colonne et son "
         "unité : « hauteur (m) », « pression (Pa) » ou « pression (hPa) », « température (K) » ou « température "
         "(°C) », « point de rosée (K) » ou « point de rosée (°C) », « humidité relative (%) »"},
        {"a CSV line's fields", csv + "790;925;19,4\n",
         "Sondage « essai.txt », ligne 2 : 3 champs au lieu des 4 de l'en-tête (ligne 1)"},
        {"the other decimal mark", csv + "790;925;19.4;12,4\n",
         "Sondage « essai.txt », ligne 2, colonne « température (°C) » : « 19.4 » n'est pas un nombre ; dans ce "
         "fichier, dont les champs sont séparés par « ; », la marque décimale est la virgule"},
        {"degrees Celsius said kelvins",
         "hauteur (m);pression (hPa);température (K);humidité relative (%)\n790;925;19,4;64\n",
         "Sondage « essai.txt », ligne 2, colonne « température (K) » : « 19,4 » est hors de la plage 150 … 350 K"},
        {"pascals said hectopascals", csv + "790;92500;19,4;12,4\n",
         "Sondage « essai.txt », ligne 2, colonne « pression (hPa) » : « 92500 » est hors de la plage 0,1 … 1100 hPa"},
        {"a pressure left out", csv + "790;;19,4;12,4\n",
         "Sondage « essai.txt », ligne 2, colonne « pression (hPa) » : valeur manquante ; chaque niveau donne sa "
         "hauteur et sa pression"},
        {"beyond the doubles", csv + "1e999;925;19,4;12,4\n",
         "Sondage « essai.txt », ligne 2, colonne « hauteur (m) » : « 1e999 » sort des nombres en double précision"},
        {"a quote never closed", csv + "790;\"925;19,4;12,4\n",
         "Sondage « essai.txt », ligne 2 : guillemet ouvert jamais refermé"},
        {"neither kind", "couche,li,tempi\n1,50,277\n",
         "Sondage « essai.txt » : ce n'est ni un relevé de sondage en colonnes de 7 caractères (en-tête PRES HGHT TEMP "
         "DWPT RELH …) ni un CSV de niveaux (en-tête hauteur (m);pression (hPa);température (°C);point de rosée (°C))"},
        {"an empty file", "",
         "Sondage « essai.txt » : ce n'est ni un relevé de sondage en colonnes de 7 caractères (en-tête PRES HGHT TEMP "
         "DWPT RELH …) ni un CSV de niveaux (en-tête hauteur (m);pression (hPa);température (°C);point de rosée (°C))"},
        {"a NUL byte", kHeader + std::string("\0", 1),
         "Sondage « essai.txt », ligne 6 : octet nul ; ce n'est pas un fichier texte"},
        {"not UTF-8", csv + "790;925;19,4;12,4 \xE9t\xE9\n",
         "Sondage « essai.txt », ligne 2 : le texte n'est pas en UTF-8"},
        {"over 1 MB", kHeader + std::string(report::kMaxSoundingBytes, ' '),
         "Sondage « essai.txt » : le fichier dépasse 1 Mo ; un sondage en fait quelques dizaines de kilo-octets"},
    };
    for (const auto& c : cases) {
        // The try is inside the loop, so a refusal ends only its own case and the rest of the
        // table still runs.
        try {
            ReadSounding(c.text, "/dossier/essai.txt", ',');
            // Reached only when nothing was thrown. The failure is not fatal, so the later cases
            // are still tried.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SoundingError& e) {
            // The path passed in has a directory, /dossier/, which the messages must leave out:
            // they name essai.txt alone.
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
}

// A file that cannot be read says why, naming it.
TEST(SoundingRead, AFileThatCannotBeRead)
{
    try {
        report::ReadSoundingFile(kExamples + "/absent.txt");
        ADD_FAILURE() << "read";
    } catch (const SoundingError& e) {
        // Only the start is compared, up to the parenthesis that opens the reason; the full
        // message is printed if the check fails.
        EXPECT_TRUE(e.Message().starts_with("Sondage « absent.txt » : le fichier ne peut pas être ouvert ("))
            << e.Message();
        // The message names the file alone, while Place() keeps the path as it was given.
        EXPECT_EQ(e.Place().file, kExamples + "/absent.txt");
    }
}

}  // namespace

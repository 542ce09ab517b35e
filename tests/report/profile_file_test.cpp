// The profile file: a hand-made profile written in both spreadsheet
// conventions reads as the same doubles, a profile written and read again is
// the same bit for bit, and every bad file gets its French message naming the
// file, the line and the field, or the layer.
#include "atmosphere/model/profile.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/report/profile_write.h"
#include "atmosphere/report/rfc4180.h"
#include "atmosphere/report/sweep_rows.h"
#include "hand_made_profile.h"
#include "same_profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <variant>
#include <string>
#include <vector>

namespace {

using namespace atmosphere;
using namespace atmosphere::report;

// The hand-made profile as a person would write it: "," between fields and
// "." as the decimal mark, with a byte-order mark, CR LF, the fields in another
// order, the two columns of a report, layer 20 first, quotes, blanks around
// numbers, exponents written in several ways and an empty line.
constexpr std::string_view kHandMadeWithCommas =
    "\xEF\xBB\xBF"
    "tempi,couche,li,profil,zetao2,zetaco,zetaco2,zetanox,saturation,pression,variante\r\n"
    "222,20,1500,,0.2314,1e-7,6.2e-4,2e-8,0,,\r\n"
    "380.5,1,50,\"ancien, nom.csv\",0.2314,1e-7,6.2e-4,2e-8,0.25,,\r\n"
    "345.25,2, 75 ,,\"0.2314\",1e-7,6.2e-4,2e-8,0,,3\r\n"
    "318.4,3,100,,0.2314,1E-07,6.2e-4,2e-8,1.1,,\r\n"
    "301.9,4,250,,0.23,1.5e-6,8e-4,1e-7,1.052,,\r\n"
    "288.15,5,+500,,0.23,0,6e-4,0,1,,\r\n"
    "280.65,6,1000,,0.2314,1e-7,0.00062,2e-8,0.75,7.80005e4,\r\n"
    "\r\n"
    "270.4,7,1000,,0.2314,1e-7,6.2e-4,2e-8,1.3,,\r\n"
    "264,8,1000,,0.2314,0.0000001,6.2e-4,2e-8,1,,\r\n"
    "259.3,9,1000,,0.2314,1e-7,6.20E-04,2e-8,1.05,,\r\n"
    "256,10,1000,,0.2314,1e-7,6.2e-4,2e-8,.4,,\r\n"
    "250,11,1500,,0.2314,1e-7,6.2e-4,2e-8,2,,\r\n"
    "244,12,1500,,0.2314,1e-7,6.2e-4,2e-8,1,,\r\n"
    "238,13,1500,,0.2314,1e-7,6.2e-4,2e-8,1,,\r\n"
    "232,14,1500,,0.2314,1e-7,6.2e-4,2e-8,1,,\r\n"
    "226,15,1500,,0.2314,1e-7,6.2e-4,2e-8,1,,\r\n"
    "220,16,1500,,0.2314,1e-7,6.2e-4,2e-8,1,,\r\n"
    "216.65,17,1500,,0.2314,1e-7,6.2e-4,2e-8,1,,\r\n"
    "216.65,18,1500,,0.2314,1e-7,6.2e-4,2e-8,1,,\r\n"
    "218,19,1500,,0.2314,1e-7,6.2e-4,2e-8,1,,\r\n";

// The same as a spreadsheet in a French locale writes it: ";" between fields
// and "," as the decimal mark, LF only.
constexpr std::string_view kHandMadeWithSemicolons =
    "couche;li;tempi;zetao2;zetaco;zetaco2;zetanox;saturation;pression\n"
    "1;50;380,5;0,2314;1e-7;6,2e-4;2e-8;0,25;\n"
    "2;75;345,25;0,2314;1e-7;6,2e-4;2e-8;0;\n"
    "3;100;318,4;0,2314;1e-7;6,2e-4;2e-8;\"1,1\";\n"
    "4;250;301,9;0,23;1,5e-6;8e-4;1e-7;1,052;\n"
    "5;500;288,15;0,23;0;6e-4;0;1;\n"
    "6;1000;280,65;0,2314;1e-7;6,2e-4;2e-8;0,75;78000,5\n"
    "7;1000;270,4;0,2314;1e-7;6,2e-4;2e-8;1,3;\n"
    "8;1000;264;0,2314;0,000000100;6,2e-4;2e-8;1;\n"
    "9;1000;259,3;0,2314;1e-7;6,2e-4;2E-08;1,05;\n"
    "10;1000;256;0,2314;1,E-7;6,2e-4;2e-8;0,4;\n"
    "11;1500;250;0,2314;1e-7;6,2e-4;2e-8;2;\n"
    "12;1500;244;0,2314;1e-7;6,2e-4;2e-8;1;\n"
    "13;1500;238;0,2314;1e-7;6,2e-4;2e-8;1;\n"
    "14;1500;232;0,2314;1e-7;6,2e-4;2e-8;1;\n"
    "15;1500;226;0,2314;1e-7;6,2e-4;2e-8;1;\n"
    "16;1500;220;0,2314;1e-7;6,2e-4;2e-8;1;\n"
    "17;1500;216,650;0,2314;1e-7;6,2e-4;2e-8;1;\n"
    "18;1500;216,65;0,2314;1e-7;6,2e-4;2e-8;1;\n"
    "19;1500;218;0,2314;1e-7;6,2e-4;2e-8;1;\n"
    "20;1500;222;0,2314;1e-7;6,2e-4;2e-8;0;";

// Each text is compared with the profile built in code, not with the other text, so a misreading
// common to both conventions still shows. Between them the two texts also cover numbers such as
// ".4", "1,E-7", "+500" and "7.80005e4", which must all give the doubles the source code gives.
TEST(ProfileFile, BothSpreadsheetConventionsReadAsTheSameDoubles)
{
    const Profile expected = skycalc_test::HandMadeProfile();
    ExpectSameProfile(ReadProfile(kHandMadeWithCommas, "virgules.csv"), expected, "\",\" and \".\"");
    ExpectSameProfile(ReadProfile(kHandMadeWithSemicolons, "points-virgules.csv"), expected, "\";\" and \",\"");
}

TEST(ProfileFile, AProfileWrittenAndReadAgainIsTheSame)
{
    // The source travels with the profile because the writer needs both: the profile gives the
    // figures, the source fills the last two columns, "variante" and "profil".
    std::vector<std::pair<Profile, ProfileSource>> profiles;
    for (int variant = 1; variant <= 3; ++variant)
        profiles.emplace_back(BuiltInProfile(variant), ProfileSource::BuiltIn(variant));
    profiles.emplace_back(skycalc_test::HandMadeProfile(), ProfileSource::File("main.csv"));
    // Every profile is written twice, with "," and then with "." as the decimal mark, and each
    // text goes back through ReadProfile. The names of the source serve only to tell which pair
    // failed.
    for (const auto& [profile, source] : profiles) {
        // In a French spreadsheet's convention too, as a window or skycalc
        // whose decimal separator is a comma writes it.
        const std::string french = ProfileCsv(profile, source, ',');
        // Just the header and the first layer's number are pinned here, since the figures after
        // them differ from one profile to the next. The separator follows from the decimal mark
        // asked for: a comma in the numbers puts ";" between the fields.
        EXPECT_TRUE(
            french.starts_with("couche;li;tempi;zetao2;zetaco;zetaco2;zetanox;saturation;pression;variante;"
                               "profil\r\n1;"))
            << french;
        ExpectSameProfile(ReadProfile(french, "relu.csv"), profile, SourceName(source) + " with \";\" and \",\"");
        const std::string written = ProfileCsv(profile, source);
        ExpectSameProfile(ReadProfile(written, "relu.csv"), profile, SourceName(source));
        // The file is the report of the profile alone, as the command line writes it.
        std::string report;
        // The sink appends each piece to the string, so the report can be compared as one text
        // whatever the sizes of the pieces.
        Output out([&](std::string_view piece) { report += piece; });
        CsvWriter writer(out, source);
        // The local string named report does not hide the namespace here: before "::" the language
        // looks up only names of namespaces, types and templates.
        report::WriteSweep(profile, Only(Section::Profile), {}, writer);
        // Flushing before the comparison makes sure that no text still held by the output is
        // missing from the string.
        out.Flush();
        EXPECT_EQ(written, report) << SourceName(source);
    }
    // The rows below pin exact texts, which a round trip alone cannot do: a change of the written
    // form that still reads back as the same doubles would pass the loop above and fail here.
    const std::string v2 = ProfileCsv(BuiltInProfile(2), ProfileSource::BuiltIn(2));
    // The row of layer 1 ends "1,,2,": saturation 1, no pressure, variant 2 and an empty "profil",
    // as the source is a built-in profile and no file.
    EXPECT_TRUE(
        v2.starts_with("couche,li,tempi,zetao2,zetaco,zetaco2,zetanox,saturation,pression,variante,profil\r\n"
                       "1,1111.111111111111,289.15571001291164,0.21,0.00025,0.005,2e-07,1,,2,\r\n"))
        << v2;
    EXPECT_NE(v2.find("\r\n3,1111.111111111111,279.03445381007106,0.21,0.00025,0.003,2e-07,1.052,,2,\r\n"),
              std::string::npos);
    // Layer 10 is the one that carries the reference pressure, so its row has a figure where those
    // of layers 1 and 3 have an empty field.
    EXPECT_NE(v2.find("\r\n10,1111.111111111111,243.15,0.21,0.00025,0,2e-07,1,30403.275771278186,2,\r\n"),
              std::string::npos);
    // The same row with a decimal comma: the separators and the marks change, while the exponent
    // form 2e-07 and the digits stay as they are.
    EXPECT_NE(ProfileCsv(BuiltInProfile(2), ProfileSource::BuiltIn(2), ',')
                  .find("\r\n10;1111,111111111111;243,15;0,21;0,00025;0;2e-07;1;30403,275771278186;2;\r\n"),
              std::string::npos);
}

// ---- Bad files ----------------------------------------------------------------

// The built-in profile of a variant as lines of fields (the header first,
// layer k on line k + 1): a good file (variant 1's), changed by each case.
using Lines = std::vector<std::vector<std::string>>;
// Writes the built-in profile and splits that text again, so the cases start from what the writer
// really produces. The fields come back without their quotes, and Text does not put any back.
Lines LinesOf(int variant)
{
    Lines lines;
    // ReadRecords returns a variant; if it held something other than the records, std::get would
    // throw and the test would fail here and not later on an empty table.
    const auto read = ReadRecords(ProfileCsv(BuiltInProfile(variant), ProfileSource::BuiltIn(variant)), ',');
    for (const ReadRecord& record : std::get<std::vector<ReadRecord>>(read))
        lines.push_back(record.fields);
    return lines;
}
Lines GoodLines() { return LinesOf(1); }

// The message of the ProfileError that `read` raises, or "read".
std::string MessageOf(const std::function<void()>& read)
{
    // Only a ProfileError is turned into a message. Any other exception leaves this function and
    // fails the test, so a fault of the wrong type cannot pass for an expected one. Code that
    // raises nothing gives "read", which differs from every message expected.
    try {
        read();
    } catch (const ProfileError& e) {
        return e.Message();
    }
    return "read";
}

// Joins the fields as they stand, with no quoting, and ends each line with LF alone. A case whose
// value holds the separator must therefore bring its own quotes, as "\"280,5\"" does; a case with
// a stray quote relies on its reaching the reader untouched.
std::string Text(const Lines& lines, char separator = ',')
{
    std::string text;
    for (const std::vector<std::string>& fields : lines) {
        // The separator goes before each field but the first, so an empty last field still leaves
        // its separator and the number of fields survives.
        for (std::size_t k = 0; k < fields.size(); ++k)
            text += (k ? std::string(1, separator) : "") + fields[k];
        text += "\n";
    }
    return text;
}

// The field `key` of layer `layer`.
std::string& Cell(Lines& lines, int layer, std::string_view key)
{
    // The column is looked up in the header as it stands at that moment, so a case that renames a
    // header field must not ask for the old name afterwards. The key has to be there: for an
    // unknown one the index would be one past the end of the row.
    const auto& header = lines[0];
    const auto column = static_cast<std::size_t>(std::find(header.begin(), header.end(), key) - header.begin());
    return lines[static_cast<std::size_t>(layer)][column];
}

// Removes the field from the header and from all the rows, so that their lengths still agree and
// the missing name is the sole fault.
void DropColumn(Lines& lines, std::string_view key)
{
    // The position is worked out before the loop, because the loop's first step erases the name
    // from the header itself. The key must be in the header, since erasing at the end position is
    // undefined.
    const auto column = std::find(lines[0].begin(), lines[0].end(), key) - lines[0].begin();
    for (auto& fields : lines)
        fields.erase(fields.begin() + column);
}

// One refused file: a change made to a good profile and the message that it must raise. Keeping
// the change as a function lets each case start from its own fresh table.
struct BadFile {
    const char* what;
    // Edits the table before it is joined to text, so it can alter the header, a value or the
    // number of rows and fields.
    std::function<void(Lines&)> change;
    std::string message;  // exactly, or its beginning when it ends with "…"
    int variant = 1;      // whose built-in profile the case changes
};

// Each case spoils one thing in a profile that reads well, so the message can be put down to that
// change. Messages are compared whole wherever possible, because the line, the field and the hint
// are what a user has to go by.
TEST(ProfileFile, EveryBadFileGetsItsMessage)
{
    // The beginning common to all the messages. It holds the bare file name, although the reader
    // is given a path with folders.
    const std::string p = "Profil « essai.csv »";
    const BadFile cases[] = {
        {"a field missing", [](Lines& l) { DropColumn(l, "saturation"); },
         p + ", ligne 1 : le champ « saturation » manque dans l'en-tête"},
        {"empty fields after the header's last",
         [](Lines& l) {
             // The header goes from 11 fields to 13, hence "le premier est le 12e de ses 13
             // champs". The rows below keep their 11 fields, so the expected message also shows
             // that the header is judged before the rows are counted against it.
             l[0].push_back("");
             // A field holding just a blank counts as empty too; the expected message speaks of 2
             // empty fields.
             l[0].push_back(" ");
         },
         p + ", ligne 1 : l'en-tête a 2 champs vides (le premier est le 12e de ses 13 champs) ; chaque champ de "
             "l'en-tête nomme une colonne du profil : retirez les colonnes vides, qu'un tableur ajoute parfois en "
             "fin de ligne"},
        {"an empty field first", [](Lines& l) { l[0][0] = ""; },
         p + ", ligne 1 : l'en-tête a un champ vide (le 1er de ses 11 champs) ; chaque champ de l'en-tête nomme une "
             "colonne du profil : retirez les colonnes vides, qu'un tableur ajoute parfois en fin de ligne"},
        {"fields separated by tabs",
         [](Lines& l) {
             // Each row becomes a single field with tabs inside, so Text writes no comma at all
             // and the header has one unknown name as far as commas go. The expected message
             // recognises the tabs and does not call the name unknown.
             for (auto& fields : l) {
                 std::string joined;
                 for (const std::string& field : fields)
                     joined += (joined.empty() ? "" : "\t") + field;
                 fields = {joined};
             }
         },
         p + ", ligne 1 : l'en-tête semble séparé par des tabulations ; les champs d'un profil sont séparés par « , » "
             "(les nombres avec un point décimal) ou par « ; » (les nombres avec une virgule décimale)"},
        {"an unknown field", [](Lines& l) { l[0][1] = "epaisseur"; },
         p + ", ligne 1, champ « epaisseur » : champ inconnu ; les champs d'un profil sont couche, li, tempi, "
             "zetao2, zetaco, zetaco2, zetanox, saturation et pression"},
        {"a field twice", [](Lines& l) { l[0][3] = "tempi"; },
         p + ", ligne 1, champ « tempi » : champ donné deux fois dans l'en-tête"},
        {"a layer missing", [](Lines& l) { l.erase(l.begin() + 7); },
         p + " : la couche 7 manque ; une ligne par couche, de 1 à 20, est attendue"},
        {"a layer twice", [](Lines& l) { Cell(l, 8, "couche") = "7"; },
         p + ", ligne 9, champ « couche » : la couche 7 est déjà donnée ligne 8"},
        {"layer 21", [](Lines& l) { Cell(l, 20, "couche") = "21"; },
         p + ", ligne 21, champ « couche » : « 21 » n'est pas une couche ; un entier de 1 à 20 est attendu"},
        {"a layer 3.0", [](Lines& l) { Cell(l, 3, "couche") = "3.0"; },
         p + ", ligne 4, champ « couche » : « 3.0 » n'est pas une couche ; un entier de 1 à 20 est attendu"},
        {"not a number", [](Lines& l) { Cell(l, 3, "tempi") = "abc"; },
         p + ", ligne 4, champ « tempi » : « abc » n'est pas un nombre"},
        {"NaN", [](Lines& l) { Cell(l, 4, "zetaco") = "nan"; },
         p + ", ligne 5, champ « zetaco » : « nan » n'est pas un nombre"},
        {"an infinity", [](Lines& l) { Cell(l, 4, "li") = "-inf"; },
         p + ", ligne 5, champ « li » : « -inf » n'est pas un nombre"},
        {"hexadecimal", [](Lines& l) { Cell(l, 4, "li") = "0x1p10"; },
         p + ", ligne 5, champ « li » : « 0x1p10 » n'est pas un nombre"},
        {"a blank inside", [](Lines& l) { Cell(l, 11, "li") = "1 000"; },
         p + ", ligne 12, champ « li » : « 1 000 » n'est pas un nombre"},
        {"an exponent without digits", [](Lines& l) { Cell(l, 11, "li") = "1e"; },
         p + ", ligne 12, champ « li » : « 1e » n'est pas un nombre"},
        {"the other decimal mark", [](Lines& l) { Cell(l, 2, "tempi") = "\"280,5\""; },
         p + ", ligne 3, champ « tempi » : « 280,5 » n'est pas un nombre ; dans ce fichier, dont les champs sont "
             "séparés par « , », la marque décimale est le point"},
        {"a value missing", [](Lines& l) { Cell(l, 2, "saturation") = ""; },
         p + ", ligne 3, champ « saturation » : valeur manquante ; un nombre est attendu"},
        {"beyond the doubles", [](Lines& l) { Cell(l, 2, "li") = "1e400"; },
         p + ", ligne 3, champ « li » : « 1e400 » sort des nombres en double précision"},
        {"a long text, cut", [](Lines& l) { Cell(l, 2, "li") = std::string(100, 'x'); },
         p + ", ligne 3, champ « li » : « " + std::string(40, 'x') + "… » n'est pas un nombre"},
        {"a thickness of 0", [](Lines& l) { Cell(l, 1, "li") = "-0"; },
         p + ", ligne 2, champ « li » : « -0 » est hors limites ; un nombre plus grand que 0 est attendu"},
        {"a fraction above 1", [](Lines& l) { Cell(l, 14, "zetaco2") = "1.5"; },
         p + ", ligne 15, champ « zetaco2 » : « 1.5 » est hors limites ; un nombre de 0 à 1 est attendu"},
        {"a negative saturation", [](Lines& l) { Cell(l, 9, "saturation") = "-1e-3"; },
         p + ", ligne 10, champ « saturation » : « -1e-3 » est hors limites ; un nombre positif ou nul est attendu"},
        {"a pressure of 0", [](Lines& l) { Cell(l, 10, "pression") = "0.0"; },
         p + ", ligne 11, champ « pression » : « 0.0 » est hors limites ; un nombre plus grand que 0 est attendu"},
        {"no reference pressure", [](Lines& l) { Cell(l, 10, "pression") = ""; },
         p + " : aucune couche ne donne la pression de référence (champ « pression ») ; une couche, et une seule, "
             "la donne"},
        {"two reference pressures", [](Lines& l) { Cell(l, 12, "pression") = "50000"; },
         p + ", ligne 13, champ « pression » : la couche 10 (ligne 11) donne déjà la pression de référence ; une "
             "seule couche la donne"},
        {"a field more", [](Lines& l) { l[4].push_back("1"); },
         p + ", ligne 5 : 12 champs au lieu des 11 de l'en-tête (ligne 1)"},
        {"a quote inside a field", [](Lines& l) { Cell(l, 5, "li") = "1\"0"; },
         p + ", ligne 6 : guillemet au milieu d'un champ (un champ qui en contient s'écrit entre guillemets, les "
             "siens doublés)"},
        {"no nitrogen left",
         [](Lines& l) {
             // The three values are exact in binary, so the sum is exactly 1.5 and the rest of
             // nitrogen exactly -0.5, with no rounding in the message. Each one lies within 0 to 1
             // and passes the check of its own field; it is their sum that is refused.
             Cell(l, 12, "zetao2") = "0.75";
             Cell(l, 12, "zetaco") = "0.25";
             Cell(l, 12, "zetaco2") = "0.5";
             // With this gas at 0 the sum in the message has no term for it: terms that are zero
             // are left out.
             Cell(l, 12, "zetanox") = "0";
         },
         p + ", ligne 13 (couche 12) : les fractions massiques et l'eau dépassent 1 : « zetao2 » 0.75 + « zetaco » "
             "0.25 + « zetaco2 » 0.5 ; le reste d'azote serait -0.5 ; en cause, « zetao2 » de la couche 12 "
             "(« 0.75 »), hors de la plage plausible 0.15 … 0.3 (une fraction massique en kg/kg, pas un pourcentage "
             "ni des ppm), « zetaco » de la couche 12 (« 0.25 »), hors de la plage plausible 0 … 0.001 (une "
             "fraction massique en kg/kg, pas un pourcentage ni des ppm) et « zetaco2 » de la couche 12 (« 0.5 »), "
             "hors de la plage plausible 0 … 0.01 (une fraction massique en kg/kg, pas un pourcentage ni des ppm)"},
        {"a layer too thick above the reference", [](Lines& l) { Cell(l, 15, "li") = "1e6"; },
         p + ", ligne 16, champ « li » : « 1e6 » est hors de la plage plausible 1 … 20000 m (l'épaisseur d'une "
             "couche en m, pas en km) ; à la couche 16, la pression calculée n'est pas positive (…"},
        // The column's faults name the inputs of the step that failed: the
        // one outside its plausible range as the field of its line, several
        // after what failed, or, when all are plausible, the inputs the step read.
        // Layer 4's density overflows nothing; layer 3's, from the pressure it gives, does.
        {"a temperature near 0 K", [](Lines& l) { Cell(l, 4, "tempi") = "1e-300"; },
         p + ", ligne 5, champ « tempi » : « 1e-300 » est hors de la plage plausible 150 … 350 K (une température en "
             "K, pas en °C) ; à la couche 3, le calcul de la colonne échoue : Débordement en virgule flottante",
         3},
        {"a huge reference pressure", [](Lines& l) { Cell(l, 10, "pression") = "1e308"; },
         p + ", ligne 11, champ « pression » : « 1e308 » est hors de la plage plausible 10 … 110000 Pa (une "
             "pression en Pa, pas en hPa) ; à la couche 7, le calcul de la colonne échoue : Débordement en virgule "
             "flottante",
         3},
        // Degrees Celsius: layers near 30 K weigh more than the reference pressure.
        {"temperatures in degrees Celsius",
         [](Lines& l) {
             // Gives 49 for layer 1, 40 for layer 10 and 30 for layer 20. All are above 0, so no
             // field is refused by itself; the failure comes from the pressure, worked out upward
             // from layer 10 until it falls below 0 at layer 18.
             for (int i = 1; i <= kLayers; ++i)
                 Cell(l, i, "tempi") = std::to_string(50 - i);
         },
         p + ", ligne 19 (couche 18) : la pression calculée n'est pas positive (-2.4711628725044E-7 Pa) : les "
             "couches 10 à 17 pèsent plus que la pression de référence ; en cause, « tempi » des couches 10 à 17, "
             "hors de la plage plausible 150 … 350 K (une température en K, pas en °C)"},
        {"a layer in degrees Celsius, another in km",
         [](Lines& l) {
             // Both inputs of layer 10 are implausible, and the fault shows one layer higher,
             // where the pressure is what layer 10's weight leaves. The message names "li" before
             // "tempi" although they are set here in the other order.
             Cell(l, 10, "tempi") = "12";
             Cell(l, 10, "li") = "1e5";
         },
         p + ", ligne 12 (couche 11) : la pression calculée n'est pas positive (-8562992.91383336 Pa) : la couche 10 "
             "pèse plus que la pression de référence ; en cause, « li » de la couche 10 (« 1e5 »), hors de la plage "
             "plausible 1 … 20000 m (l'épaisseur d'une couche en m, pas en km) et « tempi » de la couche 10 "
             "(« 12 »), hors de la plage plausible 150 … 350 K (une température en K, pas en °C)"},
        // Warm layers' saturation as a percentage: the sum names it.
        {"a saturation in per cent", [](Lines& l) { Cell(l, 2, "saturation") = "105.2"; },
         p + ", ligne 3, champ « saturation » : « 105.2 » est hors de la plage plausible 0 … 3 (un multiple de la "
             "limite de condensation, pas un pourcentage) ; à la couche 2, les fractions massiques et l'eau dépassent "
             "1 : « zetao2 » 0.21 + « zetaco » 0.00025 + « zetaco2 » 0.004 + « zetanox » 2E-7 + eau 1.43242889108254 "
             "(« saturation » 105.2 fois la limite de condensation 0.0136162442118112) ; le reste d'azote serait "
             "-0.646679091082537",
         3},
        // Every input plausible, and yet 10 Pa at the ground cannot carry 20 km of air.
        {"plausible inputs that fail",
         [](Lines& l) {
             // The reference has to leave layer 10 before layer 1 can hold it; with both filled
             // the file would be refused for its two reference pressures and the column never
             // computed.
             Cell(l, 10, "pression") = "";
             // 10 Pa and the 20000 m below are the very ends of their plausible ranges, 10 …
             // 110000 Pa and 1 … 20000 m, and the ends belong to the ranges. Layer 1 then weighs
             // about 23.3 Pa, which leaves -13.3 Pa for layer 2, and the message can only list the
             // inputs it read.
             Cell(l, 1, "pression") = "10";
             Cell(l, 1, "li") = "20000";
         },
         p + ", ligne 3 (couche 2) : la pression calculée n'est pas positive (-13.2616741073976 Pa) : la couche 1 "
             "pèse plus que la pression de référence ; ce calcul a lu « li » de la couche 1, « tempi », les "
             "fractions massiques et « saturation » de la couche 1 et « pression » de la couche 1, chacun dans sa "
             "plage plausible"},
        {"a cloud denser than water",
         [](Lines& l) {
             // A layer made to fail on its density and not on its pressure. The expected text
             // stops at the opening bracket, so the computed figure is not pinned.
             Cell(l, 10, "tempi") = "372";
             // Assigning a single character to a std::string replaces its whole content, so each
             // field becomes the text "0".
             for (const char* gas : {"zetao2", "zetaco", "zetaco2", "zetanox"})
                 Cell(l, 10, gas) = '0';
             Cell(l, 10, "saturation") = "1.02";
             Cell(l, 10, "pression") = "1e10";
         },
         p + ", ligne 11 (couche 10) : la densité calculée n'est pas positive (…"},
        {"a fault of the arithmetic", [](Lines& l) { Cell(l, 10, "tempi") = "5e-307"; },
         p + ", ligne 11, champ « tempi » : « 5e-307 » est hors de la plage plausible 150 … 350 K (une température "
             "en K, pas en °C) ; à la couche 10, le calcul de la colonne échoue : Débordement en virgule flottante"},
    };
    // The cases are independent: the table is built again for each one, from the variant it names,
    // and a case that fails does not stop the next.
    for (const BadFile& c : cases) {
        Lines lines = LinesOf(c.variant);
        c.change(lines);
        // The path has folders in front of the name so that a message quoting the whole path would
        // not match.
        const std::string message = MessageOf([&] { ReadProfile(Text(lines), "/un/dossier/essai.csv"); });
        // The ending "…" takes three bytes in UTF-8, which is what the substr removes before the
        // beginnings are compared. A "…" elsewhere, as in the ranges, is ordinary text and is
        // compared like the rest.
        if (c.message.ends_with("…"))
            EXPECT_TRUE(message.starts_with(c.message.substr(0, c.message.size() - 3))) << c.what << ": " << message;
        else
            EXPECT_EQ(message, c.message) << c.what;
    }
    // The good file itself reads.
    EXPECT_NO_THROW(ReadProfile(Text(GoodLines()), "essai.csv"));
}

// A refused file's fault as a value: its kind and its place (the line, the
// field, the layer), what an editor of the layers finds too.
TEST(ProfileFile, AFaultIsAValueWithItsPlace)
{
    using Kind = ProfileProblem::Kind;
    const struct {
        const char* what;
        std::function<void(Lines&)> change;
        Kind kind;
        int line;
        std::string field;
        // 0 means that the case does not check the layer. For a layer given twice it is the number
        // repeated, 7, and not the row's position, 8.
        int layer;
    } cases[] = {
        {"a field missing", [](Lines& l) { DropColumn(l, "saturation"); }, Kind::FieldMissing, 1, "", 0},
        {"not a number", [](Lines& l) { Cell(l, 3, "tempi") = "abc"; }, Kind::NotANumber, 4, "tempi", 3},
        {"a layer twice", [](Lines& l) { Cell(l, 8, "couche") = "7"; }, Kind::LayerTwice, 9, "couche", 7},
        {"a layer missing", [](Lines& l) { l.erase(l.begin() + 7); }, Kind::LayerMissing, 0, "", 7},
        {"a fraction above 1", [](Lines& l) { Cell(l, 14, "zetaco2") = "1.5"; }, Kind::Check, 15, "zetaco2", 14},
        {"no nitrogen left", [](Lines& l) { Cell(l, 12, "zetao2") = "1"; }, Kind::Check, 13, "", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lines lines = GoodLines();
        c.change(lines);
        try {
            ReadProfile(Text(lines), "/un/dossier/essai.csv");
            // Reached only if the bad file was accepted. Without it such a case would pass
            // silently, since the checks are all in the handler. It records the failure and lets
            // the other cases run.
            ADD_FAILURE() << "read";
        } catch (const ProfileError& e) {
            const ProfileProblem& problem = e.Problem();
            EXPECT_EQ(problem.kind, c.kind);
            // The value keeps the full path, while the message made from it shows the file's name
            // alone.
            EXPECT_EQ(problem.place.file, "/un/dossier/essai.csv");
            EXPECT_EQ(problem.place.line, c.line);
            EXPECT_EQ(problem.place.field, c.field);
            if (c.layer != 0) {
                EXPECT_EQ(problem.place.layer, c.layer);
            }
            // The message can be built again from the value alone. The point is the decimal mark
            // here because ReadProfile was called without one.
            EXPECT_EQ(e.Message(), ProfileProblemText(problem, '.'));
        }
    }
}

// The numbers a message computes take the decimal separator in force where it
// is shown; the file's own texts stay as written.
TEST(ProfileFile, ComputedNumbersTakeTheSeparatorInForce)
{
    // The expected text shows both kinds of number: the field as typed, "105.2", and the same
    // quantity as a computed term, "105,2". The water is 105,2 × 0,00903131515192438 =
    // 0,950094353982445, and with the gases the sum passes 1 by 0,163344553982445.
    Lines lines = GoodLines();
    Cell(lines, 3, "saturation") = "105.2";
    EXPECT_EQ(MessageOf([&] { ReadProfile(Text(lines), "essai.csv", ','); }),
              "Profil « essai.csv », ligne 4, champ « saturation » : « 105.2 » est hors de la plage plausible 0 … 3 "
              "(un multiple de la limite de condensation, pas un pourcentage) ; à la couche 3, les fractions "
              "massiques et l'eau dépassent 1 : « zetao2 » 0,21 + « zetaco » 0,00025 + « zetaco2 » 0,003 + "
              "« zetanox » 2E-7 + eau 0,950094353982445 (« saturation » 105,2 fois la limite de condensation "
              "0,00903131515192438) ; le reste d'azote serait -0,163344553982445");
    Lines thin = GoodLines();
    // 0.0005 lies within 0 to 1, so it is accepted, but below the plausible 0.15. This gives a
    // warning and no error, to show that the range in a warning follows the separator as well.
    Cell(thin, 1, "zetao2") = "0.0005";
    ProfileWarnings warnings;
    ReadProfile(Text(thin), "essai.csv", ',', &warnings);
    EXPECT_EQ(warnings, ProfileWarnings{"Profil « essai.csv », ligne 2, champ « zetao2 » : « 0.0005 » est hors de la "
                                        "plage plausible 0,15 … 0,3 (une fraction massique en kg/kg, pas un "
                                        "pourcentage ni des ppm) ; valeur acceptée"});
}

// A value outside its plausible range is kept as it is, and said once per
// field and layer.
TEST(ProfileFile, ImplausibleValuesAreWarnedAboutAndKept)
{
    // Two kinds of limits meet in these cases: those that refuse a file, tested above, and the
    // narrower plausible ranges, outside which a value is taken as given and reported.
    const std::string p = "Profil « essai.csv »";
    const std::string percent =
        " est hors de la plage plausible 0 … 3 (un multiple de la limite de condensation, pas un pourcentage) ; "
        "valeur acceptée";
    struct Case {
        const char* what;
        int variant;
        std::function<void(Lines&)> change;
        ProfileWarnings warnings;
    };
    const Case cases[] = {
        {"saturations in per cent",
         3,
         [](Lines& l) {
             // The figure that has layer 2 of this variant refused is accepted here: the expected
             // result is three warnings, so at these layers 105.2 times the condensation limit
             // still leaves room for nitrogen. Each layer gets its own warning.
             for (int i = 6; i <= 8; ++i)
                 Cell(l, i, "saturation") = "105.2";
         },
         {p + ", ligne 7, champ « saturation » : « 105.2 »" + percent,
          p + ", ligne 8, champ « saturation » : « 105.2 »" + percent,
          p + ", ligne 9, champ « saturation » : « 105.2 »" + percent}},
        {"a ground pressure in hPa",
         1,
         [](Lines& l) {
             // Moves the reference to the ground, again emptying layer 10 first. 1013 lies within
             // the 10 … 110000 Pa allowed for a reference in general, so it is the narrower range
             // of the ground, 50000 … 110000 Pa, that reports it.
             Cell(l, 10, "pression") = "";
             Cell(l, 1, "pression") = "1013";
         },
         {p + ", ligne 2, champ « pression » : « 1013 » met le sol (couche 1) à 1013 Pa, hors de la plage plausible "
              "50000 … 110000 Pa (une pression en Pa, pas en hPa) ; valeur acceptée"}},
        // Given in layer 10, in hPa: the ground it gives is what shows it.
        {"a reference pressure in hPa",
         1,
         [](Lines& l) { Cell(l, 10, "pression") = "304.03"; },
         {p + ", ligne 11, champ « pression » : « 304.03 » met le sol (couche 1) à 1012.1157649512 Pa, hors de la "
              "plage plausible 50000 … 110000 Pa (une pression en Pa, pas en hPa) ; valeur acceptée"}},
        {"a reference pressure beyond any layer's",
         1,
         [](Lines& l) { Cell(l, 10, "pression") = "3e6"; },
         {p + ", ligne 11, champ « pression » : « 3e6 » est hors de la plage plausible 10 … 110000 Pa (une pression "
              "en Pa, pas en hPa) ; valeur acceptée"}},
        {"huge layers at both ends",
         1,
         [](Lines& l) {
             // The end layers can be this thick without a failure because pressures are worked out
             // from layer 10 outward, each layer's weight counting for the next one away from it,
             // and nothing lies beyond layers 1 and 20. The total height is far out of range too,
             // yet the two fields alone are reported.
             Cell(l, 1, "li") = "1e300";
             Cell(l, 20, "li") = "1e300";
         },
         {p + ", ligne 2, champ « li » : « 1e300 » est hors de la plage plausible 1 … 20000 m (l'épaisseur d'une "
              "couche en m, pas en km) ; valeur acceptée",
          p + ", ligne 21, champ « li » : « 1e300 » est hors de la plage plausible 1 … 20000 m (l'épaisseur d'une "
              "couche en m, pas en km) ; valeur acceptée"}},
        // Each layer plausible, the column far above the lower atmosphere.
        {"a column too high",
         1,
         [](Lines& l) {
             // Each 3000 m is well within a layer's 1 … 20000 m, but 20 × 3000 = 60000 m is more
             // than the 50000 m allowed for the whole column. The warning has no line, as no
             // single layer causes it.
             for (int i = 1; i <= kLayers; ++i)
                 Cell(l, i, "li") = "3000";
             Cell(l, 10, "pression") = "";
             // A plausible ground pressure given directly, so that the height is all there is to
             // warn about.
             Cell(l, 1, "pression") = "101325";
         },
         {p + " : champ « li » : les couches montent à 60000 m (somme des épaisseurs), hors de la plage plausible "
              "100 … 50000 m (des épaisseurs en m, pas en km) ; valeurs acceptées"}},
        {"thicknesses in km",
         1,
         [](Lines& l) {
             // Ten layers of 1.5 and ten of 1 make 25 m, below the 100 m expected of a column. No
             // value is below 1, the lower end of a layer's range, so the mistake of unit shows in
             // the sum alone.
             for (int i = 1; i <= kLayers; ++i)
                 Cell(l, i, "li") = i <= 10 ? "1.5" : "1";
             Cell(l, 10, "pression") = "";
             Cell(l, 1, "pression") = "101325";
         },
         {p + " : champ « li » : les couches montent à 25 m (somme des épaisseurs), hors de la plage plausible "
              "100 … 50000 m (des épaisseurs en m, pas en km) ; valeurs acceptées"}},
        {"gases in ppm and a hot layer",
         1,
         [](Lines& l) {
             // 0.12 and 0.03 would be refused only if the fractions with water passed 1, which
             // they do not, so both are kept. The warnings come in the order of the fields within
             // a line, then line by line.
             Cell(l, 5, "zetaco") = "0.12";
             Cell(l, 5, "zetanox") = "0.03";
             Cell(l, 6, "tempi") = "351";
         },
         {p + ", ligne 6, champ « zetaco » : « 0.12 » est hors de la plage plausible 0 … 0.001 (une fraction massique "
              "en kg/kg, pas un pourcentage ni des ppm) ; valeur acceptée",
          p + ", ligne 6, champ « zetanox » : « 0.03 » est hors de la plage plausible 0 … 0.0001 (une fraction "
              "massique en kg/kg, pas un pourcentage ni des ppm) ; valeur acceptée",
          p + ", ligne 7, champ « tempi » : « 351 » est hors de la plage plausible 150 … 350 K (une température en K, "
              "pas en °C) ; valeur acceptée"}},
        {"the edges of the ranges",
         1,
         [](Lines& l) {
             // Values exactly on a limit give no warning: both ends of the temperature range, the
             // upper end for saturation and the lower one for thickness. Together with the 351
             // above, this fixes on which side of 350 the range closes.
             Cell(l, 5, "tempi") = "350";
             Cell(l, 6, "tempi") = "150";
             Cell(l, 7, "saturation") = "3";
             Cell(l, 8, "li") = "1";
         },
         {}},
    };
    for (const Case& c : cases) {
        Lines lines = LinesOf(c.variant);
        c.change(lines);
        const std::string text = Text(lines);
        // The list starts with an entry so that a reader that added to it, or left it alone when
        // there is nothing to say, would fail, above all in the last case, where the result must
        // be empty.
        ProfileWarnings warnings{"from before"};
        // The caller that passes a list and the one that passes none must get the same profile:
        // asking for warnings may not alter a value or refuse a file.
        const Profile profile = ReadProfile(text, "essai.csv", '.', &warnings);
        EXPECT_EQ(warnings, c.warnings) << c.what;
        // The values are kept as they are: the same profile as read without warnings.
        ExpectSameProfile(profile, ReadProfile(text, "essai.csv"), c.what);
    }
}

// The built-in profiles and the example profiles lie within every plausible range.
TEST(ProfileFile, TheBuiltInAndExampleProfilesGiveNoWarning)
{
    // The built-in profiles go through their written form, so the ranges are checked on the
    // numbers a user would find in a saved file.
    for (int variant = 1; variant <= 3; ++variant) {
        ProfileWarnings warnings;
        ReadProfile(ProfileCsv(BuiltInProfile(variant), ProfileSource::BuiltIn(variant)), "v.csv", '.', &warnings);
        EXPECT_EQ(warnings, ProfileWarnings{}) << variant;
    }
    // Counting the files keeps the test from passing on an empty folder. A new example profile
    // means changing the number below.
    int examples = 0;
    // The iterator does not go into subfolders, so CSV files kept in one, such as soundings, are
    // neither read as profiles nor counted.
    for (const auto& entry : std::filesystem::directory_iterator(SKYCALC_EXAMPLE_PROFILES)) {
        if (entry.path().extension() != ".csv")
            continue;
        ++examples;
        ProfileWarnings warnings;
        ReadProfileFile(entry.path().string(), '.', &warnings);
        EXPECT_EQ(warnings, ProfileWarnings{}) << entry.path();
    }
    EXPECT_EQ(examples, 4);
}

// Whether `text` holds `range` whole: no more digits of its last number after it.
bool HoldsRange(const std::string& text, const std::string& range)
{
    // Checks the bounds first, so a range that ends the text counts as whole.
    const auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    // Looks at every occurrence, since the first may be the beginning of a longer range while a
    // later one is whole.
    for (std::size_t at = text.find(range); at != std::string::npos; at = text.find(range, at + 1)) {
        const std::size_t after = at + range.size();
        const bool mark = after < text.size() && (text[after] == '.' || text[after] == ',');
        // For "0 … 3", the text "0 … 350" is rejected by its next digit and "0 … 3.5" by the mark
        // followed by a digit, but "0 … 3." at the end of a sentence is accepted.
        if (!digit(after) && !(mark && digit(after + 1)))
            return true;
    }
    return false;
}

// The profiles' document's table of fields, and the manual page, give each
// plausible range as the messages write it.
TEST(ProfileFile, TheDocumentsGiveThePlausibleRanges)
{
    std::ifstream file(SKYCALC_PROFILES_DOC);
    ASSERT_TRUE(file) << SKYCALC_PROFILES_DOC;
    // The rows of the table of profile fields, below its header.
    std::vector<std::string> rows;
    // The rows are taken from the line after the header down to the first line that is no table
    // row. The rule under the header is collected as well, which does no harm as it never starts
    // with a field's name.
    bool inTable = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("| field | meaning | unit | accepted | plausible"))
            inTable = true;
        else if (inTable && !line.starts_with("|"))
            break;
        else if (inTable)
            rows.push_back(line);
    }
    ASSERT_FALSE(rows.empty()) << "no table of profile fields in " SKYCALC_PROFILES_DOC;
    // Returns a copy of the field's row, or an empty text if there is none. An empty row holds no
    // range, so a field absent from the table fails in the check below under its own name.
    const auto row = [&](std::string_view field) {
        for (const std::string& r : rows) {
            if (r.starts_with("| `" + std::string(field) + "` |"))
                return r;
        }
        return std::string();
    };
    // The range is written by the function that serves the messages, so changing a limit in the
    // code makes this test fail until the document gives the new one.
    const auto expect = [&](std::string_view field, const PlausibleRange& range) {
        const std::string r = row(field);
        EXPECT_TRUE(HoldsRange(r, PlausibleRangeText(range, '.')))
            << field << ": " << PlausibleRangeText(range, '.') << " not in " << r;
    };
    // These three ranges are added by hand because they bear on the column, its reference and its
    // ground; the loop adds the ranges of the single inputs. The whole list is kept for the manual
    // page.
    std::vector<const PlausibleRange*> ranges = {&ColumnTopPlausible(), &ReferencePressurePlausible(),
                                                 &GroundPressurePlausible()};
    for (const ProfileInput& input : ProfileInputs()) {
        expect(input.name, input.plausible);
        ranges.push_back(&input.plausible);
    }
    // A row can have to hold several ranges: "li" gives the height of the whole column beside a
    // layer's thickness, and "pression" the range of the reference and the narrower one of the
    // ground.
    expect("li", ColumnTopPlausible());
    expect("pression", ReferencePressurePlausible());
    expect("pression", GroundPressurePlausible());

    // The manual page, in French, with unbreakable blanks ("\ ").
    std::ifstream manual(SKYCALC_MANUAL);
    ASSERT_TRUE(manual) << SKYCALC_MANUAL;
    std::string page((std::istreambuf_iterator<char>(manual)), std::istreambuf_iterator<char>());
    // Each turn replaces one escaped blank and searches again from the start; it ends because
    // every replacement removes a backslash. Without this the ranges, written with plain blanks,
    // would not be found.
    for (std::size_t at; (at = page.find("\\ ")) != std::string::npos;)
        page.replace(at, 2, " ");
    // The manual is searched as a whole and not by field, so this shows that a range appears in
    // the page, not that it stands beside the right name.
    for (const PlausibleRange* range : ranges)
        EXPECT_TRUE(HoldsRange(page, PlausibleRangeText(*range, ','))) << PlausibleRangeText(*range, ',');
}

TEST(ProfileFile, NumbersFollowTheConventionOfTheHeader)
{
    Lines lines = GoodLines();
    // Starts below the header, whose names are left alone. Numbers such as 2e-07 have no mark to
    // change and are valid in both conventions.
    for (std::size_t k = 1; k < lines.size(); ++k) {
        for (std::string& field : lines[k])
            std::replace(field.begin(), field.end(), '.', ',');
    }
    // The values need no quotes even though they hold commas, because ";" now separates the
    // fields.
    EXPECT_NO_THROW(ReadProfile(Text(lines, ';'), "essai.csv"));
    // One number with a point in a file of the other convention: it is refused, not guessed at,
    // and the message says which mark the separator calls for.
    Cell(lines, 2, "tempi") = "280.5";
    EXPECT_EQ(MessageOf([&] { ReadProfile(Text(lines, ';'), "essai.csv"); }),
              "Profil « essai.csv », ligne 3, champ « tempi » : « 280.5 » n'est pas un nombre ; dans ce fichier, "
              "dont les champs sont séparés par « ; », la marque décimale est la virgule");
}

TEST(ProfileFile, AFileThatIsNotTextOrTooLarge)
{
    const std::string good = Text(GoodLines());
    // Takes a std::string, whose length is explicit, so the case with a zero byte reaches the
    // reader whole and is not cut there.
    const auto message = [](const std::string& bytes) { return MessageOf([&] { ReadProfile(bytes, "essai.csv"); }); };
    const std::string p = "Profil « essai.csv »";
    // The last case is a good profile followed by enough empty lines to make it one byte larger
    // than the maximum. Since empty lines are otherwise accepted, the size is the only thing wrong
    // with it, and the check after the loop shows that one byte less is read.
    const std::pair<std::string, std::string> cases[] = {
        {"", p + " : le fichier est vide ; une ligne d'en-tête, puis une ligne par couche de 1 à 20, sont attendues"},
        {"\n\r\n\n", p + " : le fichier est vide ; une ligne d'en-tête, puis une ligne par couche de 1 à 20, sont "
                         "attendues"},
        {good.substr(0, 200) + std::string(1, '\0') + good.substr(200), p + ", ligne 3 : octet nul ; ce n'est pas un "
                                                                            "fichier texte"},
        {"couche,li\nl\xC3\x28\n", p + ", ligne 2 : le texte n'est pas en UTF-8"},       // a broken sequence
        {"couche,li\n\n\xC0\xAF\n", p + ", ligne 3 : le texte n'est pas en UTF-8"},      // an overlong form
        {"couche,li\xED\xA0\x80\n", p + ", ligne 1 : le texte n'est pas en UTF-8"},      // a surrogate
        {"couche,li\xF4\x90\x80\x80\n", p + ", ligne 1 : le texte n'est pas en UTF-8"},  // above U+10FFFF
        {"couche,li\xE2\x82\n", p + ", ligne 1 : le texte n'est pas en UTF-8"},          // cut short
        {good + std::string(kMaxProfileBytes - good.size() + 1, '\n'),
         p + " : le fichier dépasse 1 Mo ; un profil en fait quelques kilo-octets"},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(message(bytes), expected) << bytes.substr(0, 40);
    // Exactly the largest size, empty lines after the profile: read.
    EXPECT_EQ(message(good + std::string(kMaxProfileBytes - good.size(), '\n')), "read");
    // UTF-8 is read as such: a layer's number after a non-breaking space is still not a number.
    EXPECT_EQ(message("li\xC2\xA0,couche\n"), p + ", ligne 1, champ « li\xC2\xA0 » : champ inconnu ; les champs d'un "
                                                  "profil sont couche, li, tempi, zetao2, zetaco, zetaco2, "
                                                  "zetanox, saturation et pression");
}

TEST(ProfileFile, AFileOnDiskByItsPath)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "skycalc-profile-test";
    // Accepts a folder that already exists, as a run stopped by a failed assertion would leave it;
    // the file in it is then overwritten.
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "brouillard.csv").string();
    const Profile profile = skycalc_test::HandMadeProfile();
    {
        // Binary mode keeps the CR LF of the text as written on platforms that translate line
        // ends. The block closes the file before it is read back below.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string text = ProfileCsv(profile, ProfileSource::File(path));
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    ExpectSameProfile(ReadProfileFile(path), profile, path);

    // The message names the file, not its folder, and gives the system's reason.
    const auto message = [](const std::string& p) { return MessageOf([&] { ReadProfileFile(p); }); };
    // The system's reason in the brackets depends on the platform and its language, so the
    // comparison stops just before it.
    const std::string absent = message((folder / "absent.csv").string());
    EXPECT_TRUE(absent.starts_with("Profil « absent.csv » : le fichier ne peut pas être ouvert (")) << absent;
    EXPECT_EQ(absent.find(folder.string()), std::string::npos) << absent;
    // A folder given as a file has its own message, "lu" in place of "ouvert": the fault is found
    // on reading and not on opening. The folder must still exist here, so it is removed after this
    // check.
    const std::string directory = message(folder.string());
    EXPECT_TRUE(directory.starts_with("Profil « skycalc-profile-test » : le fichier ne peut pas être lu ("))
        << directory;
    std::filesystem::remove_all(folder);
}

}  // namespace

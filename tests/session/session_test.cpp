/*
 * Checks how a choice of source becomes a resolved profile and a filled column, and how typed
 * droplet sizes become numbers. The source tests resolve a variant, a file or a text, then compare
 * profile, name, warnings and column with those got by calling the model or the reader directly.
 * The wrong choices are judged by the exact message they raise. The droplet tests go from the
 * decimal mark a policy picks, to one size read, to sweeps appended to a shared list under a limit
 * on its length.
 */
#include "atmosphere/report/profile_write.h"
#include "atmosphere/session/column_source.h"
#include "atmosphere/session/limits.h"
#include "atmosphere/session/opened_text.h"
#include "atmosphere/sweep/droplet_sizes.h"

#include "numeric/errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace atmosphere;
using namespace atmosphere::session;

// The macro must expand to a string literal, since the path is joined to it by literal
// concatenation at compile time.
const std::string kFog = SKYCALC_EXAMPLE_PROFILES "/brouillard.csv";

// Binary mode keeps the line ends as they are in the file, so the text given to a resolver has the
// same bytes as the file. A path that cannot be opened gives an empty text, with no error here.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two profiles are the same when their files are: each number is written as
// a text that reads back as the same double.
std::string Csv(const Profile& profile) { return report::ProfileCsv(profile, ProfileSource::BuiltIn(1)); }

// Only SourceError is turned into text; an exception of another type passes through and fails the
// test. A call that raises nothing gives "(no error)", which matches none of the expected
// messages, so a missing refusal shows up as a plain difference.
std::string MessageOf(const auto& call)
{
    try {
        call();
    } catch (const SourceError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ColumnSource, EachVariantIsItsBuiltInProfileAndFillsAsTheVariant)
{
    for (int number = 1; number <= 3; ++number) {
        const FilledSource filled = ResolveAndFill(VariantSource{number}, ',');
        EXPECT_EQ(Csv(filled.resolved.profile), Csv(BuiltInProfile(number)));
        EXPECT_EQ(SourceName(filled.resolved.source), "variante " + std::to_string(number));
        EXPECT_TRUE(filled.resolved.warnings.empty());
        LayerColumn expected;
        FillColumn(expected, number);
        // Column values are compared exactly, without tolerance: both columns must come from the
        // same arithmetic on the same profile.
        EXPECT_EQ(filled.column.pi.values(), expected.pi.values()) << number;
        EXPECT_EQ(filled.column.rhoi.values(), expected.rhoi.values()) << number;
        EXPECT_EQ(filled.column.zetah2ols.values(), expected.zetah2ols.values()) << number;
    }
}

TEST(ColumnSource, AFileAndTheSameTextUnderItsNameResolveAlike)
{
    const ResolvedSource file = Resolve(FileSource{kFog}, '.');
    const ResolvedSource text = Resolve(TextSource{FileText(kFog), "brouillard.csv"}, '.');
    // The name shown is the last part of the path, which is why the text source is given
    // "brouillard.csv" to match it.
    EXPECT_EQ(SourceName(file.source), "profil brouillard.csv");
    EXPECT_EQ(SourceName(text.source), "profil brouillard.csv");
    EXPECT_EQ(Csv(file.profile), Csv(report::ReadProfileFile(kFog)));
    EXPECT_EQ(Csv(text.profile), Csv(file.profile));
    EXPECT_EQ(text.warnings, file.warnings);

    const FilledSource filled = ResolveAndFill(TextSource{FileText(kFog), "brouillard.csv"}, '.');
    LayerColumn expected;
    FillColumn(expected, file.profile);
    EXPECT_EQ(filled.column.pi.values(), expected.pi.values());
    EXPECT_EQ(filled.column.zetah2ols.values(), expected.zetah2ols.values());
}

TEST(ColumnSource, ProfilesThatCannotBeUsedSayWhyUnderTheirName)
{
    try {
        Resolve(TextSource{"couche,li\n1,2\n", "mon profil.csv"}, ',');
        ADD_FAILURE() << "a profile with fields missing was accepted";
    } catch (const report::ProfileError& e) {
        EXPECT_NE(e.Message().find("mon profil.csv"), std::string::npos) << e.Message();
    }
    // An absent file is a ProfileError too, like a bad content, so a caller catches both the same
    // way.
    EXPECT_THROW(Resolve(FileSource{SKYCALC_EXAMPLE_PROFILES "/absent.csv"}, '.'), report::ProfileError);
}

TEST(ColumnSource, TheMessagesOfAWrongChoice)
{
    EXPECT_EQ(BadVariantMessage("4"), "variante incorrecte « 4 » : 1, 2 ou 3 attendu");
    const struct {
        std::string_view text;
        int variant;  // 0: refused
    } texts[] = {{"1", 1}, {"2", 2},  {"3", 3},  {"0", 0},   {"4", 0},
                 {"", 0},  {"12", 0}, {" 1", 0}, {"1.0", 0}, {"un", 0}};
    for (const auto& [text, variant] : texts) {
        // Going through both functions checks that a refused text is quoted as typed: " 1" keeps
        // its blank and "1.0" is not taken for 1.
        if (variant != 0)
            EXPECT_EQ(CheckVariant(VariantOfText(text)), variant);
        else
            EXPECT_EQ(MessageOf([&] { CheckVariant(VariantOfText(text)); }), BadVariantMessage(text)) << text;
    }
    EXPECT_EQ(CheckedVariant(3, "3"), 3);
    // The number decides and the text is only quoted: -1 is refused, but the message names "True".
    EXPECT_EQ(MessageOf([] { CheckedVariant(-1, "True"); }), "variante incorrecte « True » : 1, 2 ou 3 attendu");
    // A VariantSource can hold any number; the refusal comes when it is resolved.
    EXPECT_EQ(MessageOf([] { Resolve(VariantSource{7}, '.'); }), BadVariantMessage("7"));

    constexpr std::string_view kOne =
        " s'excluent : la colonne vient d'une variante, d'un profil, d'une atmosphère "
        "type ou d'un radiosondage";
    EXPECT_EQ(MessageOf([] {
                  CheckOneSource({{"--variant", true}, {"--profile", true}});
              }),
              "--variant et --profile" + std::string(kOne));
    // Only the names whose flag is true are told, in list order: of these four, the second and the
    // fourth.
    EXPECT_EQ(MessageOf([] {
                  CheckOneSource({{"variant", false}, {"profile", true}, {"atmosphere", false}, {"sounding", true}});
              }),
              "profile et sounding" + std::string(kOne));
    for (const bool variant : {false, true})
        EXPECT_NO_THROW(CheckOneSource({{"--variant", variant}, {"--profile", !variant}}));
    // No source chosen at all is accepted here; only two or more exclude each other.
    EXPECT_NO_THROW(CheckOneSource({{"--variant", false}, {"--profile", false}}));
}

// A file whose kind its content tells: a profile file, else a sounding;
// refused, the refusal of the kind it begins as.
TEST(ColumnSource, AnOpenedTextIsAProfileElseASounding)
{
    const std::string soundings = SKYCALC_EXAMPLE_PROFILES "/sondages/";
    const std::string dewAbove =
        "hauteur (m);pression (hPa);température (°C);point de rosée (°C)\r\n300;978;-3;-4,1\r\n531;950;1,8;6,2\r\n";
    std::string listing = FileText(soundings + "inversion-hiver.txt");
    // Seven characters replace seven, so the listing's columns stay aligned and the pressure is
    // the only fault. Were the text not found, replace would throw std::out_of_range.
    listing.replace(listing.find("  965.0"), 7, "  985.0");  // a pressure that rises
    const struct {
        std::string name, text;
        std::string source;   // its name once resolved; empty: refused
        std::string refusal;  // the start of the refusal
    } cases[] = {
        {"brouillard.csv", FileText(kFog), "profil brouillard.csv", {}},
        {"inversion-hiver.txt", FileText(soundings + "inversion-hiver.txt"), "radiosondage inversion-hiver.txt", {}},
        {"annuelle.csv", FileText(soundings + "reference-annuelle.csv"), "radiosondage annuelle.csv", {}},
        {"rosée.csv",
         dewAbove,
         {},
         "Sondage « rosée.csv », ligne 3, colonne « point de rosée (°C) » : « 6,2 » dépasse"},
        {"montée.txt", listing, {}, "Sondage « montée.txt », ligne 8, colonne « PRES » : « 985.0 » dépasse"},
        {"court.csv", "couche,li\n1,2\n", {}, "Profil « court.csv »"},
        {"texte.txt", "ni l'un ni l'autre\n", {}, "Profil « texte.txt », ligne 1"},
    };
    // Each case is checked on both paths: a text wrongly accepted fails against its empty source
    // name, and one wrongly refused fails because its source name is not empty.
    for (const auto& c : cases) {
        try {
            const ResolvedSource resolved = ResolveOpenedText(c.name, c.text, ',');
            EXPECT_EQ(SourceName(resolved.source), c.source) << c.name;
            if (resolved.source.kind == ProfileSource::Kind::Sounding) {
                // A text recognised as a sounding must give the same profile as one declared to be
                // a sounding.
                EXPECT_EQ(Csv(resolved.profile),
                          Csv(Resolve(SoundingSource{c.name, c.text, std::nullopt}, ',').profile));
            }
        } catch (const numeric::Exception& e) {
            EXPECT_TRUE(c.source.empty()) << c.name << ": " << e.Message();
            EXPECT_TRUE(e.Message().starts_with(c.refusal)) << c.name << ": " << e.Message();
        }
    }
}

TEST(DropletSizes, EachPolicyChoosesItsMark)
{
    constexpr auto kExact = MarkPolicy::Separator;
    constexpr auto kCli = MarkPolicy::SeparatorOrPoint;
    constexpr auto kPython = MarkPolicy::CommaOrPoint;
    // In these cases Separator ignores the text. SeparatorOrPoint leaves the separator only for a
    // text that has a point and no separator: with ',', "0.5" gives '.' but "0.5,5" gives ','.
    // CommaOrPoint ignores the separator and takes the comma only when there is no point, so
    // "0,5.5" gives '.'.
    const struct {
        std::string_view text;
        MarkPolicy policy;
        char separator;
        char mark;
    } cases[] = {
        {"0.5", kExact, ',', ','},    {"0,5", kExact, '.', '.'}, {"0.5", kExact, '.', '.'},  {"0.5", kCli, ',', '.'},
        {"0,5", kCli, ',', ','},      {"0,5", kCli, '.', '.'},   {"0.5,5", kCli, ',', ','},  {"5", kCli, ',', ','},
        {"0.5", kCli, '/', '.'},      {"0/5", kCli, '/', '/'},   {"0,5", kPython, '.', ','}, {"0.5", kPython, ',', '.'},
        {"0,5.5", kPython, ',', '.'}, {"5", kPython, ',', '.'},  {"0/5", kPython, '/', '.'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkOf(c.text, c.policy, c.separator), c.mark)
            << c.text << " policy " << static_cast<int>(c.policy) << " separator " << c.separator;

    // The typed number is a thousand times the stored one: "0,5" becomes 0.0005.
    EXPECT_EQ(ReadSize("0,5", kPython, '.').tgoutte, 0.0005);
    EXPECT_EQ(ReadSize("0.5", kCli, ',').tgoutte, 0.0005);
    EXPECT_THROW(ReadSize("0.5", kExact, ','), numeric::EConvertError);
    // A size too large is not refused: 7 would be 0.007, is brought down to 0.002, and the flag
    // tells the caller.
    const DropletReading clamped = ReadSize("7", kExact, '.');
    EXPECT_TRUE(clamped.clamped);
    EXPECT_EQ(clamped.tgoutte, 0.002);
}

TEST(DropletSizes, SweepsAndTheirRefusals)
{
    std::vector<DropletReading> sizes;
    // AppendSizes adds to the end of the list. The sweep gives 0,1 to 0,5 at indices 0 to 4, then
    // the single size lands at index 5.
    AppendSizes("0,1:0,5:0,1", MarkPolicy::SeparatorOrPoint, ',', sizes, kMaxSizes);
    AppendSizes("1", MarkPolicy::SeparatorOrPoint, ',', sizes, kMaxSizes);
    ASSERT_EQ(sizes.size(), 6u);  // 0.5 included, within a millionth of the step
    EXPECT_EQ(sizes[0].tgoutte, 0.0001);
    EXPECT_EQ(sizes[4].tgoutte, 0.0005);
    EXPECT_EQ(sizes[5].tgoutte, 0.001);
    // The sizes of a sweep are the texts of FROM + k STEP, read back with the
    // separator in force: the same whatever mark the bounds were written with.
    std::vector<DropletReading> pointed;
    AppendSizes("0.1:0.5:0.1", MarkPolicy::SeparatorOrPoint, ',', pointed, kMaxSizes);
    ASSERT_EQ(pointed.size(), 5u);
    for (std::size_t k = 0; k < pointed.size(); ++k)
        EXPECT_EQ(pointed[k].tgoutte, sizes[k].tgoutte) << k;

    // The fifth sweep asks for a million sizes, ten times the limit; the others are wrong in their
    // form, step or order.
    const struct {
        std::string_view text;
        std::string message;
    } refused[] = {
        {"0.1:0.5", "balayage incorrect « 0.1:0.5 » : DE:A:PAS attendu"},
        {"0.1:0.5:0.1:1", "balayage incorrect « 0.1:0.5:0.1:1 » : DE:A:PAS attendu"},
        {"0.1:0.5:0", "balayage « 0.1:0.5:0 » : le pas doit être positif"},
        {"0.5:0.1:0.1", "balayage « 0.5:0.1:0.1 » : le début dépasse la fin"},
        {"0.001:1000:0.001", "trop de tailles de goutte : 100000 au plus"},
        // A sweep's three numbers must each read: a malformed sweep, not a size.
        {"0.1::0.1", "balayage incorrect « 0.1::0.1 » : DE:A:PAS attendu, un nombre manque"},
        {"a:b:c", "balayage incorrect « a:b:c » : DE:A:PAS attendu, « a » n'est pas un nombre"},
    };
    for (const auto& [text, message] : refused) {
        std::vector<DropletReading> none;
        try {
            AppendSizes(text, MarkPolicy::SeparatorOrPoint, '.', none, kMaxSizes);
            ADD_FAILURE() << text << " accepted";
        } catch (const SizesError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }

    // The limit counts the sizes already listed, single ones included.
    std::vector<DropletReading> full;
    // Exactly the limit is accepted: 1 to 100000 by 1 makes 100000 sizes.
    AppendSizes("1:100000:1", MarkPolicy::SeparatorOrPoint, '.', full, kMaxSizes);
    ASSERT_EQ(full.size(), kMaxSizes);
    // One more is refused, whether it comes as a single size or as a sweep whose start equals its
    // end.
    EXPECT_THROW(AppendSizes("1", MarkPolicy::SeparatorOrPoint, '.', full, kMaxSizes), SizesError);
    EXPECT_THROW(AppendSizes("1:1:1", MarkPolicy::SeparatorOrPoint, '.', full, kMaxSizes), SizesError);
}

}  // namespace

/*
 * Turns a choice of source into a profile, its origin and any warnings, or into a column ready to
 * use. Resolve tries the alternatives of the choice in turn, and ResolveAndFill goes one step
 * further by filling the column unless the choice already brought one. CheckOneSource and
 * CheckSource can refuse a request earlier, before any file is read. CheckSource and Resolve share
 * the same helpers, so a wrong variant, atmosphere key or top gets the same SourceError text from
 * either.
 */
#include "atmosphere/session/column_source.h"

#include "atmosphere/air/sounding_profile.h"
#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/report/sounding_read.h"
#include "numeric/computation.h"
#include "numeric/errors.h"
#include "numeric/numtext.h"

#include <vector>

namespace atmosphere::session {

std::string BadVariantMessage(std::string_view shown)
{
    return "variante incorrecte « " + std::string(shown) + " » : 1, 2 ou 3 attendu";
}

std::string ExclusiveSourcesMessage(std::string_view first, std::string_view second)
{
    return std::string(first) + " et " + std::string(second) +
           " s'excluent : la colonne vient d'une variante, d'un profil, d'une atmosphère type ou d'un radiosondage";
}

int CheckedVariant(long long number, std::string_view shown)
{
    // Tested while still a long long: narrowed first, a huge number could wrap into 1 to 3.
    if (number < 1 || number > 3)
        throw SourceError(BadVariantMessage(shown));
    return static_cast<int>(number);
}

VariantSource VariantOfText(std::string_view text)
{
    // Exactly one character counts: "2" gives 2, while "02", " 2" or an empty text give 0. Nothing
    // is thrown here; CheckVariant refuses the 0 later and quotes the text kept beside it.
    const bool digit = text.size() == 1 && text[0] >= '1' && text[0] <= '3';
    return {digit ? text[0] - '0' : 0, std::string(text)};
}

int CheckVariant(const VariantSource& variant)
{
    return CheckedVariant(variant.number, variant.shown ? *variant.shown : std::to_string(variant.number));
}

void CheckOneSource(std::initializer_list<SourceOption> options)
{
    // Null until an option is given, so no option at all passes. With the second and third of
    // three given, the message names those two, in list order.
    const SourceOption* first = nullptr;
    for (const SourceOption& option : options) {
        if (!option.given)
            continue;
        if (first)
            throw SourceError(ExclusiveSourcesMessage(first->name, option.name));
        first = &option;
    }
}

std::string UnknownAtmosphereMessage(std::string_view key)
{
    std::vector<std::string_view> keys;
    for (const StandardAtmosphere& atmosphere : StandardAtmospheres())
        keys.push_back(atmosphere.key);
    std::string list;
    // Two keys A and B give "A ou B", three give "A, B ou C"; testing k == 0 first keeps a single
    // key free of any separator.
    for (std::size_t k = 0; k < keys.size(); ++k)
        list += std::string(k == 0 ? "" : k + 1 == keys.size() ? " ou " : ", ") + std::string(keys[k]);
    return "atmosphère type inconnue « " + std::string(key) + " » : " + list + " attendue";
}

namespace {

// The sounding's top as a number of metres, read with the mark of `policy`.
std::optional<double> TopOf(const std::optional<std::string>& top, char separator, MarkPolicy policy)
{
    // No top is a valid choice, distinct from a text that cannot be read, which throws.
    if (!top)
        return std::nullopt;
    try {
        return static_cast<double>(numeric::StrToFloat(*top, MarkOf(*top, policy, separator)));
    } catch (const numeric::Exception&) {
        throw SourceError("sommet incorrect « " + *top + " » : une hauteur en m attendue");
    }
}

}  // namespace

// Files, texts, given profiles and given columns pass untested: their faults can only show in
// Resolve.
void CheckSource(const SourceChoice& choice, char separator, MarkPolicy policy)
{
    if (const auto* variant = std::get_if<VariantSource>(&choice))
        CheckVariant(*variant);
    if (const auto* atmosphere = std::get_if<AtmosphereSource>(&choice);
        atmosphere && !FindStandardAtmosphere(atmosphere->key))
        throw SourceError(UnknownAtmosphereMessage(atmosphere->key));
    // Called only for its throw; the height is read again in Resolve, which needs the same
    // separator and policy to agree.
    if (const auto* sounding = std::get_if<SoundingSource>(&choice))
        TopOf(sounding->top, separator, policy);
}

ResolvedSource Resolve(const SourceChoice& choice, char decimalSeparator, MarkPolicy policy)
{
    // Reading a file checks it by filling a column: the model computes.
    const numeric::Computation computing;
    ResolvedSource resolved;
    if (const auto* variant = std::get_if<VariantSource>(&choice)) {
        const int number = CheckVariant(*variant);
        resolved.profile = BuiltInProfile(number);
        resolved.source = ProfileSource::BuiltIn(number);
    } else if (const auto* file = std::get_if<FileSource>(&choice)) {
        resolved.profile = report::ReadProfileFile(file->path, decimalSeparator, &resolved.warnings);
        resolved.source = ProfileSource::File(file->path);
    } else if (const auto* text = std::get_if<TextSource>(&choice)) {
        resolved.profile = report::ReadProfile(text->text, text->name, decimalSeparator, &resolved.warnings);
        resolved.source = ProfileSource::File(text->name);
    } else if (const auto* given = std::get_if<GivenProfile>(&choice)) {
        resolved.profile = given->profile;
        resolved.source = given->source;
    } else if (const auto* atmosphere = std::get_if<AtmosphereSource>(&choice)) {
        const StandardAtmosphere* found = FindStandardAtmosphere(atmosphere->key);
        if (!found)
            throw SourceError(UnknownAtmosphereMessage(atmosphere->key));
        resolved.profile = StandardProfile(*found);
        resolved.source = ProfileSource::Atmosphere(found->key, found->name);
    } else if (const auto* sounding = std::get_if<SoundingSource>(&choice)) {
        // Read before the sounding, so a wrong top is reported without opening the file.
        const std::optional<double> top = TopOf(sounding->top, decimalSeparator, policy);
        const Sounding levels = sounding->text ? report::ReadSounding(*sounding->text, sounding->path, decimalSeparator)
                                               : report::ReadSoundingFile(sounding->path, decimalSeparator);
        resolved.profile = SoundingProfile(levels, top, decimalSeparator);
        resolved.source = ProfileSource::Sounding(sounding->path);
    } else {
        // The last alternative left: a new one added to SourceChoice without its own branch would
        // make std::get throw here.
        const auto& column = std::get<GivenColumn>(choice);
        // A column from elsewhere leaves the profile as constructed, so callers must rely on
        // `filled`, not on the profile.
        if (column.source.IsBuiltIn())
            resolved.profile = BuiltInProfile(column.source.variant);
        resolved.source = column.source;
        resolved.filled = column.column;
    }
    return resolved;
}

FilledSource ResolveAndFill(const SourceChoice& choice, char decimalSeparator)
{
    // Covers FillColumn too, since the guard inside Resolve ends when Resolve returns.
    const numeric::Computation computing;
    FilledSource filled{Resolve(choice, decimalSeparator), {}};
    if (filled.resolved.filled)
        filled.column = *filled.resolved.filled;
    else
        FillColumn(filled.column, filled.resolved.profile);
    return filled;
}

}  // namespace atmosphere::session

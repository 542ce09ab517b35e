#include "atmosphere/session/column_source.h"

#include "numeric/computation.h"

namespace atmosphere::session {

std::string BadVariantMessage(std::string_view shown)
{
    return "variante incorrecte « " + std::string(shown) + " » : 1, 2 ou 3 attendu";
}

std::string ExclusiveSourcesMessage(std::string_view variantName, std::string_view profileName)
{
    return std::string(variantName) + " et " + std::string(profileName) +
           " s'excluent : la colonne vient d'une variante ou d'un profil";
}

int CheckedVariant(long long number, std::string_view shown)
{
    if (number < 1 || number > 3)
        throw SourceError(BadVariantMessage(shown));
    return static_cast<int>(number);
}

VariantSource VariantOfText(std::string_view text)
{
    const bool digit = text.size() == 1 && text[0] >= '1' && text[0] <= '3';
    return {digit ? text[0] - '0' : 0, std::string(text)};
}

int CheckVariant(const VariantSource& variant)
{
    return CheckedVariant(variant.number, variant.shown ? *variant.shown : std::to_string(variant.number));
}

void CheckOneSource(bool variantGiven, bool profileGiven, std::string_view variantName, std::string_view profileName)
{
    if (variantGiven && profileGiven)
        throw SourceError(ExclusiveSourcesMessage(variantName, profileName));
}

ResolvedSource Resolve(const SourceChoice& choice, char decimalSeparator)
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
    } else {
        const auto& column = std::get<GivenColumn>(choice);
        if (column.source.IsBuiltIn())
            resolved.profile = BuiltInProfile(column.source.variant);
        resolved.source = column.source;
        resolved.filled = column.column;
    }
    return resolved;
}

FilledSource ResolveAndFill(const SourceChoice& choice, char decimalSeparator)
{
    const numeric::Computation computing;
    FilledSource filled{Resolve(choice, decimalSeparator), {}};
    if (filled.resolved.filled)
        filled.column = *filled.resolved.filled;
    else
        FillColumn(filled.column, filled.resolved.profile);
    return filled;
}

}  // namespace atmosphere::session

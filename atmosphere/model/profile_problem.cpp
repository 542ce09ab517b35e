/*
 * Writes the French message for a problem with a profile: where it is, then what is wrong.
 * ProfileProblemText splits the work: a fault found by checking the profile's values goes to
 * CheckText, and the other kinds go to What. CheckText words the failing calculation and its
 * likely cause, picking its form by the number of culprits. Quoted texts pass through
 * ProfileQuoted, which shortens them and masks control characters, while fractional numbers are
 * written with the caller's decimal separator.
 */
#include "atmosphere/model/profile_problem.h"

#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"
#include "numeric/numtext.h"

namespace atmosphere {
namespace {

// A number a message computes, with the decimal separator in force.
std::string Number(numeric::Extended value, char separator) { return numeric::FloatToStr(value, separator); }

// "a", "a et b", "a, b et c".
std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    // The order of the tests matters for a single part, which is both first and last and must get
    // no separator. With three parts the separators are none, a comma, then « et ».
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? "" : k + 1 == parts.size() ? " et " : ", ") + parts[k];
    return text;
}

// "de la couche 4", "des couches 10 à 16", "des couches 3, 5 et 9".
std::string LayersText(const std::vector<int>& layers)
{
    if (layers.size() == 1)
        return "de la couche " + std::to_string(layers.front());
    // The list must be non-empty, ascending and free of duplicates for this count to detect a run:
    // 10 to 16 gives 16 - 10 + 1 = 7, its size, while 3, 5, 9 gives 7 against a size of 3.
    const bool run = layers.back() - layers.front() + 1 == static_cast<int>(layers.size());
    if (run)
        return "des couches " + std::to_string(layers.front()) + " à " + std::to_string(layers.back());
    std::vector<std::string> numbers;
    for (const int layer : layers)
        numbers.push_back(std::to_string(layer));
    return "des couches " + Joined(numbers);
}

// Both ends are included. A `from` above `to` gives an empty list, which LayersText cannot take,
// so ReadText tests the bounds first.
std::vector<int> Layers(int from, int to)
{
    std::vector<int> layers;
    for (int i = from; i <= to; ++i)
        layers.push_back(i);
    return layers;
}

// The name of one of the profile's per-layer inputs, as its files write it.
std::string_view InputName(LayerArray Profile::*array)
{
    for (const ProfileInput& input : ProfileInputs()) {
        if (input.array == array)
            return input.name;
    }
    return {};
}

// The inputs a step read, as a message says them.
std::string ReadText(const StepInputs& read, int reference)
{
    // CheckText uses this only when the fault has no culprits, which is what the closing words
    // about plausible ranges rest on.
    std::vector<std::string> parts;
    if (read.thicknessFrom <= read.thicknessTo)
        parts.push_back(ProfileQuoted(InputName(&Profile::li)) + " " +
                        LayersText(Layers(read.thicknessFrom, read.thicknessTo)));
    if (read.othersFrom <= read.othersTo)
        parts.push_back(ProfileQuoted(InputName(&Profile::tempi)) + ", les fractions massiques et " +
                        ProfileQuoted(InputName(&Profile::saturation)) + " " +
                        LayersText(Layers(read.othersFrom, read.othersTo)));
    if (read.referencePressure)
        parts.push_back(ProfileQuoted(kReferencePressureName) + " de la couche " + std::to_string(reference));
    return "ce calcul a lu " + Joined(parts) + ", chacun dans sa plage plausible";
}

// The culprits of a fault, by field: "« tempi » des couches 10 à 16, hors
// de la plage plausible 150 … 350 K (une température en K, pas en °C)",
// with the text as given where the field has one culprit.
std::string CulpritsText(const ProfileProblem& problem, char separator)
{
    const std::vector<Implausible>& culprits = problem.check->culprits;
    std::vector<std::string> parts;
    // Culprits must arrive grouped by field, as each pass takes one run of equal fields: `li` at
    // layers 3 and 5, then `tempi` at 7, gives the groups 0 to 1 and 2. The index moves only by `k
    // = end`, which is at least one further on.
    for (std::size_t k = 0; k < culprits.size();) {
        std::vector<int> layers;
        std::size_t end = k;
        for (; end < culprits.size() && culprits[end].field == culprits[k].field; ++end)
            layers.push_back(culprits[end].layer);
        // The culprit texts run parallel to the culprits, so index k picks the text of a group of
        // one. The first culprit's range serves the whole group, since a field has a single
        // plausible range.
        parts.push_back(ProfileQuoted(culprits[k].field) + " " + LayersText(layers) +
                        (layers.size() == 1 ? " (" + ProfileQuoted(problem.culpritTexts[k]) + ")" : "") + ", " +
                        OutsideText(*culprits[k].range, separator));
        k = end;
    }
    return Joined(parts);
}

// The fields whose sum leaves less than no nitrogen in a layer, with their values.
std::string NitrogenText(const ProfileFault& fault, const Profile& profile, char separator)
{
    const int i = fault.layer;
    std::string sum;
    for (const ProfileInput& input : ProfileInputs()) {
        const double value = (profile.*input.array)[i];
        // Only the mass fractions belong in this sum; thickness, temperature and saturation have
        // other ranges. Zeros are left out, as they add nothing to the excess.
        if (input.range != ProfileRange::Fraction || !(value > 0))
            continue;
        sum += (sum.empty() ? "" : " + ") + ProfileQuoted(input.name) + " " + Number(value, separator);
    }
    // Water enters as the fraction the fill computed, because the profile gives it only as a
    // saturation.
    if (fault.water > numeric::Extended(0)) {
        const std::string saturation =
            ProfileQuoted(InputName(&Profile::saturation)) + " " + Number(profile.saturation[i], separator);
        // Without a condensation limit at this temperature, the message presents the saturation as
        // the vapour fraction itself.
        const std::optional<double> limit = CondensationLimit(profile.tempi[i]);
        sum += (sum.empty() ? "" : " + ") + std::string("eau ") + Number(fault.water, separator) + " (" + saturation +
               (limit ? " fois la limite de condensation " + Number(*limit, separator)
                      : std::string(", la fraction de vapeur elle-même au-dessus de l'ébullition")) +
               ")";
    }
    return "les fractions massiques et l'eau dépassent 1 : " + sum + " ; le reste d'azote serait " +
           Number(fault.value, separator);
}

std::string Expected(ProfileRange range)
{
    switch (range) {
    case ProfileRange::Positive: return "un nombre plus grand que 0 est attendu";
    case ProfileRange::Fraction: return "un nombre de 0 à 1 est attendu";
    case ProfileRange::NonNegative: return "un nombre positif ou nul est attendu";
    }
    return {};
}

// What the check of the profile found. A fault of the filled column names
// the inputs of its step outside their plausible range: as the field of its
// culprit when there is one, else after what failed.
std::string CheckText(const ProfileProblem& problem, char separator)
{
    const ProfileFault& fault = *problem.check;
    const Profile& profile = problem.profile;
    std::string what;
    switch (fault.kind) {
    case ProfileFault::Kind::OutOfRange:
        // This fault and the next are found before the column is filled, so there are no step
        // inputs or culprits to report and the message ends here.
        return ProfilePlaceText(problem.place) + ProfileQuoted(problem.text) + " est hors limites ; " +
               Expected(fault.range);
    case ProfileFault::Kind::NoReferenceLayer:
        return ProfilePlaceText(problem.place) + "la couche de référence n'est pas une couche de 1 à 20";
    case ProfileFault::Kind::NegativeNitrogen: what = NitrogenText(fault, profile, separator); break;
    case ProfileFault::Kind::PressureNotPositive:
        what = "la pression calculée n'est pas positive (" + Number(fault.value, separator) + " Pa)";
        // Above the reference, the weight of the layers in between is named as the cause: with
        // reference 10, layer 11 blames layer 10 alone and layer 13 blames 10 to 12. At the
        // reference or below it, no such cause is added.
        if (fault.layer == profile.referenceLayer + 1)
            what +=
                " : la couche " + std::to_string(profile.referenceLayer) + " pèse plus que la pression de référence";
        else if (fault.layer > profile.referenceLayer)
            what += " : les couches " + std::to_string(profile.referenceLayer) + " à " +
                    std::to_string(fault.layer - 1) + " pèsent plus que la pression de référence";
        break;
    case ProfileFault::Kind::DensityNotPositive:
        what = "la densité calculée n'est pas positive (" + Number(fault.value, separator) +
               " kg/m3) : l'eau des nuages y prendrait plus que tout le volume";
        break;
    case ProfileFault::Kind::ArithmeticFault: what = "le calcul de la colonne échoue : " + fault.message; break;
    }
    const std::vector<Implausible>& culprits = fault.culprits;
    // With one culprit the message opens at the place of that value, which may be in another layer
    // than the failure, and the failing layer is named afterwards. Several culprits may have
    // different places, so they follow what failed.
    if (culprits.size() == 1) {
        const Implausible& culprit = culprits.front();
        return ProfilePlaceText(problem.culpritPlace) + ProfileQuoted(problem.culpritTexts.front()) + " est " +
               OutsideText(*culprit.range, separator) + " ; à la couche " + std::to_string(fault.layer) + ", " + what;
    }
    if (!culprits.empty())
        return ProfilePlaceText(problem.place) + what + " ; en cause, " + CulpritsText(problem, separator);
    return ProfilePlaceText(problem.place) + what + " ; " + ReadText(fault.read, profile.referenceLayer);
}

// An empty field in the header, the `first` of `total`, `count` in all.
std::string EmptyFields(int first, int count, int total)
{
    const std::string position = std::to_string(first) + (first == 1 ? "er" : "e");
    return (count == 1 ? "l'en-tête a un champ vide (le " + position
                       : "l'en-tête a " + std::to_string(count) + " champs vides (le premier est le " + position) +
           " de ses " + std::to_string(total) +
           " champs) ; chaque champ de l'en-tête nomme une colonne du profil : retirez les colonnes vides, "
           "qu'un tableur ajoute parfois en fin de ligne";
}

// What the message says after its place.
std::string What(const ProfileProblem& problem)
{
    using Kind = ProfileProblem::Kind;
    const ProfileProblem& p = problem;
    // The numbers `first`, `count` and `total` change meaning with the kind: `first` is a field's
    // position for EmptyHeaderFields but a line for FieldCount and LayerTwice, and `count` is a
    // layer for ReferenceTwice. Whoever fills a problem must follow its case here.
    switch (p.kind) {
    case Kind::CannotOpen: return "le fichier ne peut pas être ouvert (" + p.text + ")";
    case Kind::CannotRead: return "le fichier ne peut pas être lu (" + p.text + ")";
    case Kind::TooLarge: return "le fichier dépasse 1 Mo ; un profil en fait quelques kilo-octets";
    case Kind::NulByte: return "octet nul ; ce n'est pas un fichier texte";
    case Kind::NotUtf8: return "le texte n'est pas en UTF-8";
    case Kind::BadRecord: return p.text;
    case Kind::Empty:
        return "le fichier est vide ; une ligne d'en-tête, puis une ligne par couche de 1 à 20, sont attendues";
    case Kind::TabSeparated:
        return "l'en-tête semble séparé par des tabulations ; les champs d'un profil sont séparés par « , » (les "
               "nombres avec un point décimal) ou par « ; » (les nombres avec une virgule décimale)";
    case Kind::EmptyHeaderFields: return EmptyFields(p.first, p.count, p.total);
    case Kind::UnknownField: {
        std::vector<std::string> fields{std::string(kLayerName)};
        for (const ProfileInput& input : ProfileInputs())
            fields.emplace_back(input.name);
        fields.emplace_back(kReferencePressureName);
        return "champ inconnu ; les champs d'un profil sont " + Joined(fields);
    }
    case Kind::FieldTwice: return "champ donné deux fois dans l'en-tête";
    case Kind::FieldMissing: return "le champ " + ProfileQuoted(p.text) + " manque dans l'en-tête";
    case Kind::FieldCount:
        return std::to_string(p.count) + " champs au lieu des " + std::to_string(p.total) + " de l'en-tête (ligne " +
               std::to_string(p.first) + ")";
    case Kind::NotALayer: return ProfileQuoted(p.text) + " n'est pas une couche ; un entier de 1 à 20 est attendu";
    case Kind::LayerTwice:
        return "la couche " + std::to_string(p.place.layer) + " est déjà donnée ligne " + std::to_string(p.first);
    case Kind::ReferenceTwice:
        // A file names the line of the first reference; fields, its layer alone.
        return "la couche " + std::to_string(p.count) +
               (p.place.file ? " (ligne " + std::to_string(p.first) + ")" : std::string()) +
               " donne déjà la pression de référence ; une seule couche la donne";
    case Kind::NoValue: return "valeur manquante ; un nombre est attendu";
    case Kind::NotANumber: {
        std::string what = ProfileQuoted(p.text) + " n'est pas un nombre";
        // The hint is added only when the text holds the other mark: with a decimal point in
        // force, « 0,21 » gets it and « 12x » does not.
        const char otherMark = p.decimalMark == '.' ? ',' : '.';
        if (p.text.find(otherMark) != std::string::npos)
            what += p.decimalMark == ','
                        ? " ; dans ce fichier, dont les champs sont séparés par « ; », la marque décimale est "
                          "la virgule"
                        : " ; dans ce fichier, dont les champs sont séparés par « , », la marque décimale est "
                          "le point";
        return what;
    }
    case Kind::BeyondDouble: return ProfileQuoted(p.text) + " sort des nombres en double précision";
    case Kind::LayerMissing:
        return "la couche " + std::to_string(p.place.layer) + " manque ; une ligne par couche, de 1 à 20, est attendue";
    case Kind::NoReference:
        return "aucune couche ne donne la pression de référence (champ « pression ») ; une couche, et une seule, la "
               "donne";
    case Kind::Check: break;  // written by CheckText
    }
    return {};
}

}  // namespace

// Cuts the text after `most` characters, not bytes, and marks the cut with an ellipsis; a text of
// exactly `most` characters is shown whole.
std::string ProfileQuoted(std::string_view text, int most)
{
    std::string shown;
    int characters = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // Where char is signed, a byte of 0x80 or more would be negative, fall below 0x20 in the
        // test further down and be masked as a control character.
        const auto c = static_cast<unsigned char>(text[k]);
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: é, the bytes C3 A9,
        // counts once. As the cut is made only at a starting byte, no character is split.
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && ++characters > most) {
            shown += "…";
            break;
        }
        // Control characters, line breaks among them, become question marks, so a quoted text
        // cannot break the message's line.
        shown += (c < 0x20 || c == 0x7F) ? '?' : text[k];
    }
    return "« " + shown + " »";
}

std::string ProfilePlaceText(const ProfilePlace& place)
{
    std::string text;
    if (place.file) {
        // A file's line tells its layer: the layer is named only where no
        // field is.
        text = "Profil " + ProfileQuoted(ProfileSource::BaseName(*place.file), 255);
        if (place.line != 0) {
            text += ", ligne " + std::to_string(place.line);
            if (!place.field.empty())
                text += ", champ " + ProfileQuoted(place.field);
            else if (place.layer != 0)
                text += " (couche " + std::to_string(place.layer) + ")";
        }
    } else {
        // Without a file, layer 0 means no layer and the text starts with « Profil »; layer 4
        // starts it with « Couche 4 ».
        text = place.layer != 0 ? "Couche " + std::to_string(place.layer) : std::string("Profil");
        if (!place.field.empty())
            text += ", champ " + ProfileQuoted(place.field);
    }
    return text + " : ";
}

std::string ProfileProblemText(const ProfileProblem& problem, char decimalSeparator)
{
    if (problem.kind == ProfileProblem::Kind::Check)
        return CheckText(problem, decimalSeparator);
    // What gets no separator, as it writes given texts and whole numbers, not computed fractions.
    return ProfilePlaceText(problem.place) + What(problem);
}

std::string PlausibleRangeText(const PlausibleRange& range, char decimalSeparator)
{
    // An empty unit, as the mass fractions have, drops the space before it too; a temperature
    // gives « 150 … 350 K ».
    return numeric::FloatToStr(range.low, decimalSeparator) + " … " +
           numeric::FloatToStr(range.high, decimalSeparator) + (range.unit.empty() ? "" : " ") +
           std::string(range.unit);
}

std::string OutsideText(const PlausibleRange& range, char decimalSeparator)
{
    return "hors de la plage plausible " + PlausibleRangeText(range, decimalSeparator) + " (" +
           std::string(range.hint) + ")";
}

}  // namespace atmosphere

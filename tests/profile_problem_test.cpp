// A profile's faults as values and their French texts: a profile given as
// fields (no file, no line) is told by layer and field in the same words as
// a file is told by line and field.
#include "atmosphere/model/profile_problem.h"

#include "numeric/computation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

using namespace atmosphere;
using Kind = ProfileProblem::Kind;

ProfileProblem Problem(Kind kind, ProfilePlace place, std::string text = {})
{
    ProfileProblem problem;
    problem.kind = kind;
    problem.place = std::move(place);
    problem.text = std::move(text);
    return problem;
}

// Where an editor of the 20 layers points: a layer and a field, no file.
ProfilePlace Field(int layer, std::string field) { return {std::nullopt, 0, std::move(field), layer}; }

TEST(ProfileProblem, EachFaultHasItsText)
{
    const ProfilePlace file{"/home/moi/profils/essai.csv", 0, {}, 0};
    ProfileProblem emptyFields = Problem(Kind::EmptyHeaderFields, {"essai.csv", 1, {}, 0});
    emptyFields.first = 12;
    emptyFields.count = 2;
    emptyFields.total = 13;
    ProfileProblem otherMark = Problem(Kind::NotANumber, Field(3, "tempi"), "280.5");
    otherMark.decimalMark = ',';
    ProfileProblem twice = Problem(Kind::ReferenceTwice, {"essai.csv", 13, "pression", 12});
    twice.count = 10;
    twice.first = 11;
    ProfileProblem twiceInFields = twice;
    twiceInFields.place = Field(12, "pression");
    const struct {
        ProfileProblem problem;
        std::string text;
    } cases[] = {
        // A file: by its base name, the line, and the field or else the layer.
        {Problem(Kind::CannotOpen, file, "Aucun fichier ou dossier de ce nom"),
         "Profil « essai.csv » : le fichier ne peut pas être ouvert (Aucun fichier ou dossier de ce nom)"},
        {Problem(Kind::NulByte, {"essai.csv", 4, {}, 0}),
         "Profil « essai.csv », ligne 4 : octet nul ; ce n'est pas un fichier texte"},
        {emptyFields,
         "Profil « essai.csv », ligne 1 : l'en-tête a 2 champs vides (le premier est le 12e de ses 13 champs) ; "
         "chaque champ de l'en-tête nomme une colonne du profil : retirez les colonnes vides, qu'un tableur ajoute "
         "parfois en fin de ligne"},
        {Problem(Kind::NotANumber, {"essai.csv", 4, "tempi", 3}, "abc"),
         "Profil « essai.csv », ligne 4, champ « tempi » : « abc » n'est pas un nombre"},
        {twice,
         "Profil « essai.csv », ligne 13, champ « pression » : la couche 10 (ligne 11) donne déjà la pression de "
         "référence ; une seule couche la donne"},
        {Problem(Kind::LayerMissing, {"essai.csv", 0, {}, 7}),
         "Profil « essai.csv » : la couche 7 manque ; une ligne par couche, de 1 à 20, est attendue"},
        // Fields without a file: by layer and field.
        {Problem(Kind::NotANumber, Field(3, "tempi"), "abc"),
         "Couche 3, champ « tempi » : « abc » n'est pas un nombre"},
        {otherMark,
         "Couche 3, champ « tempi » : « 280.5 » n'est pas un nombre ; dans ce fichier, dont les champs sont séparés "
         "par « ; », la marque décimale est la virgule"},
        {Problem(Kind::NoValue, Field(9, "saturation")),
         "Couche 9, champ « saturation » : valeur manquante ; un nombre est attendu"},
        {twiceInFields,
         "Couche 12, champ « pression » : la couche 10 donne déjà la pression de référence ; une seule couche la "
         "donne"},
        {Problem(Kind::BeyondDouble, Field(2, "li"), "1e400"),
         "Couche 2, champ « li » : « 1e400 » sort des nombres en double précision"},
        {Problem(Kind::NoReference, Field(0, {})),
         "Profil : aucune couche ne donne la pression de référence (champ « pression ») ; une couche, et une seule, "
         "la donne"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileProblemText(c.problem, '.'), c.text);
}

// What the check of a profile given as fields finds, told by layer and field,
// its numbers with the separator in force.
TEST(ProfileProblem, TheCheckOfFieldsIsToldByLayerAndField)
{
    const struct {
        const char* what;
        int layer;
        LayerArray Profile::*field;  // set to `value`, typed as `text`
        double value;
        const char* text;
        char separator;
        std::string message;  // its beginning when it ends with "…"
    } cases[] = {
        {"a thickness of 0", 2, &Profile::li, 0, "0", '.',
         "Couche 2, champ « li » : « 0 » est hors limites ; un nombre plus grand que 0 est attendu"},
        {"a saturation in per cent", 2, &Profile::saturation, 105.2, "105,2", ',',
         "Couche 2, champ « saturation » : « 105,2 » est hors de la plage plausible 0 … 3 (un multiple de la limite "
         "de condensation, pas un pourcentage) ; à la couche 2, les fractions massiques et l'eau dépassent 1 : "
         "« zetao2 » 0,21 + « zetaco » 0,00025 + « zetaco2 » 0,004 + « zetanox » 2E-7 + eau 1,43242889108254 "
         "(« saturation » 105,2 fois la limite de condensation 0,0136162442118112) ; le reste d'azote serait …"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Profile profile = BuiltInProfile(1);
        (profile.*c.field)[c.layer] = c.value;
        std::optional<ProfileFault> fault;
        {
            const numeric::Computation computation;
            fault = CheckProfile(profile);
        }
        ASSERT_TRUE(fault);
        ProfileProblem problem = Problem(Kind::Check, Field(fault->layer, std::string(fault->field)), c.text);
        problem.check = fault;
        problem.profile = profile;
        for (const Implausible& culprit : fault->culprits) {
            problem.culpritTexts.emplace_back(c.text);
            problem.culpritPlace = Field(culprit.layer, std::string(culprit.field));
        }
        const std::string text = ProfileProblemText(problem, c.separator);
        if (c.message.ends_with("…"))
            EXPECT_EQ(text.substr(0, c.message.size() - 3), c.message.substr(0, c.message.size() - 3));
        else
            EXPECT_EQ(text, c.message);
    }
}

}  // namespace

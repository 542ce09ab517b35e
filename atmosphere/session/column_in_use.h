// The layer column of a form and the profile in use, as "Entrée données" and
// the profile commands change them: the window's and the browser page's form
// keep one each. Opening a profile changes neither the column nor the
// picture: the next "Entrée données" fills the column from it, and the title
// says so until then.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"

#include <optional>
#include <string>

namespace atmosphere::session {

class ColumnInUse {
public:
    // The built-in profile of `variant` in use and an empty column; numbers in
    // profiles' messages and files written with `decimalSeparator`.
    ColumnInUse(int variant, char decimalSeparator);

    // "Entrée données": fills the column from the profile in use.
    void Enter();
    // A profile read from a file (or text) becomes the profile in use.
    void UseProfile(const Profile& profile, const ProfileSource& source);
    // The variant's own profile becomes the profile in use again.
    void UseBuiltIn();

    int Variant() const { return variant_; }
    const LayerColumn& Column() const { return column_; }
    // The profile in use when the column was filled.
    const ProfileSource& ColumnSource() const { return columnSource_; }
    // Where the profile in use comes from.
    const ProfileSource& Source() const { return source_; }
    // The profile opened from a file, if that is the one in use.
    const std::optional<Profile>& FileProfile() const { return fileProfile_; }
    Profile ProfileInUse() const;
    // Whether the profile in use is still to be applied: the column was not
    // filled from it (a file opened since the last "Entrée données", or the
    // built-in profile chosen again while the column came from a file).
    bool Pending() const { return pending_; }

    // The form's title: "Form1", the file (or the atmosphere) of the profile in
    // use after " — ", and while that profile is pending, " (Entrée données
    // pour l'appliquer)".
    std::string Title() const;
    // The name a saved profile is offered: the file's, "profil-variante-N.csv"
    // for a built-in one, "profil-KEY.csv" for an atmosphere, "profil-NAME.csv"
    // for a sounding NAME.EXT.
    std::string SuggestedProfileName() const;
    // The profile in use as a profile file, in the spreadsheet convention of
    // the form's decimal separator.
    std::string ProfileFile() const;

private:
    const int variant_;
    const char decimalSeparator_;
    std::optional<Profile> fileProfile_;  // none: the variant's own
    ProfileSource source_;
    LayerColumn column_;          // all zero until "Entrée données"
    ProfileSource columnSource_;  // the profile in use when it was filled
    bool pending_ = false;        // the profile in use is not the column's
};

}  // namespace atmosphere::session

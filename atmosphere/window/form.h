// The main window: five buttons, the droplet-size edit box and its label, and
// the handlers that fill the layer column and paint its view and estimates;
// the profile the column is filled from, the variant's own or a file's.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/figure_table.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/painting/click.h"
#include "atmosphere/session/column_in_use.h"
#include "atmosphere/session/column_source.h"
#include "drawing/hits.h"
#include "drawing/sheet.h"
#include "platform/forms.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QMenu;

namespace atmosphere {

class TForm1 : public platform::TForm {
public:
    // `variant` chooses which layers start supersaturated (1, 2 or 3);
    // numbers are read and written with `decimalSeparator`.
    TForm1(int variant, char decimalSeparator);

    platform::TButton* Button1;  // "Entrée données"
    platform::TButton* Button2;  // "vue atmosphere"
    platform::TButton* Button3;  // "tr. ondes lumineuses"
    platform::TButton* Button4;  // "tr. ondes élec.-méc."
    platform::TButton* Button5;  // "tr. ondes sonores"
    platform::TEdit* Edit1;      // droplet diameter, mm
    platform::TLabel* Label1;

    void Button1Click(platform::TObject* Sender);  // fills the layer column from the profile in use
    void Button2Click(platform::TObject* Sender);  // paints the column view
    void Button3Click(platform::TObject* Sender);  // light-wave estimate
    void Button4Click(platform::TObject* Sender);  // electromagnetic-wave estimate
    void Button5Click(platform::TObject* Sender);  // sound-wave estimate

    const LayerColumn& Column() const { return column_.Column(); }
    // The figures of the last click that painted any, up to its error if it
    // had one; none before the first. The tooltips of its painted places
    // read the same table.
    const std::shared_ptr<const FigureTable>& LastFigures() const { return lastFigures_; }
    // The caption of the button of that click.
    const std::string& LastCaption() const { return lastClick_.caption; }

    // The profile "Entrée données" fills the column from: the variant's own
    // until a file's is opened; and where it comes from. The texts about a
    // click (the copied line, the picture's fields, the CSV) name instead
    // where the column it read came from: the profile in use at the last
    // "Entrée données".
    Profile ProfileInUse() const;
    const ProfileSource& Source() const { return column_.Source(); }
    // Where the column came from: the profile in use at the last "Entrée données".
    const ProfileSource& ColumnSource() const { return column_.ColumnSource(); }

    // The context menu's commands: the figures of the last click that painted
    // as tab-separated text with the picture, the picture alone, and files.
    QAction* CopyValuesAction;  // "Copier les valeurs", Ctrl+C
    QAction* CopyImageAction;   // "Copier l'image"
    QAction* SaveImageAction;   // "Enregistrer l'image…", Ctrl+S
    QAction* SaveValuesAction;  // "Enregistrer les valeurs…"
    // The figures of the last estimate painted against the droplet size, in
    // a window of their own; greyed out after "vue atmosphere".
    QAction* PlotAction;  // "Tracer la courbe…", Ctrl+T
    // The profile's commands, never greyed out: a file to fill the column
    // from, the profile in use changed in a table, the profile in use
    // written to a file, the variant's own again, a standard atmosphere's
    // (one command each, named as the atmosphere, in the "Atmosphère type"
    // submenu), a radiosonde sounding's read from its file.
    QAction* OpenProfileAction;               // "Ouvrir un profil…", Ctrl+O
    QAction* EditProfileAction;               // "Modifier le profil…", Ctrl+M
    QAction* SaveProfileAction;               // "Enregistrer le profil…"
    QAction* BuiltInProfileAction;            // "Profil intégré"
    QMenu* AtmosphereMenu;                    // "Atmosphère type ▸"
    std::vector<QAction*> AtmosphereActions;  // in the order of StandardAtmospheres()
    QAction* OpenSoundingAction;              // "Ouvrir un radiosondage…"

    void CopyValues();
    void CopyImage();
    void SaveImage();
    void SaveValues();
    // Opens the plot window of the last estimate painted; it is returned, and
    // lives until it is closed.
    QWidget* Plot();
    // Asks for a profile file, then opens it. The file dialog starts where
    // the last profile was opened from, or in the example profiles' folder.
    void ChooseProfile();
    // Asks for a sounding file, then opens it. The file dialog starts where
    // the last sounding was opened from, or in the example soundings' folder.
    void ChooseSounding();
    // The profile in use as a table in a dialog of its own (profile_editor.h),
    // returned; it lives until it is closed. Accepted, the table becomes the
    // profile in use as an opened file does, named after the file the profile
    // came from, or as "Enregistrer le profil…" names a built-in one.
    QDialog* EditProfile();
    // Reads and checks the profile file at `path` and makes it the profile in
    // use; the column and the picture stay until the next "Entrée données".
    // A bad file shows its message in the error box and changes nothing.
    // Returns whether the profile was opened. Values outside their plausible
    // range are said once, in one warning box, and the profile is used. A
    // file dropped on the window and one named on the program's command line
    // are opened here too.
    bool OpenProfile(const std::string& path);
    // Reads the sounding file at `path` (either kind, told by its content),
    // makes it a profile up to the column's default top and that profile the
    // one in use, as OpenProfile does a profile file's. A sounding refused
    // shows the reader's message in the error box and changes nothing.
    // Returns whether the sounding was opened.
    bool OpenSounding(const std::string& path);
    // Makes the standard atmosphere of `key` the profile in use, named by
    // the atmosphere in the title.
    void UseAtmosphere(const std::string& key);
    // Makes a checked profile the one in use, named by its source in the title.
    void UseProfile(const Profile& profile, const ProfileSource& source);
    // The same for a profile read, whose implausible values are then said
    // once, in one warning box.
    void UseProfile(const session::ResolvedSource& resolved);
    // The variant's own profile again.
    void UseBuiltInProfile();
    // Whether the profile in use is still to be applied: the column was not
    // filled from it (a file opened since the last "Entrée données", or the
    // built-in profile chosen again while the column came from a file).
    bool ProfilePending() const { return column_.Pending(); }
    // Asks where, then writes the profile in use as a profile file, in the
    // spreadsheet convention of the window's decimal separator.
    void SaveProfile();

    // The last painting click's figures as lines of text (a header, layers 20
    // down to 1, the totals); as the copied text, those lines after one that
    // says what the click was; and as the CSV that `skycalc` writes for the
    // same click, with a decimal comma and ";" between fields where the
    // window's decimal separator is a comma.
    drawing::SheetLines ValueLines() const;
    std::string CopiedText() const;
    std::string ValuesCsv() const;

private:
    // Resolves `choice` through the session and makes its profile the one in
    // use; a refusal shows in the error box and changes nothing. Returns
    // whether the profile is in use.
    bool UseSource(const session::SourceChoice& choice);
    // Computes a click's figures and paints them as they come.
    void PaintFigures(Estimate estimate, const platform::TButton* button);
    // Keeps a click's figures, if it painted any, for the commands and the
    // accessible table, which follow it.
    void KeepFigures(Click click);
    const char decimalSeparator_;
    session::ColumnInUse column_;
    std::shared_ptr<const FigureTable> lastFigures_;
    ClickAbout lastClick_;
    std::shared_ptr<const drawing::TipSource> lastTips_;  // the places of that click's figures
};

// The one global reference to the main form: start-up sets it to the form it
// creates and clears it when the form is gone. Nothing reads it today; it is
// kept as the program's single handle on its main window.
extern TForm1* Form1;

}  // namespace atmosphere

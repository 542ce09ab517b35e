/*
 * Builds the main window and links its buttons and menu commands to the column, the painting and
 * the files. Two states are kept apart: the profile in use, which the open, edit and atmosphere
 * commands replace, and the column, which takes that profile only at "Entrée données". A painting
 * click reads the column and leaves its figures, description and tip places in three members, and
 * the copy, save and accessibility code reads these instead of computing again. Failures to read a
 * profile end in a message box, while an error during painting is passed on once the partial
 * figures are kept.
 */
#include "atmosphere/window/form.h"

#include "atmosphere/air/standard_atmospheres.h"
#include "atmosphere/model/droplets.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/profile_read.h"
#include "atmosphere/session/column_source.h"
#include "atmosphere/session/profile_table.h"
#include "numeric/computation.h"
#include "atmosphere/sweep/droplet_sizes.h"
#include "atmosphere/painting/click.h"
#include "atmosphere/painting/figure_texts.h"
#include "atmosphere/window/plot_window.h"
#include "atmosphere/window/profile_editor.h"
#include "numeric/errors.h"
#include "platform/accessible_table.h"
#include "platform/start_folder.h"
#include "platform/transfer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDateTime>
#include <QMenu>

#include <algorithm>

namespace atmosphere {

TForm1* Form1 = nullptr;

namespace {

// The profiles' file dialog starts where the last one was opened from, or in
// the example profiles: installed in share/skycalc/profiles, or the source
// tree's profiles/ for a program of the build tree.
const platform::OpenedKind kProfiles{"profils/dossier", "skycalc/profiles", "profiles"};
// The soundings' dialog, likewise: its own last folder, the example
// soundings in the profiles' folder sondages/.
const platform::OpenedKind kSoundings{"radiosondages/dossier", "skycalc/profiles/sondages", "profiles/sondages"};

// One button's place, caption and wiring. The pointers to members let a single loop create the
// button, store it in its field and connect its handler.
struct ButtonLayout {
    platform::TButton* TForm1::*field;
    void (TForm1::*handler)(platform::TObject*);
    int left, top, width, height;
    const char* caption;
};

// Buttons in creation and tab order.
constexpr ButtonLayout kButtons[] = {
    {&TForm1::Button1, &TForm1::Button1Click, 24, 16, 105, 49, "Entrée données"},
    {&TForm1::Button2, &TForm1::Button2Click, 24, 88, 105, 49, "vue atmosphere"},
    {&TForm1::Button3, &TForm1::Button3Click, 24, 160, 105, 41, "tr. ondes lumineuses"},
    {&TForm1::Button4, &TForm1::Button4Click, 24, 224, 105, 41, "tr. ondes élec.-méc."},
    {&TForm1::Button5, &TForm1::Button5Click, 24, 288, 105, 41, "tr. ondes sonores"},
};

}  // namespace

TForm1::TForm1(int variant, char decimalSeparator)
    : decimalSeparator_(decimalSeparator), column_(variant, decimalSeparator)
{
    SetCaption("Form1");
    SetClientSize(662, 439);

    Label1 = Create<platform::TLabel>();
    Label1->SetCaption("taille goutte (mm)");
    // The label sizes itself to its text, as wide as designed at least.
    Label1->SetBounds(272, 8, std::max(84, Label1->Widget()->sizeHint().width()), 13);

    for (const ButtonLayout& b : kButtons) {
        platform::TButton* button = Create<platform::TButton>();
        button->SetBounds(b.left, b.top, b.width, b.height);
        button->SetCaption(b.caption);
        // The handler's pointer is copied into the lambda, which calls it on this form; a new row
        // in kButtons therefore needs no wiring of its own.
        button->OnClick = [this, handler = b.handler](platform::TObject* sender) { (this->*handler)(sender); };
        this->*b.field = button;
    }

    Edit1 = Create<platform::TEdit>();
    Edit1->SetBounds(272, 24, 105, 21);
    Edit1->SetText("Edit1");

    // Comes after the loop and Edit1, because the fields named here hold no widget until then.
    SetTabOrder({Button1, Button2, Button3, Button4, Button5, Edit1});
    Label1->SetFocusControl(Edit1);

    // The commands down to PlotAction act on the last painted click, and each does nothing while
    // there are no figures.
    CopyValuesAction = AddCommand("Copier les valeurs", QKeySequence::Copy, [this] { CopyValues(); });
    CopyImageAction = AddCommand("Copier l'image", {}, [this] { CopyImage(); });
    SaveImageAction = AddCommand("Enregistrer l'image…", QKeySequence::Save, [this] { SaveImage(); });
    SaveValuesAction = AddCommand("Enregistrer les valeurs…", {}, [this] { SaveValues(); });
    PlotAction = AddCommand("Tracer la courbe…", QKeySequence(Qt::CTRL | Qt::Key_T), [this] { Plot(); });
    AddCommandSeparator();
    OpenProfileAction = AddCommand(
        "Ouvrir un profil…", QKeySequence::Open, [this] { ChooseProfile(); }, true);
    EditProfileAction = AddCommand(
        "Modifier le profil…", QKeySequence(Qt::CTRL | Qt::Key_M), [this] { EditProfile(); }, true);
    SaveProfileAction = AddCommand(
        "Enregistrer le profil…", {}, [this] { SaveProfile(); }, true);
    BuiltInProfileAction = AddCommand(
        "Profil intégré", {}, [this] { UseBuiltInProfile(); }, true);
    AtmosphereMenu = AddCommandMenu("Atmosphère type");
    // Each command owns its key as a string, because it runs long after this loop is over.
    for (const StandardAtmosphere& atmosphere : StandardAtmospheres())
        AtmosphereActions.push_back(AddSubCommand(AtmosphereMenu, atmosphere.name,
                                                  [this, key = std::string(atmosphere.key)] { UseAtmosphere(key); }));
    OpenSoundingAction = AddCommand(
        "Ouvrir un radiosondage…", {}, [this] { ChooseSounding(); }, true);
    AcceptFileDrops([this](const std::string& path) { OpenProfile(path); });

    // The table is built on request from whatever the last click left, so nothing is stored here;
    // KeepFigures announces each change.
    platform::SetAccessibleTable(this, [this] {
        if (!lastFigures_)
            return platform::TableTexts{};
        ReaderSheet sheet = ReaderTexts(*lastFigures_, lastClick_.caption, decimalSeparator_);
        // The texts are moved out of the sheet, but sheet.refs stays behind because the loop below
        // still needs it to find the places.
        platform::TableTexts texts{std::move(sheet.name),  std::move(sheet.columnHeaders), std::move(sheet.rowHeaders),
                                   std::move(sheet.cells), std::move(sheet.descriptions),  {}};
        // Each cell lies where the click painted its figure.
        for (std::size_t r = 0; r < sheet.refs.size(); ++r) {
            // One row of places per row of refs, so that places[r][c] matches the cell of the same
            // indices.
            std::vector<QRect>& row = texts.places.emplace_back();
            for (std::size_t c = 0; c < sheet.refs[r].size(); ++c) {
                // A cell without a description gets an empty rectangle instead of being skipped,
                // which would shift the places after it. The others are looked up by the click's
                // tip source together with the figure's key.
                const drawing::Rect place = texts.descriptions[r][c].empty()
                                                ? drawing::Rect{}
                                                : Hits().PlaceOf(lastTips_.get(), sheet.refs[r][c].Key());
                row.emplace_back(place.x, place.y, place.width, place.height);
            }
        }
        return texts;
    });
}

void TForm1::Button1Click(platform::TObject* /*Sender*/)
{
    // Read before Enter, which fills the column from the profile in use and so ends the pending
    // state. The title is rewritten only when that state has changed.
    const bool pending = column_.Pending();
    column_.Enter();
    if (pending)
        SetCaption(column_.Title());
}

void TForm1::Button2Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::View, Button2); }
void TForm1::Button3Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Light, Button3); }
void TForm1::Button4Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Radio, Button4); }
void TForm1::Button5Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Sound, Button5); }

void TForm1::PaintFigures(Estimate estimate, const platform::TButton* button)
{
    // The source given is the column's, not the profile in use, which may have been replaced since
    // the column was filled. The droplet size goes in as the text typed in the box.
    Click click = StartClick(estimate, button->Caption(), column_.ColumnSource(), Edit1->Text(), decimalSeparator_);
    try {
        PaintClick(click, column_.Column(), decimalSeparator_, *Canvas(), &Hits());
    } catch (...) {
        // What was painted before the error stays, and so do its figures.
        KeepFigures(std::move(click));
        // Passed on after the figures are kept, so the caller still learns of the error while the
        // commands already serve the partial picture.
        throw;
    }
    KeepFigures(std::move(click));
}

void TForm1::KeepFigures(Click click)
{
    // A click that painted nothing leaves the picture, and so what is said of
    // it, as they were.
    if (!ClickHasPainted())
        return;
    // The figures, the description and the tips belong to one click and are replaced together; a
    // mix of two clicks would give figures the wrong caption or places.
    lastFigures_ = std::move(click.figures);
    lastClick_ = std::move(click.about);
    lastTips_ = std::move(click.tips);
    // Enables every command first, so the line for PlotAction has to come after the loop. After
    // "vue atmosphere" the plot is greyed out again; after "tr. ondes lumineuses" it stays
    // enabled.
    for (QAction* action : Commands())
        action->setEnabled(true);
    PlotAction->setEnabled(lastFigures_->estimate() != Estimate::View);
    // Sent last, once the members that the table callback reads hold the new click.
    platform::AccessibleTableChanged(this);
}

drawing::SheetLines TForm1::ValueLines() const
{
    if (!lastFigures_)
        return {};
    return SheetLines(MakeSheet(*lastFigures_, decimalSeparator_));
}

std::string TForm1::CopiedText() const
{
    if (!lastFigures_)
        return {};
    // The qualification is needed: inside the class, the plain name would find this member instead
    // of the free function.
    return atmosphere::CopiedText(*lastFigures_, lastClick_, decimalSeparator_);
}

std::string TForm1::ValuesCsv() const
{
    if (!lastFigures_)
        return {};
    // The droplet size and source come from the kept click, so editing the size box or opening
    // another profile afterwards does not alter the CSV.
    return report::ClickCsv(*lastFigures_, lastClick_.droplet, lastClick_.source, decimalSeparator_);
}

void TForm1::CopyValues()
{
    if (lastFigures_)
        platform::CopyToClipboard(CopiedText(), Picture());
}

void TForm1::CopyImage()
{
    // Same as CopyValues with an empty text, which leaves the picture alone.
    if (lastFigures_)
        platform::CopyToClipboard({}, Picture());
}

void TForm1::SaveImage()
{
    if (!lastFigures_)
        return;
    platform::SaveWithDialog(this, {"Enregistrer l'image", "Images PNG (*.png)", "skycalc.png", "png"}, [this] {
        // Trimming removes the joining space when the name or the version is empty: "skycalc" with
        // no version gives "skycalc", not "skycalc ".
        const QString software =
            (QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion()).trimmed();
        // Taken in UTC, so the date written does not depend on the local time zone.
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date);
        return platform::PngBytes(
            Picture(), PictureTexts(lastClick_, decimalSeparator_, software.toStdString(), now.toStdString()));
    });
}

void TForm1::SaveValues()
{
    if (!lastFigures_)
        return;
    platform::SaveWithDialog(this, {"Enregistrer les valeurs", "Valeurs CSV (*.csv)", "skycalc.csv", "csv"}, [this] {
        const std::string csv = ValuesCsv();
        // Copies the bytes with an explicit length, so the array outlives the local string and
        // would not stop at a null byte.
        return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
    });
}

QWidget* TForm1::Plot()
{
    // The column view has no curve, so it returns null just as when nothing has been painted;
    // callers must expect that.
    if (!lastFigures_ || lastFigures_->estimate() == Estimate::View)
        return nullptr;
    PlotRequest request;
    // Only the choice of estimate comes from the last click. The column and its source are those
    // of now, so an "Entrée données" made since that click changes what is plotted.
    request.estimate = lastFigures_->estimate();
    // In the order light, radio, sound.
    request.estimateCaptions = {Button3->Caption(), Button4->Caption(), Button5->Caption()};
    request.column = column_.Column();
    request.columnSource = column_.ColumnSource();
    // The file's profile goes in with the source of the profile in use, which differs from
    // columnSource while that profile is pending.
    if (column_.FileProfile()) {
        request.file = column_.FileProfile();
        request.fileSource = column_.Source();
    }
    request.separator = decimalSeparator_;
    // The size in the edit box now, marked on the curves when it reads.
    try {
        // A size that does not read raises a numeric exception, swallowed below: the mark keeps
        // its default and the window opens all the same.
        request.markMillimetres = static_cast<double>(
            atmosphere::ReadSize(Edit1->Text(), atmosphere::MarkPolicy::Separator, decimalSeparator_).millimetres);
    } catch (const numeric::Exception&) {
    }
    // The window's widgets are the toolkit's arithmetic, not the model's; its
    // columns are filled in computations of their own.
    const numeric::ForeignArithmetic toolkit;
    // The toolkit object above lives until the return, so it covers both the construction and the
    // showing of the window.
    auto* window = new PlotWindow(std::move(request), this);
    window->show();
    return window;
}

Profile TForm1::ProfileInUse() const { return column_.ProfileInUse(); }

void TForm1::ChooseProfile()
{
    const platform::OpenRequest request{"Ouvrir un profil", "Profils CSV (*.csv);;Tous les fichiers (*)",
                                        platform::StartFolder(*this, kProfiles)};
    // Without a path, or with an empty one, the profile in use is left alone.
    if (const std::optional<std::string> path = platform::AskFileToOpen(this, request); path && !path->empty())
        OpenProfile(*path);
}

void TForm1::ChooseSounding()
{
    const platform::OpenRequest request{"Ouvrir un radiosondage", "Radiosondages (*.txt *.csv);;Tous les fichiers (*)",
                                        platform::StartFolder(*this, kSoundings)};
    if (const std::optional<std::string> path = platform::AskFileToOpen(this, request); path && !path->empty())
        OpenSounding(*path);
}

QDialog* TForm1::EditProfile()
{
    const std::string name = column_.SuggestedProfileName();
    const ProfileSource& source = Source();
    // The built-in profile has no file to name it, so variant 2 is shown as "variante 2".
    const std::string shown = source.IsBuiltIn() ? "variante " + std::to_string(source.variant) : TitleName(source);
    session::ProfileTable table;
    try {
        // The table is made from the same file text that SaveProfile writes, so the editor starts
        // from what a saved file would hold.
        table = session::ProfileTableOf(column_.ProfileFile(), name, decimalSeparator_);
    } catch (const numeric::Exception& e) {
        // The profile in use was checked when it became so: its file reads.
        platform::ShowException(e.Message());
        return nullptr;
    }
    // The dialog's widgets are the toolkit's arithmetic; the table it reads
    // back is read in computations of its own.
    const numeric::ForeignArithmetic toolkit;
    // An accepted table comes back through UseProfile, which sets the title and shows the warnings
    // as for an opened file.
    auto* editor = new ProfileEditor(this, std::move(table), name, shown, decimalSeparator_,
                                     [this](const session::ResolvedSource& resolved) { UseProfile(resolved); });
    // The dialog deletes itself when closed, so the returned pointer must not be used after that.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once, unlike exec, with the dialog still open; its result arrives through the
    // callback.
    editor->open();
    return editor;
}

bool TForm1::UseSource(const session::SourceChoice& choice)
{
    session::ResolvedSource resolved;
    try {
        // A computation of its own: the program's start opens its profile
        // from the event loop, outside any click or command.
        const numeric::Computation reading;
        // Whatever this throws comes before UseProfile, so a refused source leaves the profile,
        // its title and the column as they were.
        resolved = session::Resolve(choice, decimalSeparator_);
    } catch (const numeric::Exception& e) {
        platform::ShowException(e.Message());
        return false;
    } catch (const session::RequestError& e) {
        platform::ShowException(e.what());
        return false;
    }
    UseProfile(resolved);
    return true;
}

bool TForm1::OpenProfile(const std::string& path)
{
    if (!UseSource(session::FileSource{path}))
        return false;
    // Recorded only after a success, so a refused file does not move the folder where the next
    // dialog starts.
    platform::OpenedFrom(*this, kProfiles, path);
    return true;
}

bool TForm1::OpenSounding(const std::string& path)
{
    if (!UseSource(session::SoundingSource{path, std::nullopt, std::nullopt}))
        return false;
    // Kept under the soundings' own kind, so the folder of the profile dialog does not change.
    platform::OpenedFrom(*this, kSoundings, path);
    return true;
}

// The result is dropped because UseSource has already shown any refusal.
void TForm1::UseAtmosphere(const std::string& key) { UseSource(session::AtmosphereSource{key}); }

void TForm1::UseProfile(const Profile& profile, const ProfileSource& source)
{
    // Replaces the profile in use but not the painted figures, which stay until the next painting
    // click.
    column_.UseProfile(profile, source);
    SetCaption(column_.Title());
}

void TForm1::UseProfile(const session::ResolvedSource& resolved)
{
    UseProfile(resolved.profile, resolved.source);
    // The profile is in use; its implausible values are said once, together.
    ShowProfileWarnings(resolved.warnings);
}

void TForm1::UseBuiltInProfile()
{
    column_.UseBuiltIn();
    SetCaption(column_.Title());
}

void TForm1::SaveProfile()
{
    platform::SaveWithDialog(
        this, {"Enregistrer le profil", "Profils CSV (*.csv)", column_.SuggestedProfileName(), "csv"}, [this] {
            // Writes the profile in use, even one that "Entrée données" has not yet put into the
            // column.
            const std::string csv = column_.ProfileFile();
            return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
        });
}

}  // namespace atmosphere

#include "atmosphere/window/form.h"

#include "atmosphere/model/droplets.h"
#include "atmosphere/model/tee_sink.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/report/profile_file.h"
#include "atmosphere/session/column_source.h"
#include "atmosphere/session/computation.h"
#include "atmosphere/session/droplet_sizes.h"
#include "atmosphere/window/figure_texts.h"
#include "atmosphere/window/painters.h"
#include "atmosphere/window/plot_window.h"
#include "numeric/errors.h"
#include "platform/accessible_table.h"
#include "platform/transfer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace atmosphere {

TForm1* Form1 = nullptr;

namespace {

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

// The tooltips of one click's painted places, read from its figures.
class ClickTips : public platform::TipSource {
public:
    ClickTips(std::shared_ptr<const FigureTable> figures, char sep) : figures_(std::move(figures)), sep_(sep) {}
    std::string Tip(int key) const override { return TipText(*figures_, FigureRef::FromKey(key), sep_); }

private:
    std::shared_ptr<const FigureTable> figures_;
    const char sep_;
};

}  // namespace

TForm1::TForm1(int variant, char decimalSeparator)
    : variant_(variant),
      decimalSeparator_(decimalSeparator),
      source_(session::Resolve(session::VariantSource{variant}, decimalSeparator).source),
      columnSource_(source_)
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
        button->OnClick = [this, handler = b.handler](platform::TObject* sender) { (this->*handler)(sender); };
        this->*b.field = button;
    }

    Edit1 = Create<platform::TEdit>();
    Edit1->SetBounds(272, 24, 105, 21);
    Edit1->SetText("Edit1");

    SetTabOrder({Button1, Button2, Button3, Button4, Button5, Edit1});
    Label1->SetFocusControl(Edit1);

    CopyValuesAction = AddCommand("Copier les valeurs", QKeySequence::Copy, [this] { CopyValues(); });
    CopyImageAction = AddCommand("Copier l'image", {}, [this] { CopyImage(); });
    SaveImageAction = AddCommand("Enregistrer l'image…", QKeySequence::Save, [this] { SaveImage(); });
    SaveValuesAction = AddCommand("Enregistrer les valeurs…", {}, [this] { SaveValues(); });
    PlotAction = AddCommand("Tracer la courbe…", QKeySequence(Qt::CTRL | Qt::Key_T), [this] { Plot(); });
    AddCommandSeparator();
    OpenProfileAction = AddCommand("Ouvrir un profil…", QKeySequence::Open, [this] { ChooseProfile(); }, true);
    SaveProfileAction = AddCommand("Enregistrer le profil…", {}, [this] { SaveProfile(); }, true);
    BuiltInProfileAction = AddCommand("Profil intégré", {}, [this] { UseBuiltInProfile(); }, true);
    AcceptFileDrops([this](const std::string& path) { OpenProfile(path); });

    platform::SetAccessibleTable(this, [this] {
        if (!lastFigures_)
            return platform::TableTexts{};
        // Each cell lies where the click painted its figure.
        return AccessibleTexts(*lastFigures_, lastClick_.caption, decimalSeparator_, [this](FigureRef ref) {
            return Hits().PlaceOf(lastTips_.get(), ref.Key());
        });
    });
}

void TForm1::Button1Click(platform::TObject* /*Sender*/)
{
    if (fileProfile_)
        FillColumn(column_, *fileProfile_);
    else
        FillColumn(column_, variant_);
    columnSource_ = source_;
    if (profilePending_) {
        profilePending_ = false;
        ShowProfileInTitle();
    }
}

void TForm1::Button2Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::View, Button2); }
void TForm1::Button3Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Light, Button3); }
void TForm1::Button4Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Radio, Button4); }
void TForm1::Button5Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Sound, Button5); }

void TForm1::PaintFigures(Estimate estimate, const platform::TButton* button)
{
    auto figures = std::make_shared<FigureTable>(estimate);
    auto tips = std::make_shared<ClickTips>(figures, decimalSeparator_);
    Places places(&Hits(), tips);
    const std::unique_ptr<FigureSink> painter = MakePainter(estimate, *Canvas(), decimalSeparator_, places);
    TeeSink sink(*figures, *painter);
    ClickAbout about{button->Caption(), columnSource_, estimate, Edit1->Text(), std::nullopt};
    const DropletReader readDroplet = [this, &about] {
        about.droplet = session::ReadSize(about.typed, session::MarkPolicy::Separator, decimalSeparator_);
        return about.droplet->tgoutte;
    };
    try {
        Compute(estimate, column_, readDroplet, sink);
    } catch (...) {
        // What was painted before the error stays, and so do its figures.
        KeepFigures(figures, std::move(about), tips);
        throw;
    }
    KeepFigures(figures, std::move(about), tips);
}

void TForm1::KeepFigures(std::shared_ptr<const FigureTable> figures, ClickAbout about,
                         std::shared_ptr<const platform::TipSource> tips)
{
    // A click that painted nothing leaves the picture, and so what is said of
    // it, as they were.
    if (!ClickHasPainted())
        return;
    lastFigures_ = std::move(figures);
    lastClick_ = std::move(about);
    lastTips_ = std::move(tips);
    for (QAction* action : Commands())
        action->setEnabled(true);
    PlotAction->setEnabled(lastFigures_->estimate() != Estimate::View);
    platform::AccessibleTableChanged(this);
}

platform::SheetLines TForm1::ValueLines() const
{
    if (!lastFigures_)
        return {};
    return SheetLines(MakeSheet(*lastFigures_, decimalSeparator_));
}

std::string TForm1::CopiedText() const
{
    if (!lastFigures_)
        return {};
    return ClickLine(lastClick_, decimalSeparator_) + "\n" + platform::TabSeparated(ValueLines());
}

std::string TForm1::ValuesCsv() const
{
    if (!lastFigures_)
        return {};
    std::string csv;
    report::Output out([&csv](std::string_view piece) { csv += piece; });
    report::CsvWriter writer(out, lastClick_.source, decimalSeparator_ == ',' ? ',' : '.');
    report::WriteClick(*lastFigures_, lastClick_.droplet, writer);
    out.Flush();
    return csv;
}

void TForm1::CopyValues()
{
    if (lastFigures_)
        platform::CopyToClipboard(CopiedText(), Picture());
}

void TForm1::CopyImage()
{
    if (lastFigures_)
        platform::CopyToClipboard({}, Picture());
}

void TForm1::SaveImage()
{
    if (!lastFigures_)
        return;
    platform::SaveWithDialog(this, {"Enregistrer l'image", "Images PNG (*.png)", "skycalc.png", "png"}, [this] {
        const QString software =
            (QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion()).trimmed();
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date);
        return platform::PngBytes(Picture(),
                                  PictureTexts(lastClick_, decimalSeparator_, software.toStdString(), now.toStdString()));
    });
}

void TForm1::SaveValues()
{
    if (!lastFigures_)
        return;
    platform::SaveWithDialog(this, {"Enregistrer les valeurs", "Valeurs CSV (*.csv)", "skycalc.csv", "csv"}, [this] {
        const std::string csv = ValuesCsv();
        return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
    });
}

QWidget* TForm1::Plot()
{
    if (!lastFigures_ || lastFigures_->estimate() == Estimate::View)
        return nullptr;
    PlotRequest request;
    request.estimate = lastFigures_->estimate();
    request.estimateCaptions = {Button3->Caption(), Button4->Caption(), Button5->Caption()};
    request.column = column_;
    request.columnSource = columnSource_;
    if (fileProfile_) {
        request.file = fileProfile_;
        request.fileSource = source_;
    }
    request.separator = decimalSeparator_;
    // The size in the edit box now, marked on the curves when it reads.
    try {
        request.markMillimetres = static_cast<double>(
            session::ReadSize(Edit1->Text(), session::MarkPolicy::Separator, decimalSeparator_).millimetres);
    } catch (const numeric::Exception&) {
    }
    // The window's widgets are the toolkit's arithmetic, not the model's; its
    // columns are filled in computations of their own.
    const session::ForeignArithmetic toolkit;
    auto* window = new PlotWindow(std::move(request), this);
    window->show();
    return window;
}

Profile TForm1::ProfileInUse() const
{
    return fileProfile_ ? *fileProfile_ : session::Resolve(session::VariantSource{variant_}, decimalSeparator_).profile;
}

void TForm1::ChooseProfile()
{
    if (const std::optional<std::string> path =
            platform::AskFileToOpen(this, {"Ouvrir un profil", "Profils CSV (*.csv);;Tous les fichiers (*)"});
        path && !path->empty())
        OpenProfile(*path);
}

bool TForm1::OpenProfile(const std::string& path)
{
    report::ProfileWarnings warnings;
    try {
        // A computation of its own: the program's start opens its profile
        // from the event loop, outside any click or command.
        const session::Computation reading;
        session::ResolvedSource resolved = session::Resolve(session::FileSource{path}, decimalSeparator_);
        warnings = std::move(resolved.warnings);
        UseProfile(resolved.profile, resolved.source);
    } catch (const numeric::Exception& e) {
        platform::ShowException(e.Message());
        return false;
    }
    // The profile is in use; its implausible values are said once, together.
    if (!warnings.empty()) {
        std::string message;
        for (const std::string& warning : warnings)
            message += (message.empty() ? "" : "\n") + warning;
        platform::ShowWarning(message);
    }
    return true;
}

// As the original, opening a profile changes neither the column nor the
// picture: the next "Entrée données" fills the column from it, and the title
// says so until then.
void TForm1::UseProfile(const Profile& profile, const ProfileSource& source)
{
    fileProfile_ = profile;
    source_ = source;
    // A file is read anew each time it is opened: even one of the same name
    // as the column's may hold other values.
    profilePending_ = true;
    ShowProfileInTitle();
}

void TForm1::UseBuiltInProfile()
{
    fileProfile_.reset();
    source_ = session::Resolve(session::VariantSource{variant_}, decimalSeparator_).source;
    // The column is the variant's own unless a file filled it (an empty
    // column, before the first "Entrée données", counts as the variant's).
    profilePending_ = !columnSource_.IsBuiltIn();
    ShowProfileInTitle();
}

void TForm1::ShowProfileInTitle()
{
    std::string title = "Form1";
    if (!source_.IsBuiltIn())
        title += " — " + source_.file;
    if (profilePending_)
        title += " (Entrée données pour l'appliquer)";
    SetCaption(title);
}

void TForm1::SaveProfile()
{
    const std::string suggested =
        source_.IsBuiltIn() ? "profil-variante-" + std::to_string(variant_) + ".csv" : source_.file;
    platform::SaveWithDialog(this, {"Enregistrer le profil", "Profils CSV (*.csv)", suggested, "csv"}, [this] {
        const std::string csv = report::ProfileCsv(ProfileInUse(), source_, decimalSeparator_);
        return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
    });
}

}  // namespace atmosphere

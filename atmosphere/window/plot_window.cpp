/*
 * Shows the plot window and ties its controls to the curves. A change of figure, layer or source
 * updates the state, asks for the figures still lacking, and refreshes the view. Gatherings run on
 * other threads and report back through queued calls, so the widgets and the curves are touched
 * only on the window's thread. Data() builds the plot afresh from the current state, and painting,
 * hover text, pictures and the accessible table all start from it or from the same curves, so they
 * agree. Programmatic changes to the controls block their signals, so that they don't come back as
 * user choices.
 */
#include "atmosphere/window/plot_window.h"

#include "atmosphere/window/plot_exports.h"
#include "numeric/computation.h"
#include "numeric/numtext.h"
#include "platform/accessible_table.h"
#include "platform/forms.h"
#include "platform/qt_text.h"
#include "platform/transfer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <limits>

namespace atmosphere {
namespace {

std::function<void(QWidget&)>& Placer()
{
    // A local static is built on first use, so the placer can be set at any time, even during
    // static initialisation elsewhere.
    static std::function<void(QWidget&)> placer;
    return placer;
}

QColor QtColour(drawing::TColor colour)
{
    return QColor(drawing::RedOf(colour), drawing::GreenOf(colour), drawing::BlueOf(colour));
}

}  // namespace

// Only windows constructed afterwards are affected; an empty function turns placing off.
void SetPlotWindowPlacer(std::function<void(QWidget&)> placer) { Placer() = std::move(placer); }

// The plot itself, with the hover's tooltip.
class PlotWindow::View : public QWidget {
public:
    explicit View(PlotWindow& window) : QWidget(&window), window_(window)
    {
        // Without tracking, Qt sends move events only while a mouse button is held, and the
        // tooltip would not follow a plain hover.
        setMouseTracking(true);
        setMinimumSize(480, 320);
        setAccessibleName(QStringLiteral("courbe"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        platform::DrawPlot(painter, QRectF(rect()), window_.Data());
        // Called on every paint while the curves are ready, not just the first, so the callback
        // must bear repeated calls.
        if (window_.Ready() && window_.onReadyPainted)
            window_.onReadyPainted();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const std::string text = window_.HoverText(event->position());
        if (text.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), platform::ToQString(text), this);
    }

private:
    PlotWindow& window_;
};

// The curves and the first choice are built from request_, not from the moved-from parameter, so
// request_ has to be declared before both in the class.
PlotWindow::PlotWindow(PlotRequest request, QWidget* parent)
    : QWidget(parent, Qt::Window),
      request_(std::move(request)),
      curves_(request_.column, request_.columnSource, request_.file, request_.fileSource, request_.separator),
      choice_(FirstChoice(request_.estimate))
{
    // Closing deletes the window, so it must be created with new and not be used by its owner
    // after close.
    setAttribute(Qt::WA_DeleteOnClose);

    // The sweeps start now: the window is built while they compute.
    progress_ = new QProgressBar(this);
    // Needs progress_ and nothing else: view_ is still null, so the refresh is skipped. Notices
    // from the gathering are queued and reach Collected only once the event loop runs, when all
    // the widgets exist.
    ComputeMissing();

    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    auto* figureLabel = new QLabel(QStringLiteral("&Figure :"), this);
    figureBox_ = new QComboBox(this);
    figureLabel->setBuddy(figureBox_);
    layerBox_ = new QComboBox(this);
    layerBox_->setAccessibleName(QStringLiteral("couche"));
    logBox_ = new QCheckBox(QStringLiteral("échelle &logarithmique"), this);
    choices->addWidget(figureLabel);
    choices->addWidget(figureBox_, 1);
    choices->addWidget(layerBox_);
    choices->addWidget(logBox_);
    layout->addLayout(choices);

    // The variants and the profile opened, a box each in their colour; the
    // standard atmospheres, whose names are long, in a menu of their own,
    // each with a patch of its colour.
    auto* overlay = new QHBoxLayout;
    overlay->addWidget(new QLabel(QStringLiteral("Superposer :"), this));
    // Both lists are indexed by source. A source from 1 up has either a box or a menu item and
    // null in the other list; source 0, the column in use, has neither.
    sourceBoxes_.assign(curves_.SourceCount(), nullptr);
    sourceItems_.assign(curves_.SourceCount(), nullptr);
    // The window is the parent because QToolButton::setMenu does not take ownership.
    auto* atmospheres = new QMenu(this);
    for (std::size_t s = 1; s < curves_.SourceCount(); ++s) {
        const PlotSource& shown = curves_.SourceAt(s).shown;
        if (shown.kind == PlotSource::Kind::Atmosphere) {
            QPixmap patch(12, 12);
            patch.fill(QtColour(shown.colour));
            QAction* item = atmospheres->addAction(QIcon(patch), platform::ToQString(shown.name));
            item->setCheckable(true);
            connect(item, &QAction::toggled, this, [this, s](bool on) { ShowSource(s, on); });
            sourceItems_[s] = item;
            continue;
        }
        auto* box = new QCheckBox(platform::ToQString(shown.name), this);
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, QtColour(shown.colour));
        box->setPalette(palette);
        connect(box, &QCheckBox::toggled, this, [this, s](bool on) { ShowSource(s, on); });
        sourceBoxes_[s] = box;
        overlay->addWidget(box);
    }
    // Made after the boxes, so that Tab reaches it after them, as it shows.
    atmospheresButton_ = new QToolButton(this);
    atmospheresButton_->setPopupMode(QToolButton::InstantPopup);
    atmospheresButton_->setMenu(atmospheres);
    overlay->addWidget(atmospheresButton_);
    ShowAtmospheresCount();
    overlay->addStretch(1);
    progress_->setAccessibleName(QStringLiteral("calcul des courbes"));
    progress_->setFormat(QStringLiteral("calcul… %p %"));
    progress_->setMaximumWidth(180);
    progress_->setVisible(!Ready());
    overlay->addWidget(progress_);
    layout->addLayout(overlay);

    view_ = new View(*this);
    layout->addWidget(view_, 1);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    layout->addWidget(status_);

    // Filled before the signals are connected, and before Update reads the choice for the first
    // time.
    FillChoices();
    connect(figureBox_, &QComboBox::currentIndexChanged, this, [this](int) {
        // The item's data is read rather than its index. The current layer goes to ChoiceAt with
        // the new panel, since the layers on offer depend on the panel.
        const QPoint item = figureBox_->currentData().toPoint();  // the estimate and the panel
        Choose(ChoiceAt(static_cast<Estimate>(item.x()), item.y(), choice_.layer));
    });
    connect(layerBox_, &QComboBox::currentIndexChanged, this, [this](int) {
        // The layer box lists only layers of the current panel, so the choice can be made
        // directly.
        Choose({choice_.estimate, choice_.panel, layerBox_->currentData().toInt()});
    });
    connect(logBox_, &QCheckBox::toggled, this, [this](bool on) { SetLogarithmic(on); });

    // Each action is added to the window itself: that makes its shortcut work across the window
    // and, with the ActionsContextMenu policy below, lists it in the right-click menu. An empty
    // key sequence gives a menu entry without a shortcut.
    auto command = [this](const char* text, const QKeySequence& keys, std::function<void()> run) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, std::move(run));
        this->addAction(action);
    };
    command("Copier les valeurs", QKeySequence::Copy, [this] { CopyValues(); });
    command("Enregistrer l'image…", QKeySequence::Save, [this] { SaveImage(); });
    command("Enregistrer les valeurs…", {}, [this] { SaveValues(); });
    command("Fermer", QKeySequence(Qt::Key_Escape), [this] { close(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The table is built when the callback runs, so it reflects the choice and the curves of that
    // moment. Headers and cells come from the same `curves`, which keeps row k, column c at size k
    // of curve c.
    platform::SetAccessibleTable(this, [this] {
        platform::TableTexts table;
        table.name = Data().title;
        const std::vector<PlotCurves::Curve> curves = curves_.CurvesOf(choice_);
        for (const PlotCurves::Curve& curve : curves)
            table.columnHeaders.push_back(SourceName(curve.source));
        const std::vector<DropletReading>& sizes = curves_.Sizes();
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            table.rowHeaders.push_back(numeric::FloatToStr(sizes[k].millimetres, request_.separator) + " mm");
            std::vector<std::string> row;
            for (const PlotCurves::Curve& curve : curves)
                row.push_back(ValueText(curve.values[k], request_.separator));
            table.cells.push_back(std::move(row));
        }
        return table;
    });

    // The default size comes first, so that the placer can replace it.
    resize(860, 620);
    if (Placer())
        Placer()(*this);
    // The first refresh: the ComputeMissing call above skipped it for lack of a view.
    Update();
}

// The curves' gathering stops with them, before the window's widgets go.
PlotWindow::~PlotWindow() = default;

void PlotWindow::FillChoices()
{
    // Without the blockers, clearing and refilling the boxes would emit currentIndexChanged and
    // re-enter Choose. An emptied layer box, for one, has no data and would read as layer 0.
    const QSignalBlocker blockFigures(figureBox_);
    const QSignalBlocker blockLayers(layerBox_);
    // The figures are the same for the window's whole life and are added once; the layers are
    // rebuilt each time, as they depend on the panel.
    if (figureBox_->count() == 0) {
        for (const PlotFigure& figure : PlotFigures(request_.estimateCaptions))
            figureBox_->addItem(platform::ToQString(figure.name),
                                QPoint(static_cast<int>(figure.estimate), figure.panel));
    }
    // findData gives -1 for a choice that is not listed, which leaves the box without a selection.
    figureBox_->setCurrentIndex(figureBox_->findData(QPoint(static_cast<int>(choice_.estimate), choice_.panel)));
    layerBox_->clear();
    for (const PlotLayer& layer : PlotLayers(choice_.estimate, choice_.panel))
        layerBox_->addItem(platform::ToQString(layer.name), layer.layer);
    layerBox_->setCurrentIndex(layerBox_->findData(choice_.layer));
}

void PlotWindow::Choose(const PlotChoice& choice)
{
    // Set first, because each of the calls below reads choice_.
    choice_ = choice;
    FillChoices();
    ComputeMissing();
    Update();
}

void PlotWindow::ShowSource(std::size_t source, bool shown)
{
    // An unknown index or an unchanged state does nothing, so a repeated call starts no work.
    if (source >= curves_.SourceCount() || curves_.SourceAt(source).visible == shown)
        return;
    curves_.Show(source, shown);
    // A call from code must move the control as well; after a click the control already has this
    // state. The blocker keeps setChecked from calling back here.
    if (QCheckBox* box = sourceBoxes_[source]) {
        const QSignalBlocker block(box);
        box->setChecked(shown);
    }
    if (QAction* item = sourceItems_[source]) {
        const QSignalBlocker block(item);
        item->setChecked(shown);
        // Comes after setChecked, as the count is taken from the items' checked states.
        ShowAtmospheresCount();
    }
    ComputeMissing();
    Update();
}

void PlotWindow::ShowAtmospheresCount()
{
    // The button says how many of its atmospheres are overlaid.
    int shown = 0;
    // Sources that are not atmospheres have null items and add 0. With two items checked the label
    // ends in "(2)"; with none it has no number.
    for (const QAction* item : sourceItems_)
        shown += item != nullptr && item->isChecked();
    atmospheresButton_->setText(shown == 0 ? QStringLiteral("&Atmosphères types")
                                           : QStringLiteral("&Atmosphères types (%1)").arg(shown));
}

void PlotWindow::SetLogarithmic(bool log)
{
    log_ = log;
    // The box follows when the scale is set from code, without its toggled signal calling this
    // again.
    const QSignalBlocker block(logBox_);
    logBox_->setChecked(log);
    Update();
}

platform::PlotData PlotWindow::Data() const
{
    platform::PlotData data;
    const PlotTexts texts = PlotTextsOf(request_.estimateCaptions, choice_);
    data.title = texts.title;
    data.xLabel = texts.xLabel;
    data.yLabel = texts.yLabel;
    data.decimalSeparator = request_.separator;
    data.markX = request_.markMillimetres;
    // x has one entry per size and every curve one y per size, so the same index names a point in
    // both.
    for (const DropletReading& size : curves_.Sizes())
        data.x.push_back(static_cast<double>(size.millimetres));
    for (const PlotCurves::Curve& curve : curves_.CurvesOf(choice_)) {
        const PlotSource& source = curves_.SourceAt(curve.source).shown;
        platform::PlotCurve drawn{source.name, QtColour(source.colour), {}};
        // The plot takes plain doubles, so a value not computed is passed as NaN rather than as a
        // number that could be drawn.
        for (const std::optional<double>& value : curve.values)
            drawn.y.push_back(value.value_or(std::numeric_limits<double>::quiet_NaN()));
        data.curves.push_back(std::move(drawn));
    }
    data.logY = log_;
    return data;
}

std::string PlotWindow::CopiedText() const
{
    return CopiedCurves(curves_, choice_, request_.estimateCaptions, request_.separator);
}

std::string PlotWindow::ValuesCsv() const { return CurvesCsv(curves_, choice_, request_.separator); }

// Drawn anew at the view's current size and the screen's pixel ratio, so the picture has the
// proportions seen in the window.
QImage PlotWindow::Picture() const { return platform::PlotImage(Data(), view_->size(), devicePixelRatioF()); }

QByteArray PlotWindow::Svg() const
{
    // The picture's fields become lines of the form "key : text", with a line break between them
    // but none at the end.
    std::string description;
    for (const auto& [key, text] : PngTexts())
        description += (description.empty() ? "" : "\n") + key + " : " + text;
    return platform::PlotSvg(Data(), view_->size(), description);
}

std::vector<std::pair<std::string, std::string>> PlotWindow::PngTexts() const
{
    // Trimming removes the space left over when the application has no version.
    const QString software =
        (QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion()).trimmed();
    return PlotPictureTexts(curves_, choice_, request_.estimateCaptions, software.toStdString());
}

std::string PlotWindow::HoverText(QPointF at) const
{
    const platform::PlotData data = Data();
    // The rectangle must be the one paintEvent draws into, or the pointer would be matched to the
    // wrong point.
    const std::optional<platform::PlotPoint> point = platform::NearestPoint(data, QRectF(view_->rect()), at);
    if (!point)
        return {};
    // The point's curve index comes from `data` but is used on this list too. Both follow CurvesOf
    // for the same choice, so the positions agree. The text has three lines: source name, size,
    // then value with its unit if there is one.
    const std::vector<PlotCurves::Curve> curves = curves_.CurvesOf(choice_);
    const std::optional<double>& value = curves[point->curve].values[point->index];
    const std::string unit = ChoiceUnit(choice_);
    return data.curves[point->curve].name + "\ntaille " +
           numeric::FloatToStr(curves_.Sizes()[point->index].millimetres, request_.separator) + " mm\n" +
           ValueText(value, request_.separator) + (unit.empty() ? "" : " " + unit);
}

void PlotWindow::CopyValues() { platform::CopyToClipboard(CopiedText(), Picture()); }

void PlotWindow::SaveImage()
{
    platform::SaveWithDialog(
        this, {"Enregistrer l'image", "Images PNG (*.png);;Images SVG (*.svg)", std::string(kPlotImageName), "png"},
        [this](const std::string& path) {
            // The path's ending decides the format, in either case: "a.SVG" gives SVG, and any
            // other ending gives PNG.
            if (QString::fromStdString(path).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
                return Svg();
            const auto texts = PngTexts();
            return platform::PngBytes(Picture(), texts);
        });
}

void PlotWindow::SaveValues()
{
    platform::SaveWithDialog(
        this, {"Enregistrer les valeurs", "Valeurs CSV (*.csv)", std::string(kPlotValuesName), "csv"}, [this] {
            const std::string csv = ValuesCsv();
            // QByteArray copies the bytes here, so the result outlives the local string.
            return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
        });
}

void PlotWindow::keyPressEvent(QKeyEvent* event)
{
    // Handles an Escape that arrives as an ordinary key press instead of through the "Fermer"
    // shortcut. Other keys go on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlotWindow::Update()
{
    // While curves are still missing, the data can't settle whether a logarithmic scale fits, so
    // the box stays enabled until Ready(). After that AllPositive decides.
    const bool canLog = AllPositive(Data());
    logBox_->setEnabled(canLog || !Ready());
    setWindowTitle(platform::ToQString("Courbe — " + Data().title));
    status_->setText(platform::ToQString(Error()));
    view_->update();
    // Tells accessibility clients that the table has changed, since its contents are only produced
    // on request.
    platform::AccessibleTableChanged(this);
}

void PlotWindow::ComputeMissing()
{
    // The gathering tells this window from its thread; the window collects
    // on its own.
    curves_.ComputeMissing(choice_.estimate, [this] {
        // Runs on the gathering's thread, so it only posts a call to the window's thread. With the
        // window as context object, Qt drops calls still pending when the window is destroyed.
        QMetaObject::invokeMethod(
            this, [this] { Collected(); }, Qt::QueuedConnection);
    });
    // If a gathering was already running, no second one was started and the bar shows the progress
    // of that one. With none running the bar is hidden.
    const auto progress = curves_.Progress();
    progress_->setVisible(progress.has_value());
    if (progress) {
        progress_->setRange(0, static_cast<int>(progress->second));
        progress_->setValue(static_cast<int>(progress->first));
    }
    // Null only during the constructor's first call, before the widgets that Update touches exist.
    if (view_ != nullptr)
        Update();
}

void PlotWindow::Collected()
{
    // Each notice lands here, whether it means progress or the end. At the end the new figures are
    // stored first, and ComputeMissing then also refreshes the plot; otherwise only the bar moves.
    // A late notice finding nothing running is harmless, as Progress is then empty.
    if (curves_.Collect()) {
        // What is still missing (a source shown meanwhile) is computed next.
        ComputeMissing();
        return;
    }
    if (const auto progress = curves_.Progress())
        progress_->setValue(static_cast<int>(progress->first));
}

}  // namespace atmosphere

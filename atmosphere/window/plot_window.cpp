#include "atmosphere/window/plot_window.h"

#include "atmosphere/report/csv.h"
#include "atmosphere/report/rows.h"
#include "atmosphere/session/column_source.h"
#include "numeric/computation.h"
#include "atmosphere/session/limits.h"
#include "atmosphere/sweep/sweep.h"
#include "numeric/errors.h"
#include "numeric/numtext.h"
#include "numeric/threads.h"
#include "platform/accessible_table.h"
#include "platform/forms.h"
#include "platform/qt_text.h"
#include "drawing/sheet.h"
#include "platform/transfer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <stdexcept>

namespace atmosphere {
namespace {

constexpr std::array<Estimate, 3> kEstimates = {Estimate::Light, Estimate::Radio, Estimate::Sound};
const QColor kColours[] = {QColor(0, 0, 0), QColor(200, 30, 30), QColor(20, 130, 40), QColor(30, 70, 210),
                           QColor(150, 60, 170)};
constexpr QSize kPictureSize(800, 500);

std::function<void(QWidget&)>& Placer()
{
    static std::function<void(QWidget&)> placer;
    return placer;
}

std::size_t EstimateIndex(Estimate estimate) { return static_cast<std::size_t>(estimate) - 1; }

std::string Text(const std::optional<Figure>& figure, char sep)
{
    return figure ? numeric::FloatToStr(figure->value, sep) : std::string();
}

}  // namespace

void SetPlotWindowPlacer(std::function<void(QWidget&)> placer) { Placer() = std::move(placer); }

// The plot itself, with the hover's tooltip.
class PlotWindow::View : public QWidget {
public:
    explicit View(PlotWindow& window) : QWidget(&window), window_(window)
    {
        setMouseTracking(true);
        setMinimumSize(480, 320);
        setAccessibleName(QStringLiteral("courbe"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        platform::DrawPlot(painter, QRectF(rect()), window_.Data());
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

PlotWindow::PlotWindow(PlotRequest request, QWidget* parent)
    : QWidget(parent, Qt::Window), request_(std::move(request)), choice_(FirstChoice(request_.estimate))
{
    setAttribute(Qt::WA_DeleteOnClose);
    sizes_ = PlotSizes(request_.separator);

    // The curves' columns, filled now: the sweeps only read them.
    sources_.push_back({"colonne en usage (" + atmosphere::SourceName(request_.columnSource) + ")", kColours[0],
                        request_.column, true});
    for (int variant = 1; variant <= 3; ++variant) {
        session::FilledSource filled = session::ResolveAndFill(session::VariantSource{variant}, request_.separator);
        sources_.push_back(
            {atmosphere::SourceName(filled.resolved.source), kColours[variant], std::move(filled.column), false});
    }
    if (request_.file) {
        LayerColumn column;
        numeric::Compute([&] { FillColumn(column, *request_.file); });
        sources_.push_back({atmosphere::SourceName(request_.fileSource), kColours[4], column, false});
    }

    // The sweeps start now: the window is built while they compute.
    progress_ = new QProgressBar(this);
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

    auto* overlay = new QHBoxLayout;
    overlay->addWidget(new QLabel(QStringLiteral("Superposer :"), this));
    for (std::size_t s = 1; s < sources_.size(); ++s) {
        auto* box = new QCheckBox(platform::ToQString(sources_[s].name), this);
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, sources_[s].colour);
        box->setPalette(palette);
        connect(box, &QCheckBox::toggled, this, [this, s](bool on) { ShowSource(s, on); });
        sourceBoxes_.push_back(box);
        overlay->addWidget(box);
    }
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

    FillChoices();
    connect(figureBox_, &QComboBox::currentIndexChanged, this, [this](int) {
        const QPoint item = figureBox_->currentData().toPoint();  // the estimate and the panel
        PlotChoice choice{static_cast<Estimate>(item.x()), item.y(), choice_.layer};
        if (choice.layer == 0 && !PanelTextsOf(choice.estimate, choice.panel).hasTotal)
            choice.layer = 1;
        Choose(choice);
    });
    connect(layerBox_, &QComboBox::currentIndexChanged, this, [this](int) {
        Choose({choice_.estimate, choice_.panel, layerBox_->currentData().toInt()});
    });
    connect(logBox_, &QCheckBox::toggled, this, [this](bool on) { SetLogarithmic(on); });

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

    platform::SetAccessibleTable(this, [this] {
        platform::TableTexts table;
        table.name = Data().title;
        const std::vector<Curve> curves = Curves();
        for (const Curve& curve : curves)
            table.columnHeaders.push_back(sources_[curve.source].name);
        for (std::size_t k = 0; k < sizes_.size(); ++k) {
            table.rowHeaders.push_back(numeric::FloatToStr(sizes_[k].millimetres, request_.separator) + " mm");
            std::vector<std::string> row;
            for (const Curve& curve : curves)
                row.push_back(Text(curve.figures[k], request_.separator));
            table.cells.push_back(std::move(row));
        }
        return table;
    });

    resize(860, 620);
    if (Placer())
        Placer()(*this);
    Update();
}

PlotWindow::~PlotWindow()
{
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

void PlotWindow::FillChoices()
{
    const QSignalBlocker blockFigures(figureBox_);
    const QSignalBlocker blockLayers(layerBox_);
    if (figureBox_->count() == 0) {
        for (const Estimate estimate : kEstimates)
            for (int panel = 1; panel <= PanelCountOf(estimate); ++panel) {
                const PanelTexts texts = PanelTextsOf(estimate, panel);
                std::string name = request_.estimateCaptions[EstimateIndex(estimate)] + " : " + texts.caption;
                if (!texts.unit.empty() && texts.caption.find(texts.unit) == std::string::npos)
                    name += " (" + texts.unit + ")";
                figureBox_->addItem(platform::ToQString(name), QPoint(static_cast<int>(estimate), panel));
            }
    }
    figureBox_->setCurrentIndex(figureBox_->findData(QPoint(static_cast<int>(choice_.estimate), choice_.panel)));
    layerBox_->clear();
    if (PanelTextsOf(choice_.estimate, choice_.panel).hasTotal)
        layerBox_->addItem(QStringLiteral("total"), 0);
    for (int layer = kLayers; layer >= 1; --layer)
        layerBox_->addItem(QStringLiteral("couche %1").arg(layer), layer);
    layerBox_->setCurrentIndex(layerBox_->findData(choice_.layer));
}

void PlotWindow::Choose(const PlotChoice& choice)
{
    choice_ = choice;
    FillChoices();
    ComputeMissing();
    Update();
}

void PlotWindow::ShowSource(std::size_t source, bool shown)
{
    if (source >= sources_.size() || sources_[source].shown == shown)
        return;
    sources_[source].shown = shown;
    if (source >= 1 && source - 1 < sourceBoxes_.size()) {
        const QSignalBlocker block(sourceBoxes_[source - 1]);
        sourceBoxes_[source - 1]->setChecked(shown);
    }
    ComputeMissing();
    Update();
}

void PlotWindow::SetLogarithmic(bool log)
{
    log_ = log;
    const QSignalBlocker block(logBox_);
    logBox_->setChecked(log);
    Update();
}

bool PlotWindow::Ready() const
{
    for (std::size_t s = 0; s < sources_.size(); ++s)
        if (sources_[s].shown && !computed_.count({s, choice_.estimate}))
            return false;
    return true;
}

std::vector<PlotWindow::Curve> PlotWindow::Curves() const
{
    std::vector<Curve> curves;
    for (std::size_t s = 0; s < sources_.size(); ++s) {
        if (!sources_[s].shown)
            continue;
        Curve curve{s, std::vector<std::optional<Figure>>(sizes_.size())};
        if (const auto found = computed_.find({s, choice_.estimate}); found != computed_.end())
            for (std::size_t k = 0; k < found->second.size() && k < sizes_.size(); ++k)
                curve.figures[k] = FigureOf(found->second[k], choice_);
        curves.push_back(std::move(curve));
    }
    return curves;
}

platform::PlotData PlotWindow::Data() const
{
    platform::PlotData data;
    const std::string unit = ChoiceUnit(choice_);
    data.title = request_.estimateCaptions[EstimateIndex(choice_.estimate)] + " — " + ChoiceName(choice_);
    data.xLabel = "taille goutte (mm)";
    // The title names the figure; the ordinate, where it lies and its unit.
    const std::string where = choice_.layer == 0 ? "total" : "couche " + numeric::IntToStr(choice_.layer);
    data.yLabel = unit.empty() ? where : where + " (" + unit + ")";
    data.decimalSeparator = request_.separator;
    data.markX = request_.markMillimetres;
    for (const DropletReading& size : sizes_)
        data.x.push_back(static_cast<double>(size.millimetres));
    for (const Curve& curve : Curves()) {
        platform::PlotCurve drawn{sources_[curve.source].name, sources_[curve.source].colour, {}};
        for (const std::optional<Figure>& figure : curve.figures)
            drawn.y.push_back(figure ? static_cast<double>(figure->value) : std::numeric_limits<double>::quiet_NaN());
        data.curves.push_back(std::move(drawn));
    }
    data.logY = log_;
    return data;
}

std::string PlotWindow::CopiedText() const
{
    const std::vector<Curve> curves = Curves();
    const std::string unit = ChoiceUnit(choice_);
    std::string first = "Courbe — " + request_.estimateCaptions[EstimateIndex(choice_.estimate)] + " — " +
                        ChoiceName(choice_) + (unit.empty() ? "" : " (" + unit + ")");
    drawing::SheetLines lines;
    std::vector<std::string> header{"taille"};
    for (const Curve& curve : curves) {
        first += " ; " + sources_[curve.source].name;
        header.push_back(sources_[curve.source].name);
    }
    lines.push_back(std::move(header));
    for (std::size_t k = 0; k < sizes_.size(); ++k) {
        std::vector<std::string> line{numeric::FloatToStr(sizes_[k].millimetres, request_.separator)};
        for (const Curve& curve : curves)
            line.push_back(Text(curve.figures[k], request_.separator));
        lines.push_back(std::move(line));
    }
    return first + "\n" + drawing::TabSeparated(lines);
}

std::string PlotWindow::ValuesCsv() const
{
    // The command line's CSV of the column in use for the estimate plotted:
    // `skycalc --droplet 0.1:2:0.01` with that estimate's section.
    std::string csv;
    report::Output out([&csv](std::string_view piece) { csv += piece; });
    report::CsvWriter writer(out, request_.columnSource, request_.separator == ',' ? ',' : '.');
    const report::Layout layout(Only(SectionOf(choice_.estimate)));
    writer.Begin(layout);
    report::Rows rows(layout, writer);
    const auto found = computed_.find({0, choice_.estimate});
    if (found != computed_.end())
        for (std::size_t k = 0; k < found->second.size(); ++k) {
            report::Sources sources(found->second[k]);
            sources.SetColumn(request_.column);
            rows.WriteSize(sizes_[k], sources);
        }
    writer.End();
    out.Flush();
    return csv;
}

QImage PlotWindow::Picture() const { return platform::PlotImage(Data(), view_->size(), devicePixelRatioF()); }

QByteArray PlotWindow::Svg() const
{
    std::string description;
    for (const auto& [key, text] : PngTexts())
        description += (description.empty() ? "" : "\n") + key + " : " + text;
    return platform::PlotSvg(Data(), view_->size(), description);
}

std::vector<std::pair<std::string, std::string>> PlotWindow::PngTexts() const
{
    std::vector<std::pair<std::string, std::string>> texts;
    const std::string unit = ChoiceUnit(choice_);
    texts.emplace_back("Title", Data().title);
    texts.emplace_back("figure", ChoiceName(choice_) + (unit.empty() ? "" : " (" + unit + ")"));
    std::string sources;
    for (const Curve& curve : Curves())
        sources += (sources.empty() ? "" : " ; ") + sources_[curve.source].name;
    texts.emplace_back("courbes", sources);
    texts.emplace_back("taille goutte (mm)", kPlotSweep);
    const QString software =
        (QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion()).trimmed();
    texts.emplace_back("Software", software.toStdString());
    return texts;
}

std::string PlotWindow::HoverText(QPointF at) const
{
    const platform::PlotData data = Data();
    const std::optional<platform::PlotPoint> point = platform::NearestPoint(data, QRectF(view_->rect()), at);
    if (!point)
        return {};
    const std::vector<Curve> curves = Curves();
    const std::optional<Figure>& figure = curves[point->curve].figures[point->index];
    const std::string unit = ChoiceUnit(choice_);
    return data.curves[point->curve].name + "\ntaille " +
           numeric::FloatToStr(sizes_[point->index].millimetres, request_.separator) + " mm\n" +
           Text(figure, request_.separator) + (unit.empty() ? "" : " " + unit);
}

void PlotWindow::CopyValues() { platform::CopyToClipboard(CopiedText(), Picture()); }

void PlotWindow::SaveImage()
{
    platform::SaveWithDialog(this,
                             {"Enregistrer l'image", "Images PNG (*.png);;Images SVG (*.svg)", "courbe.png", "png"},
                             [this](const std::string& path) {
                                 if (QString::fromStdString(path).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
                                     return Svg();
                                 const auto texts = PngTexts();
                                 return platform::PngBytes(Picture(), texts);
                             });
}

void PlotWindow::SaveValues()
{
    platform::SaveWithDialog(this, {"Enregistrer les valeurs", "Valeurs CSV (*.csv)", "courbe.csv", "csv"}, [this] {
        const std::string csv = ValuesCsv();
        return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
    });
}

void PlotWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlotWindow::Update()
{
    const bool canLog = AllPositive(Data());
    logBox_->setEnabled(canLog || !Ready());
    setWindowTitle(platform::ToQString("Courbe — " + Data().title));
    status_->setText(platform::ToQString(error_));
    view_->update();
    platform::AccessibleTableChanged(this);
}

void PlotWindow::ComputeMissing()
{
    if (worker_.joinable())
        return;  // the running sweep looks again when it ends
    // The column in use is computed even when hidden: the values file is its.
    std::vector<std::pair<Key, LayerColumn>> missing;
    for (std::size_t s = 0; s < sources_.size(); ++s)
        if ((s == 0 || sources_[s].shown) && !computed_.count({s, choice_.estimate}))
            missing.push_back({{s, choice_.estimate}, sources_[s].column});
    if (missing.empty()) {
        progress_->hide();
        return;
    }
    const int total = static_cast<int>(missing.size() * sizes_.size());
    progress_->setRange(0, total);
    progress_->setValue(0);
    progress_->show();
    std::optional<numeric::ArithmeticSettings> settings;
    try {
        settings = numeric::ArithmeticSettings::ForWorkers();
    } catch (const std::exception& e) {
        error_ = e.what();
        if (view_ != nullptr)
            Update();
        return;
    }
    worker_ = std::thread([this, missing = std::move(missing), settings = *settings, sizes = sizes_] {
        const numeric::WorkerArithmetic arithmetic(settings);
        std::size_t before = 0;
        for (const auto& [key, column] : missing) {
            std::string error;
            std::vector<FigureTable> tables;
            try {
                tables = SweepEstimate(
                    column, key.second, sizes, session::DefaultJobs(),
                    [this, before](std::size_t done) {
                        if (done % 16 == 0)
                            QMetaObject::invokeMethod(
                                this, [this, value = static_cast<int>(before + done)] { progress_->setValue(value); },
                                Qt::QueuedConnection);
                    },
                    &cancel_);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (cancel_)
                return;
            before += sizes.size();
            QMetaObject::invokeMethod(
                this,
                [this, key = key, tables = std::move(tables), error = std::move(error)]() mutable {
                    if (!error.empty())
                        error_ = error;
                    computed_[key] = std::move(tables);
                    Update();
                },
                Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                worker_.join();
                ComputeMissing();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace atmosphere

// The plot window: an estimate's figure against the droplet size, 0.1 to
// 2 mm, for the column in use and, on demand, the three variants' built-in
// profiles, the profile opened (a file's, a sounding's) and the standard
// atmospheres. Its widgets only: the curves are
// PlotCurves' (gathered through the session's request on its threads), what
// leaves the window plot_exports', every name and title plot_figures'.
#pragma once

#include "atmosphere/model/column.h"
#include "atmosphere/model/figures.h"
#include "atmosphere/model/profile.h"
#include "atmosphere/model/profile_source.h"
#include "atmosphere/painting/plot_figures.h"
#include "atmosphere/window/plot_curves.h"
#include "platform/plot.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace atmosphere {

// What the main window hands the plot window when it opens it.
struct PlotRequest {
    Estimate estimate = Estimate::Light;  // the estimate the click painted
    EstimateCaptions estimateCaptions;    // the buttons' captions: light, radio, sound
    LayerColumn column;                   // the column in use
    ProfileSource columnSource;           // where it was filled from
    std::optional<Profile> file;          // the profile opened, if any (a file's, a sounding's, an atmosphere's)
    ProfileSource fileSource;
    char separator = '.';
    std::optional<double> markMillimetres;  // the size read in the edit box, if it reads
};

// Where the plot window's size and place are kept: set by the window
// programs' start (the tests keep none).
void SetPlotWindowPlacer(std::function<void(QWidget& window)> placer);

class PlotWindow : public QWidget {
public:
    explicit PlotWindow(PlotRequest request, QWidget* parent = nullptr);
    ~PlotWindow() override;

    // The curves' sources: the column in use first, then variants 1 to 3,
    // the profile opened (where there is one), the standard atmospheres.
    std::size_t SourceCount() const { return curves_.SourceCount(); }
    const std::string& SourceName(std::size_t source) const { return curves_.SourceAt(source).shown.name; }
    // The button whose menu overlays the standard atmospheres.
    QToolButton* AtmospheresButton() const { return atmospheresButton_; }

    PlotChoice Choice() const { return choice_; }
    void Choose(const PlotChoice& choice);
    void ShowSource(std::size_t source, bool shown);
    void SetLogarithmic(bool log);

    // Whether every curve shown is computed; the error of a sweep that
    // failed, if one did.
    bool Ready() const { return curves_.Ready(choice_.estimate); }
    const std::string& Error() const { return curves_.Error(); }

    // What is drawn, and its texts.
    platform::PlotData Data() const;
    std::string CopiedText() const;
    std::string ValuesCsv() const;
    QImage Picture() const;
    QByteArray Svg() const;
    // The hover's text of the point nearest to `at` (the plot's pixels).
    std::string HoverText(QPointF at) const;

    void CopyValues();
    void SaveImage();
    void SaveValues();

    // Told each time the plot is drawn with every curve shown ready (the
    // benchmark waits for it).
    std::function<void()> onReadyPainted;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class View;

    std::vector<std::pair<std::string, std::string>> PngTexts() const;
    void ComputeMissing();
    void Collected();
    void Update();
    void FillChoices();
    void ShowAtmospheresCount();

    PlotRequest request_;
    PlotCurves curves_;
    PlotChoice choice_;
    bool log_ = false;

    QComboBox* figureBox_ = nullptr;
    QComboBox* layerBox_ = nullptr;
    QCheckBox* logBox_ = nullptr;
    // Each source's control, by source: a box (the variants, the profile
    // opened) or an item of the atmospheres' menu; none for the column in use.
    std::vector<QCheckBox*> sourceBoxes_;
    std::vector<QAction*> sourceItems_;
    QToolButton* atmospheresButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    View* view_ = nullptr;
};

}  // namespace atmosphere

/*
 * Turns the curves already gathered into text, and computes no figures itself. The clipboard text
 * and the picture's fields take the visible curves through CurvesOf, so they follow what is shown,
 * while the CSV takes the stored answer of source 0 whether it is visible or not.
 */
#include "atmosphere/window/plot_exports.h"

#include "atmosphere/report/csv.h"
#include "atmosphere/report/output.h"
#include "atmosphere/session/rows.h"
#include "drawing/sheet.h"
#include "numeric/numtext.h"

namespace atmosphere {

std::string ValueText(const std::optional<double>& value, char separator)
{
    return value ? numeric::FloatToStr(numeric::Extended(*value), separator) : std::string();
}

std::string CopiedCurves(const PlotCurves& curves, const PlotChoice& choice, const EstimateCaptions& captions,
                         char separator)
{
    const std::vector<PlotCurves::Curve> shown = curves.CurvesOf(choice);
    const std::string unit = ChoiceUnit(choice);
    // The unit's brackets are left out with the unit, so a figure without one gives no empty "()".
    std::string first = "Courbe — " + PlotTextsOf(captions, choice).title + (unit.empty() ? "" : " (" + unit + ")");
    drawing::SheetLines lines;
    std::vector<std::string> header{"taille"};
    // One pass fills both the first line and the header, in the order the rows below use: curves A
    // and B give the columns taille, A, B.
    for (const PlotCurves::Curve& curve : shown) {
        const std::string& name = curves.SourceAt(curve.source).shown.name;
        first += " ; " + name;
        header.push_back(name);
    }
    lines.push_back(std::move(header));
    const std::vector<DropletReading>& sizes = curves.Sizes();
    // Each curve holds one value per size, so k indexes both. An uncomputed value gives an empty
    // cell and the columns stay aligned.
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        std::vector<std::string> line{numeric::FloatToStr(sizes[k].millimetres, separator)};
        for (const PlotCurves::Curve& curve : shown)
            line.push_back(ValueText(curve.values[k], separator));
        lines.push_back(std::move(line));
    }
    return first + "\n" + drawing::TabSeparated(lines);
}

std::string CurvesCsv(const PlotCurves& curves, const PlotChoice& choice, char separator)
{
    // Index 0 is the column in use; null means that its figures for this estimate are not gathered
    // yet.
    const session::Answer* answer = curves.AnswerOf(0, choice.estimate);
    if (!answer)
        return {};
    std::string csv;
    // The output appends to `csv` by reference, so `csv` is declared first and returned only after
    // Flush. A separator other than a comma becomes a point.
    report::Output out([&csv](std::string_view piece) { csv += piece; });
    report::CsvWriter writer(out, answer->sources.front().resolved.source, separator == ',' ? ',' : '.');
    session::WriteAnswer(*answer, 0, writer);
    out.Flush();
    return csv;
}

std::vector<std::pair<std::string, std::string>> PlotPictureTexts(const PlotCurves& curves, const PlotChoice& choice,
                                                                  const EstimateCaptions& captions,
                                                                  const std::string& software)
{
    std::vector<std::pair<std::string, std::string>> texts;
    const std::string unit = ChoiceUnit(choice);
    texts.emplace_back("Title", PlotTextsOf(captions, choice).title);
    texts.emplace_back("figure", ChoiceName(choice) + (unit.empty() ? "" : " (" + unit + ")"));
    // Joined in curve order with " ; " between names; it stays empty when no curve is shown.
    std::string sources;
    for (const PlotCurves::Curve& curve : curves.CurvesOf(choice))
        sources += (sources.empty() ? "" : " ; ") + curves.SourceAt(curve.source).shown.name;
    texts.emplace_back("courbes", sources);
    texts.emplace_back("taille goutte (mm)", kPlotSweep);
    texts.emplace_back("Software", software);
    return texts;
}

}  // namespace atmosphere

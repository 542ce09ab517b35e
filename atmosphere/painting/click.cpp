/*
 * Runs one estimate and keeps what it yields: StartClick builds the figure table and the tips that
 * read it, then PaintClick computes into the table and the painter together. The tips share the
 * table, so they see figures added after they were made.
 */
#include "atmosphere/painting/click.h"

#include "atmosphere/model/tee_sink.h"
#include "atmosphere/painting/figure_texts.h"
#include "atmosphere/painting/painters.h"
#include "atmosphere/sweep/droplet_sizes.h"

#include <utility>

namespace atmosphere {
namespace {

class ClickTips : public drawing::TipSource {
public:
    ClickTips(std::shared_ptr<const FigureTable> figures, char sep) : figures_(std::move(figures)), sep_(sep) {}
    std::string Tip(int key) const override { return TipText(*figures_, FigureRef::FromKey(key), sep_); }

private:
    std::shared_ptr<const FigureTable> figures_;
    const char sep_;
};

}  // namespace

Click StartClick(Estimate estimate, std::string caption, const ProfileSource& columnSource, std::string typed,
                 char decimalSeparator)
{
    auto figures = std::make_shared<FigureTable>(estimate);
    // Takes its own share of the table, so it must come before the move below, which leaves
    // `figures` null.
    auto tips = std::make_shared<ClickTips>(figures, decimalSeparator);
    return {std::move(figures), std::move(tips),
            ClickAbout{std::move(caption), columnSource, estimate, std::move(typed), std::nullopt}};
}

void PaintClick(Click& click, const LayerColumn& column, char decimalSeparator, drawing::Canvas& canvas,
                drawing::HitMap* hits)
{
    const Places places(hits, click.tips);
    const std::unique_ptr<FigureSink> painter = MakePainter(click.about.estimate, canvas, decimalSeparator, places);
    // The table comes first, so it receives each figure before the painter does.
    TeeSink sink(*click.figures, *painter);
    const DropletReader readDroplet = [&click, decimalSeparator] {
        // The size read is kept in the click as well as returned; StartClick leaves `droplet`
        // empty until then.
        click.about.droplet =
            atmosphere::ReadSize(click.about.typed, atmosphere::MarkPolicy::Separator, decimalSeparator);
        return click.about.droplet->tgoutte;
    };
    Compute(click.about.estimate, column, readDroplet, sink);
}

}  // namespace atmosphere

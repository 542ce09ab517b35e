// The compiled side of the page's form (page/form.mjs): the same column, the
// same clicks and the same profile commands as the window's form, painted on
// a canvas that records each call's trace line for the page to replay on its
// HTML canvas. A text's cell is measured by the page, in the font it paints
// with, so that the places of the figures (their tooltips) are where the page
// shows them.
//
// The window's form has one built-in variant, its program's; the page's
// column list chooses among the three, the standard atmospheres and the
// files opened. Choosing another variant is, for the
// form, opening that variant's profile: the column stays the one "Entrée
// données" filled, and the title says so, until the next "Entrée données".
#include "atmosphere/model/profile.h"
#include "atmosphere/painting/click.h"
#include "atmosphere/painting/figure_texts.h"
#include "atmosphere/report/csv.h"
#include "atmosphere/session/column_in_use.h"
#include "atmosphere/session/column_source.h"
#include "atmosphere/session/opened_text.h"
#include "numeric/computation.h"
#include "drawing/canvas.h"
#include "drawing/png_text.h"
#include "drawing/trace.h"
#include "numeric/errors.h"
#include "web/answers.h"
#include "web/field_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace session = atmosphere::session;
using emscripten::val;

namespace skycalc_web {
namespace {

// Keeps the trace lines of the calls, one after another, each ended by a
// line feed; asks the page for each text's size.
class PageCanvas final : public drawing::Canvas {
public:
    explicit PageCanvas(val measure) : measure_(std::move(measure)) {}

    void SetPenColor(drawing::TColor color) override { drawing::trace::PenColor(sink_, color); }
    void SetBrushColor(drawing::TColor color) override { drawing::trace::BrushColor(sink_, color); }
    void SetBrushStyleClear() override { drawing::trace::BrushStyleClear(sink_); }
    void SetFontName(std::string_view name) override
    {
        fontName_ = name;
        drawing::trace::FontName(sink_, name);
    }
    void SetFontSize(int points) override
    {
        fontSize_ = points;
        drawing::trace::FontSize(sink_, points);
    }
    void SetFontColor(drawing::TColor color) override { drawing::trace::FontColor(sink_, color); }
    void Rectangle(int x1, int y1, int x2, int y2) override { drawing::trace::Rectangle(sink_, x1, y1, x2, y2); }
    drawing::Rect TextOut(int x, int y, std::string_view text) override
    {
        drawing::trace::TextOut(sink_, x, y, text);
        // The page measures in its own font: its width by one line.
        const val size = measure_(fontName_, fontSize_, std::string(text));
        return {x, y, static_cast<int>(std::ceil(size["width"].as<double>())), size["height"].as<int>()};
    }

    const std::string& Lines() const { return lines_; }

private:
    val measure_;
    std::string lines_;
    const drawing::TraceSink sink_ = [this](std::string_view line) {
        lines_ += line;
        lines_ += '\n';
    };
    std::string fontName_ = "Tahoma";
    int fontSize_ = 8;
};

atmosphere::Estimate EstimateNamed(const std::string& name)
{
    if (name == "view")
        return atmosphere::Estimate::View;
    if (name == "light")
        return atmosphere::Estimate::Light;
    if (name == "radio")
        return atmosphere::Estimate::Radio;
    if (name == "sound")
        return atmosphere::Estimate::Sound;
    throw std::invalid_argument("calcul inconnu « " + name + " »");
}

std::string EstimateName(atmosphere::Estimate estimate)
{
    switch (estimate) {
    case atmosphere::Estimate::View: return "view";
    case atmosphere::Estimate::Light: return "light";
    case atmosphere::Estimate::Radio: return "radio";
    case atmosphere::Estimate::Sound: return "sound";
    }
    return {};
}

val RectValue(const drawing::Rect& place)
{
    val rect = val::object();
    rect.set("x", place.x);
    rect.set("y", place.y);
    rect.set("width", place.width);
    rect.set("height", place.height);
    return rect;
}

// The kind of a source as the page names it.
std::string KindName(const atmosphere::ProfileSource& source)
{
    switch (source.kind) {
    case atmosphere::ProfileSource::Kind::BuiltIn: return "variante";
    case atmosphere::ProfileSource::Kind::File: return "profil";
    case atmosphere::ProfileSource::Kind::Atmosphere: return "atmosphere";
    case atmosphere::ProfileSource::Kind::Sounding: return "sondage";
    }
    return {};
}

val Rows(const std::vector<std::vector<std::string>>& rows)
{
    val out = val::array();
    for (const std::vector<std::string>& row : rows)
        out.call<void>("push", TextArray(row));
    return out;
}

}  // namespace

// One form: its column and profile in use, and the last click that painted.
class PageForm {
public:
    PageForm(int variant, const std::string& separator)
        : separator_(separator.size() == 1 ? separator[0] : '.'),
          column_(std::make_unique<session::ColumnInUse>(variant, separator_))
    {
    }

    std::string Title() const { return column_->Title(); }

    // "Entrée données": the column filled from the profile in use, painted
    // with from now on.
    void Enter()
    {
        const numeric::Computation click;
        column_->Enter();
        painting_.reset();
    }

    // The built-in profile of `variant` made the profile in use, as the form
    // of that variant's program would hold it. The variant in use already:
    // the window's "Profil intégré". Another: the column painted stays until
    // "Entrée données", pending unless it is that variant's own.
    void UseVariant(int variant)
    {
        const int number = session::CheckedVariant(variant, std::to_string(variant));
        if (!painting_ && number == column_->Variant()) {
            column_->UseBuiltIn();
            return;
        }
        if (!painting_)
            painting_ = std::move(column_);
        const atmosphere::ProfileSource own = atmosphere::ProfileSource::BuiltIn(number);
        const bool columnIsOwn =
            painting_->ColumnSource().variant == own.variant && painting_->ColumnSource().file.empty();
        if (columnIsOwn && painting_->Variant() == number) {
            // Back to the form whose column is painted: as it was, its
            // built-in profile in use.
            column_ = std::move(painting_);
            column_->UseBuiltIn();
            return;
        }
        column_ = std::make_unique<session::ColumnInUse>(number, separator_);
        if (!columnIsOwn)
            column_->UseProfile(atmosphere::BuiltInProfile(number), own);
    }

    // A painting click: {trace, painted, error?}. A click that painted
    // nothing leaves the picture, and what is said of it, as they were.
    val Click(const std::string& estimateName, const std::string& caption, const std::string& typed, const val& measure)
    {
        PageCanvas canvas(measure);
        auto hits = std::make_unique<drawing::HitMap>();
        std::optional<atmosphere::Click> click;
        val answer = Answered([&](val&) {
            const numeric::Computation computation;
            click = atmosphere::StartClick(EstimateNamed(estimateName), caption, Painted().ColumnSource(), typed,
                                           separator_);
            atmosphere::PaintClick(*click, Painted().Column(), separator_, canvas, hits.get());
        });
        const bool painted = !canvas.Lines().empty();
        if (painted && click) {
            last_ = std::move(*click);
            hits_ = std::move(hits);
        }
        answer.set("trace", canvas.Lines());
        answer.set("painted", painted);
        return answer;
    }

    // The tooltip at a point of the surface: {text, place}; empty text where
    // nothing with a tooltip shows.
    val TipAt(int x, int y) const
    {
        val tip = val::object();
        const drawing::Tip found = hits_ ? hits_->At(x, y) : drawing::Tip{};
        tip.set("text", found.text);
        tip.set("place", RectValue(found.place));
        return tip;
    }

    // The last painting click, or null: {estimate, caption, sheet}. Its
    // texts for the clipboard and its CSV are written when asked for
    // (CopiedText, ClickCsv), so that a click keeps the page's thread short.
    val LastClick() const
    {
        if (!last_)
            return val::null();
        const atmosphere::ReaderSheet sheet =
            atmosphere::ReaderTexts(*last_->figures, last_->about.caption, separator_);
        val texts = val::object();
        texts.set("name", sheet.name);
        texts.set("columns", TextArray(sheet.columnHeaders));
        texts.set("rows", TextArray(sheet.rowHeaders));
        texts.set("cells", Rows(sheet.cells));
        texts.set("descriptions", Rows(sheet.descriptions));
        val places = val::array();
        for (const std::vector<atmosphere::FigureRef>& row : sheet.refs) {
            val line = val::array();
            for (const atmosphere::FigureRef& ref : row)
                line.call<void>("push",
                                RectValue(hits_ ? hits_->PlaceOf(last_->tips.get(), ref.Key()) : drawing::Rect{}));
            places.call<void>("push", line);
        }
        texts.set("places", places);
        val result = val::object();
        result.set("estimate", EstimateName(last_->about.estimate));
        result.set("caption", last_->about.caption);
        result.set("sheet", texts);
        return result;
    }

    // "Copier les valeurs": the last click's line, then its table, tab-separated.
    std::string CopiedText() const
    {
        return last_ ? atmosphere::CopiedText(*last_->figures, last_->about, separator_) : std::string();
    }

    // "Enregistrer les valeurs…": the command line's CSV of the last click.
    std::string ClickCsv() const
    {
        return last_ ? atmosphere::report::ClickCsv(*last_->figures, last_->about.droplet, last_->about.source,
                                                    separator_)
                     : std::string();
    }

    // The picture's PNG bytes with the last click's text fields.
    val PictureFile(const std::string& png, const std::string& software, const std::string& creationTime) const
    {
        std::string bytes = png;
        if (last_) {
            const atmosphere::TextFields fields =
                atmosphere::PictureTexts(last_->about, separator_, software, creationTime);
            bytes = drawing::WithTextChunks(png, fields);
        }
        return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())))
            .call<val>("slice");
    }

    // A profile file's text made the profile in use, as an opened file is:
    // {warnings} or {error}, nothing changed on an error.
    val UseProfileText(const std::string& name, const std::string& text)
    {
        return Answered([&](val& answer) {
            const numeric::Computation reading;
            const session::ResolvedSource resolved = session::Resolve(session::TextSource{text, name}, separator_);
            column_->UseProfile(resolved.profile, resolved.source);
            answer.set("warnings", TextArray(resolved.warnings));
        });
    }

    // A file opened or dropped on the page, its kind told by its content
    // (session/opened_text.h): a profile file, else a sounding, made the
    // profile in use as the window's "Ouvrir un profil…" and "Ouvrir un
    // radiosondage…" do: {kind, warnings} (kind "profil" or "sondage"), or
    // {error}, nothing changed on an error.
    val UseFileText(const std::string& name, const std::string& text)
    {
        return Answered([&](val& answer) {
            const numeric::Computation reading;
            const session::ResolvedSource resolved = session::ResolveOpenedText(name, text, separator_);
            column_->UseProfile(resolved.profile, resolved.source);
            answer.set("kind", KindName(resolved.source));
            answer.set("warnings", TextArray(resolved.warnings));
        });
    }

    // The standard atmosphere of `key` made the profile in use, as the
    // window's "Atmosphère type" commands do: {} or {error}, nothing changed
    // on an error (an unknown key, refused naming the keys).
    val UseAtmosphere(const std::string& key)
    {
        return Answered([&](val&) {
            const session::ResolvedSource resolved = session::Resolve(session::AtmosphereSource{key}, separator_);
            column_->UseProfile(resolved.profile, resolved.source);
        });
    }

    // "Profil intégré": the built-in profile of the variant in use.
    void UseBuiltIn() { UseVariant(column_->Variant()); }

    // The profile in use as a file: {name, text}.
    val ProfileFile() const
    {
        val file = val::object();
        file.set("name", column_->SuggestedProfileName());
        file.set("text", column_->ProfileFile());
        return file;
    }

    // Where the column painted and the profile in use come from: {column,
    // columnKind, columnVariant, columnFile, source, sourceKind,
    // sourceVariant, sourceFile, variant, pending}, names as the command
    // line's, kinds "variante", "profil", "atmosphere" or "sondage" (a
    // variant 0 for all but the first; the file an atmosphere's key), and
    // the form's variant.
    val Sources() const
    {
        const atmosphere::ProfileSource& column = Painted().ColumnSource();
        val sources = val::object();
        sources.set("column", atmosphere::SourceName(column));
        sources.set("columnKind", KindName(column));
        sources.set("columnVariant", column.variant);
        sources.set("columnFile", column.file);
        sources.set("source", atmosphere::SourceName(column_->Source()));
        sources.set("sourceKind", KindName(column_->Source()));
        sources.set("sourceVariant", column_->Source().variant);
        sources.set("sourceFile", column_->Source().file);
        sources.set("variant", column_->Variant());
        sources.set("pending", column_->Pending());
        return sources;
    }

private:
    // The form whose column the clicks paint with: the one in use, or the
    // one of the variant left until "Entrée données".
    const session::ColumnInUse& Painted() const { return painting_ ? *painting_ : *column_; }

    const char separator_;
    std::unique_ptr<session::ColumnInUse> column_;
    std::unique_ptr<session::ColumnInUse> painting_;
    std::optional<atmosphere::Click> last_;
    std::unique_ptr<drawing::HitMap> hits_;
};

int PixelsOfPoints(int points) { return drawing::PointsToPixels(points); }

}  // namespace skycalc_web

EMSCRIPTEN_BINDINGS(skycalc_page_form)
{
    using skycalc_web::PageForm;
    emscripten::class_<PageForm>("PageForm")
        .constructor<int, std::string>()
        .function("title", &PageForm::Title)
        .function("enter", &PageForm::Enter)
        .function("click", &PageForm::Click)
        .function("tipAt", &PageForm::TipAt)
        .function("lastClick", &PageForm::LastClick)
        .function("copiedText", &PageForm::CopiedText)
        .function("clickCsv", &PageForm::ClickCsv)
        .function("pictureFile", &PageForm::PictureFile)
        .function("useProfileText", &PageForm::UseProfileText)
        .function("useFileText", &PageForm::UseFileText)
        .function("useAtmosphere", &PageForm::UseAtmosphere)
        .function("useBuiltIn", &PageForm::UseBuiltIn)
        .function("useVariant", &PageForm::UseVariant)
        .function("profileFile", &PageForm::ProfileFile)
        .function("sources", &PageForm::Sources);
    emscripten::function("pixelsOfPoints", &skycalc_web::PixelsOfPoints);
}

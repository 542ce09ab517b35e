#include "atmosphere/window/form.h"

#include "atmosphere/model/droplets.h"
#include "atmosphere/window/painters.h"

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

}  // namespace

TForm1::TForm1(int variant, char decimalSeparator) : variant_(variant), decimalSeparator_(decimalSeparator)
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
}


void TForm1::Button1Click(platform::TObject* /*Sender*/)
{
    FillColumn(column_, variant_);
}

void TForm1::Button2Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::View); }
void TForm1::Button3Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Light); }
void TForm1::Button4Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Radio); }
void TForm1::Button5Click(platform::TObject* /*Sender*/) { PaintFigures(Estimate::Sound); }

double TForm1::ReadDropletSize() const
{
    return DropletSize(Edit1->Text(), decimalSeparator_);
}

std::unique_ptr<FigureSink> MakePainter(Estimate estimate, platform::TCanvas& canvas, char decimalSeparator)
{
    switch (estimate) {
    case Estimate::View: return MakeViewPainter(canvas, decimalSeparator);
    case Estimate::Light: return MakeLightPainter(canvas, decimalSeparator);
    case Estimate::Radio: return MakeRadioPainter(canvas, decimalSeparator);
    case Estimate::Sound: return MakeSoundPainter(canvas, decimalSeparator);
    }
    return nullptr;
}

void TForm1::PaintFigures(Estimate estimate)
{
    FigureTable figures(estimate);
    const std::unique_ptr<FigureSink> painter = MakePainter(estimate, *Canvas(), decimalSeparator_);
    TeeSink sink(figures, *painter);
    // What was painted before an error is kept, and so are its figures.
    struct KeepFigures {
        TForm1& form;
        FigureTable& figures;
        ~KeepFigures()
        {
            if (!figures.Empty())
                form.lastFigures_ = std::move(figures);
        }
    } keep{*this, figures};
    Compute(estimate, column_, [this] { return ReadDropletSize(); }, sink);
}

}  // namespace atmosphere

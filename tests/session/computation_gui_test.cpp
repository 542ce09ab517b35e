// The window computes inside the computation scope: every flag a caller can
// leave behind (the toolkit's, another program's, the model's own), raised
// before each click of each button, before a profile opened through the menu,
// or by the toolkit while the menu's file chooser is open, or before the
// profile's editor opens and its table is applied, changes nothing it paints
// and raises no error; the toolkit finds its flags as it left them.
// A profile opened as the program's start opens it, outside any click, too.
#include "atmosphere/window/form.h"
#include "atmosphere/window/profile_editor.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/transfer.h"
#include "session/dirty_flags.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using atmosphere::TForm1;
using namespace skycalc_test;

const std::string kExamples = SKYCALC_EXAMPLE_PROFILES;

class Scope : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetErrorHandler([this](const std::string& m) { errors.push_back(m); });
        platform::SetWarningHandler([this](const std::string& m) { errors.push_back(m); });
    }
    void TearDown() override
    {
        platform::SetErrorHandler({});
        platform::SetWarningHandler({});
        platform::SetOpenFileChooser({});
        ClearEveryFlag();
    }

    // What a session paints: "Entrée données" and the view from the variant,
    // from a profile opened as the program opens the one named on its command
    // line, then from one opened through the menu, then every other button at
    // 0,7 mm, then the text that does not read; with every flag raised before each action when `dirty`,
    // and, when `chooserDirty`, by the toolkit while the file chooser is open.
    std::vector<std::string> Session(bool dirty, bool chooserDirty)
    {
        ClearEveryFlag();
        TForm1 form(3, ',');
        std::vector<std::string> lines;
        form.Canvas()->SetTrace([&](std::string_view l) { lines.emplace_back(l); });
        platform::SetOpenFileChooser([chooserDirty](const platform::OpenRequest&) {
            if (chooserDirty)
                RaiseEveryFlag();
            return std::optional<std::string>(kExamples + "/brouillard.csv");
        });
        const auto act = [&](const auto& action) {
            if (dirty)
                RaiseEveryFlag();
            action();
            // The caller's flags as it left them: all raised, or the model's
            // clear when only the chooser raised them, inside the command.
            if (dirty)
                ExpectEveryFlagKept();
            else
                EXPECT_EQ(numeric::RecordedFaults(), 0u);
            ClearEveryFlag();
        };
        act([&] { form.Button1->Click(); });
        act([&] { form.Button2->Click(); });
        // Opened as the program opens the file named on its command line.
        act([&] { form.OpenProfile(kExamples + "/pollution.csv"); });
        act([&] { form.Button1->Click(); });
        act([&] { form.Button2->Click(); });
        act([&] { form.OpenProfileAction->trigger(); });
        // The profile in use in its editor, applied, then accepted as it is.
        act([&] { form.EditProfileAction->trigger(); });
        auto* editor = dynamic_cast<atmosphere::ProfileEditor*>(QApplication::activeModalWidget());
        EXPECT_NE(editor, nullptr);
        if (editor != nullptr) {
            act([&] { editor->ApplyButton()->click(); });
            act([&] { editor->OkButton()->click(); });
        }
        act([&] { form.Button1->Click(); });
        // Real air: an atmosphere's command, a sounding opened, each filled.
        act([&] { form.AtmosphereActions[2]->trigger(); });
        act([&] { form.Button1->Click(); });
        act([&] { form.Button2->Click(); });
        act([&] { form.OpenSounding(kExamples + "/sondages/inversion-hiver.txt"); });
        act([&] { form.Button1->Click(); });
        form.Edit1->SetText("0,7");
        for (platform::TButton* button : {form.Button2, form.Button3, form.Button4, form.Button5})
            act([&] { button->Click(); });
        form.Edit1->SetText("abc");
        act([&] { form.Button3->Click(); });
        lines.push_back("column " + std::to_string(form.Column().pi[1]));
        return lines;
    }

    std::vector<std::string> errors;
};

TEST_F(Scope, EveryFlagRaisedBeforeAClickOrACommandChangesNothing)
{
    const std::vector<std::string> clean = Session(false, false);
    ASSERT_EQ(errors.size(), 1u);  // the text that does not read
    EXPECT_EQ(errors.front(), "'abc' n'est pas une valeur en virgule flottante correcte");
    ASSERT_GT(clean.size(), 1000u);
    for (const auto& [dirty, chooserDirty] : {std::pair{true, false}, std::pair{false, true}}) {
        errors.clear();
        EXPECT_EQ(Session(dirty, chooserDirty), clean)
            << "before each action " << dirty << ", in the chooser " << chooserDirty;
        ASSERT_EQ(errors.size(), 1u) << errors.front();
    }
}

}  // namespace

// A storm of random actions on one form, trace off: every invalid droplet
// text gives exactly its error, "Entrée données" always gives the same
// column, and memory does not grow.
#include "atmosphere/window/form.h"
#include "platform/forms.h"
#include "resident_memory.h"
#include "numeric/numtext.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The outcome expected when a button reads the text: no error, the conversion message, or the
// floating-point overflow message. The size of a number alone can decide: 1e300 passes, 1e400
// overflows, and 1e5000 already counts as not a number.
enum class Outcome { Ok, NotANumber, Overflow };

struct DropletText {
    std::string text;
    Outcome outcome;
};

// Texts for a form whose decimal separator is ','.
const std::vector<DropletText> kTexts = {
    {"0,5", Outcome::Ok},
    {"1", Outcome::Ok},
    {" 1,75 ", Outcome::Ok},
    {"0,01", Outcome::Ok},
    {"-3", Outcome::Ok},
    {"7", Outcome::Ok},
    {"2e0", Outcome::Ok},
    {"1e300", Outcome::Ok},
    {"0", Outcome::Ok},
    {"0.5", Outcome::NotANumber},
    {"1.75", Outcome::NotANumber},
    {"", Outcome::NotANumber},
    {"Edit1", Outcome::NotANumber},
    {"abc", Outcome::NotANumber},
    {"1,2,3", Outcome::NotANumber},
    {"inf", Outcome::NotANumber},
    {"1e5000", Outcome::NotANumber},
    {"1 000", Outcome::NotANumber},
    {"1e400", Outcome::Overflow},
    {"-1e320", Outcome::Overflow},
};

TEST(Storm, TenThousandRandomActions)
{
    atmosphere::TForm1 form(3, ',');
    std::vector<std::string> errors;
    platform::SetErrorHandler([&](const std::string& m) { errors.push_back(m); });

    // The seed is fixed and the raw generator output is reduced with %, so every run performs the
    // same actions in the same order.
    std::mt19937 random(20261215);
    std::optional<atmosphere::LayerColumn> firstColumn;
    // Stands for what the edit box holds before the first typing action, so a click that comes
    // earlier is judged against the right outcome.
    DropletText current{"Edit1", Outcome::NotANumber};
    long residentAfterThousand = 0;
    int checkedErrors = 0;

    platform::TButton* const buttons[] = {form.Button1, form.Button2, form.Button3, form.Button4, form.Button5};
    for (int action = 1; action <= 10000; ++action) {
        const unsigned pick = random() % 8;
        if (pick < 3) {
            // About one typing action in three makes up a number: a draw of 12345 gives 1.2345,
            // typed as "1,2345". The range is 0 to 9.9999, and none of these may raise an error.
            if (random() % 3 == 0) {
                // A random valid size, written with the form's separator.
                const long double mm = static_cast<long double>(random() % 100000) / 10000.0L;
                current = {numeric::FloatToStr(mm, ','), Outcome::Ok};
            } else {
                current = kTexts[random() % kTexts.size()];
            }
            form.Edit1->SetText(current.text);
            continue;
        }
        const int n = static_cast<int>(random() % 5) + 1;
        // The error list is never emptied during the run, so each click is judged by how much the
        // list grows.
        const std::size_t errorsBefore = errors.size();
        buttons[n - 1]->Click();
        // The first click on button 1 supplies the reference column, and that click and each later
        // one must match it byte for byte, whatever text the edit box holds.
        if (n == 1) {
            if (!firstColumn)
                firstColumn = form.Column();
            ASSERT_EQ(std::memcmp(&*firstColumn, &form.Column(), sizeof(atmosphere::LayerColumn)), 0)
                << "action " << action;
        }
        // Buttons 1 and 2 must stay silent even while the edit box holds an invalid text; only
        // buttons 3 to 5 are expected to report it.
        const bool readsDroplets = n >= 3;
        if (!readsDroplets || current.outcome == Outcome::Ok) {
            ASSERT_EQ(errors.size(), errorsBefore) << "action " << action << " text '" << current.text << "'";
        } else {
            ASSERT_EQ(errors.size(), errorsBefore + 1) << "action " << action;
            const std::string expected = current.outcome == Outcome::Overflow
                                             ? "Débordement en virgule flottante"
                                             : numeric::ConvertErrorMessage(current.text);
            ASSERT_EQ(errors.back(), expected) << "action " << action;
            ++checkedErrors;
        }
        if (action == 1000)
            residentAfterThousand = ResidentBytes();
    }
    // Keeps the test from passing when hardly any click met an invalid text.
    EXPECT_GT(checkedErrors, 100);
    ASSERT_GT(residentAfterThousand, 0);
    const long growth = ResidentBytes() - residentAfterThousand;
    std::printf("resident memory after 1000 actions: %ld bytes, growth over the next 9000: %ld bytes\n",
                residentAfterThousand, growth);
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory in quarantine: resident memory says
    // nothing about the program here.
#else
    EXPECT_LE(growth, 1024 * 1024) << "resident memory grew by " << growth << " bytes";
#endif
    // The handler refers to the local error list, so it is removed before that list is destroyed.
    platform::SetErrorHandler({});
}

}  // namespace

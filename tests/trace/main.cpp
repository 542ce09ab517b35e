// skycalc-trace: drives a main form as a person would (typing into the edit
// box, pressing buttons) and prints every canvas call of its handlers, one
// line each, as it happens.
//
//   skycalc-trace (--variant N | --profile FILE) [--decimal-separator C] ACTION...
//   ACTION: click:N (N = 1..5) or type:TEXT
#include "atmosphere/session/request.h"
#include "atmosphere/window/form.h"
#include "numeric/numtext.h"
#include "platform/forms.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kBadCommandLine = 2;

// One step of the session. A Click uses only the button, counted from 1, and a Type uses only the
// text.
struct Action {
    enum Kind { Click, Type } kind;
    int button = 0;
    std::string text;
};

struct CommandLine {
    int variant = 0;
    std::optional<atmosphere::session::ResolvedSource> profile;  // read from --profile
    std::string profileFile;
    char decimalSeparator = '.';
    std::vector<Action> actions;
};

// Writes by length because a string_view need not end in a null character. Canvas calls, errors
// and action lines all pass through here, so the output keeps the order in which they happened.
void WriteLine(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// Parses the whole command line before anything runs; an error names the
// first fault.
std::optional<CommandLine> Parse(int argc, char* argv[], std::string& error)
{
    CommandLine cl;
    bool variantSeen = false;
    bool profileSeen = false;
    bool separatorSeen = false;
    // Shared by both loops: the first stops at the first argument without a leading "--", and the
    // second reads everything from there on as actions. An option placed after an action is
    // therefore refused as a bad action.
    int k = 1;
    for (; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (!arg.starts_with("--"))
            break;
        // Tested before the missing value, so an unknown option in last place is reported as
        // unknown.
        if (arg != "--variant" && arg != "--profile" && arg != "--decimal-separator") {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        if (k + 1 >= argc) {
            error = "option " + std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, even if it starts with
        // "--".
        const std::string_view value = argv[++k];
        if (arg == "--variant") {
            if (variantSeen) {
                error = "--variant given twice";
                return std::nullopt;
            }
            try {
                cl.variant = atmosphere::session::CheckVariant(atmosphere::session::VariantOfText(value));
            } catch (const atmosphere::session::RequestError& e) {
                error = e.what();
                return std::nullopt;
            }
            variantSeen = true;
        } else if (arg == "--profile") {
            if (profileSeen) {
                error = "--profile given twice";
                return std::nullopt;
            }
            profileSeen = true;
            cl.profileFile = value;
        } else {
            // The check runs before the first character of the value is used, so an empty value
            // never reaches that access.
            if (separatorSeen || !numeric::CanSeparateDecimals(value)) {
                error = separatorSeen ? "--decimal-separator given twice"
                                      : "--decimal-separator must be one ASCII character other than a digit, "
                                        "a sign, e, E or a blank";
                return std::nullopt;
            }
            separatorSeen = true;
            cl.decimalSeparator = value[0];
        }
    }
    if (!variantSeen && !profileSeen) {
        error = "--variant N or --profile FILE is required";
        return std::nullopt;
    }
    // At least one source is present by now; this call judges the case where both were given.
    try {
        atmosphere::session::CheckOneSource({{"--variant", variantSeen}, {"--profile", profileSeen}});
    } catch (const atmosphere::session::SourceError& e) {
        error = e.what();
        return std::nullopt;
    }
    for (; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg.starts_with("type:")) {
            // Cuts off the five characters of the prefix. A bare "type:" gives an empty text,
            // which empties the edit box.
            cl.actions.push_back({Action::Type, 0, std::string(arg.substr(5))});
        } else if (arg.size() == 7 && arg.starts_with("click:") && arg[6] >= '1' && arg[6] <= '5') {
            // The length and digit tests leave only 1 to 5, so "click:3" gives 3 and main can
            // index its button array with no further check.
            cl.actions.push_back({Action::Click, arg[6] - '0', {}});
        } else {
            error = "bad action " + std::string(arg) + " (expected click:1..5 or type:TEXT, after the options)";
            return std::nullopt;
        }
    }
    // A profile that cannot be used makes a bad command line too: the
    // session reads it, as every front end's request.
    if (profileSeen) {
        // Comes last, so the file is read only once the options and actions have proved well
        // formed. The separator given on the command line goes with the request.
        atmosphere::session::Request request;
        request.sources.push_back(atmosphere::session::FileSource{cl.profileFile});
        request.separator = cl.decimalSeparator;
        request.jobs = atmosphere::session::GivenNumber{1, "1"};
        try {
            cl.profile = atmosphere::session::Prepare(request).sources.front();
        } catch (const numeric::Exception& e) {
            error = e.Message();
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::string error;
    const std::optional<CommandLine> cl = Parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "skycalc-trace: %s\n", error.c_str());
        return kBadCommandLine;
    }
    // Without actions the program succeeds before Qt starts, but a profile has already been read
    // and checked by then.
    if (cl->actions.empty())
        return 0;

    // Must come before the first output. Each line then leaves as soon as it is complete, even
    // when stdout is a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Qt chooses its platform plugin while the application object is constructed, so this has to
    // be set first; no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name and so cannot interpret this tool's options. QApplication
    // keeps references to both variables, which must live as long as it does.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    // With a profile, the form's own variant is never used: "Entrée données"
    // fills the column from the file's.
    atmosphere::TForm1 form(cl->profile ? 1 : cl->variant, cl->decimalSeparator);
    if (cl->profile)
        form.UseProfile(cl->profile->profile, cl->profile->source);
    // The global points at a local form, so it is cleared again before main returns and the form
    // is destroyed.
    atmosphere::Form1 = &form;
    form.Canvas()->SetTrace(WriteLine);
    // Errors join the trace as lines starting with "error", in their place among the canvas calls.
    platform::SetErrorHandler([](const std::string& message) { WriteLine("error " + message); });

    platform::TButton* const buttons[] = {form.Button1, form.Button2, form.Button3, form.Button4, form.Button5};
    for (const Action& action : cl->actions) {
        if (action.kind == Action::Type) {
            // Written before the action runs, so whatever the action causes is listed below it.
            WriteLine("type " + action.text);
            form.Edit1->SetText(action.text);
        } else {
            WriteLine("click " + std::to_string(action.button));
            buttons[action.button - 1]->Click();
        }
    }
    std::fflush(stdout);
    atmosphere::Form1 = nullptr;
    return 0;
}

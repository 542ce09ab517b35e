// skycalc: the figures of the atmosphere column without a window.
//
//   skycalc [--variant 1|2|3 | --profile FILE] [--droplet SIZE|FROM:TO:STEP]...
//           [--format table|csv|json] [--decimal-separator C] [--jobs N] [WHAT...]
//
// Exit status: 0 done (also when the reader of the output went away early,
// and when sizes were clamped, which one warning on standard error says
// before anything is computed), 1 a droplet size that does not read, a
// profile file refused or a fault of the model's arithmetic, 2 a wrong
// command line. Nothing reaches standard output on an error found before the
// computation starts.
#include "numeric/computation.h"
#include "cli/cli.h"
#include "numeric/errors.h"
#include "platform/core/locale.h"
#include "os/system_reason.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

// The reader of standard output closed it: the output is no longer wanted.
struct ReaderGone {};
// Standard output could not be written for another reason.
struct WriteFailed {
    int error;
};

void WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                throw ReaderGone{};
            throw WriteFailed{errno};
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Complain(std::string_view message)
{
    const std::string line = "skycalc : " + std::string(message) + "\n";
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // Nowhere left to say it.
    }
}

// Standard output refused the program's text, with the system's reason in
// the user's language.
void ComplainWriteFailed(int error)
{
    Complain("écriture impossible sur la sortie standard (" + os::SystemReason(error) + ")");
}

int Output(std::string_view text)
{
    try {
        WriteAll(STDOUT_FILENO, text);
    } catch (const ReaderGone&) {
    } catch (const WriteFailed& e) {
        ComplainWriteFailed(e.error);
        return kFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A closed pipe shows as EPIPE from write(), not as a signal.
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const char separator = platform::SystemDecimalSeparator();
    // From here on the program computes the model: the default request's
    // built-in profile, the sizes and the profile read, the sweep.
    const numeric::Computation computing;
    cli::Command command;
    try {
        command = cli::ParseCommandLine(args, separator);
    } catch (const cli::UsageError& e) {
        Complain(e.what());
        const std::string usage =
            std::string(cli::UsageLine()) + "Essayez « skycalc --help » pour plus d'informations.\n";
        if (::write(STDERR_FILENO, usage.data(), usage.size()) < 0) {
        }
        return kUsage;
    } catch (const numeric::Exception& e) {
        Complain(e.Message());
        return kFailure;
    }

    switch (command.kind) {
    case cli::Command::Help: return Output(cli::HelpText());
    case cli::Command::Version: return Output(cli::VersionText());
    case cli::Command::Atmospheres: return Output(cli::AtmospheresText());
    case cli::Command::Run: break;
    }
    for (const atmosphere::session::ResolvedSource& source : command.request.prepared.sources) {
        for (const std::string& warning : source.warnings)
            Complain("attention : " + warning);
    }
    if (const std::string warning = cli::ClampingWarning(command.request); !warning.empty())
        Complain(warning);
    try {
        cli::Run(command.request, [](std::string_view piece) { WriteAll(STDOUT_FILENO, piece); });
    } catch (const ReaderGone&) {
        return 0;
    } catch (const WriteFailed& e) {
        ComplainWriteFailed(e.error);
        return kFailure;
    } catch (const numeric::Exception& e) {
        Complain(e.Message());
        return kFailure;
    } catch (const std::exception& e) {
        // The threads could not be started, or the arithmetic cannot run on
        // several of them.
        Complain(e.what());
        return kFailure;
    }
    return 0;
}

/*
 * Turns a requested number of threads into one within 1 to kMaxJobs. JobsOfText does not refuse
 * bad text: it leaves the value empty and keeps the wording, which CheckedJobs then quotes in its
 * RequestError.
 */
#include "atmosphere/session/limits.h"

#include "os/cpus.h"

#include <algorithm>
#include <charconv>

namespace atmosphere::session {

unsigned DefaultJobs() { return std::clamp(os::AvailableCpus(), 1u, kMaxJobs); }

std::string JobsRefusal(std::string_view written)
{
    return "nombre de tâches incorrect « " + std::string(written) + " » : un entier de 1 à " +
           std::to_string(kMaxJobs) + " attendu";
}

GivenNumber JobsOfText(std::string_view text)
{
    GivenNumber jobs{std::nullopt, std::string(text)};
    long long value = 0;
    // On its own, from_chars would accept "-4" and read 8 from "8x". Digits too large for long
    // long pass this test but set error.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (digits && error == std::errc() && end == text.data() + text.size())
        jobs.value = value;
    return jobs;
}

unsigned CheckedJobs(const std::optional<GivenNumber>& jobs)
{
    if (!jobs)
        return DefaultJobs();
    // Compared as long long, before the cast could wrap a huge number into range.
    if (!jobs->value || *jobs->value < 1 || *jobs->value > static_cast<long long>(kMaxJobs))
        throw RequestError(JobsRefusal(jobs->shown));
    return static_cast<unsigned>(*jobs->value);
}

}  // namespace atmosphere::session

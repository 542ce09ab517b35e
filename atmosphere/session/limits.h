// The limits of every request, whichever front end makes it: how many droplet
// sizes, how many threads, and the threads used when none are asked for.
#pragma once

#include "atmosphere/session/request_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace atmosphere::session {

// A whole number as a person gave it: its value, none when what was given
// is no integer at all, and the text a refusal quotes it with.
struct GivenNumber {
    std::optional<long long> value;
    std::string shown;
};

// Most droplet sizes one request may hold. A front end that gathers every
// figure in memory (Python's arrays, the browser's) holds a few kilobytes per
// size and estimate: this keeps the largest request within a few hundred
// megabytes; the command line writes size after size and needs no more
// memory for more sizes, but takes the same limit.
inline constexpr std::size_t kMaxSizes = 100000;

// Most threads a request may ask for.
inline constexpr unsigned kMaxJobs = 1024;

// The threads used when none are asked for: one per processor the process
// may run on (its affinity, what `nproc` says), kMaxJobs at most.
unsigned DefaultJobs();

// The French refusal of a number of threads outside 1 .. kMaxJobs, or of
// something that is no integer, as the person wrote it: "nombre de tâches
// incorrect « 2000 » : un entier de 1 à 1024 attendu".
std::string JobsRefusal(std::string_view written);

// A number of threads as a text gives it (the command line's): decimal
// digits and nothing else, or no number.
GivenNumber JobsOfText(std::string_view text);

// The threads of `jobs`: its number from 1 to kMaxJobs, DefaultJobs() when
// none is given; RequestError(JobsRefusal(shown)) otherwise.
unsigned CheckedJobs(const std::optional<GivenNumber>& jobs);

}  // namespace atmosphere::session

/*
 * Runs Gather on a background thread and publishes progress through atomics, so the owner can poll
 * while it works. The answer and the error are plain members that thread writes, so Take joins it
 * before reading either. Destruction raises the stop flag, which the progress callback passes on
 * to Gather, then joins.
 */
#include "atmosphere/session/gathering.h"

#include "numeric/threads.h"

namespace atmosphere::session {
namespace {

// The sizes of a request over all its sources, when it asks for an estimate.
std::size_t TotalOf(const Prepared& prepared)
{
    // Two sources of 5 sizes count as 10; layers alone count as 0.
    return prepared.request.WantsEstimate() ? prepared.sizes.size() * prepared.sources.size() : 0;
}

}  // namespace

Gathering::Gathering(Prepared prepared, std::function<void()> changed)
    : prepared_(std::move(prepared)), changed_(std::move(changed)), total_(TotalOf(prepared_))
{
    // Read on the constructing thread, because the new thread has to adopt these settings.
    const numeric::ArithmeticSettings settings = numeric::ArithmeticSettings::ForWorkers();
    thread_ = std::thread([this, settings] {
        const numeric::WorkerArithmetic arithmetic(settings);
        try {
            answer_ = Gather(prepared_, [this](std::size_t done, std::size_t) {
                // Told a few times a run, not for every size.
                const bool tell = done % 16 == 0;
                done_ = done;
                if (tell && changed_)
                    changed_();
                // False makes Gather's progress step throw Stopped.
                return !stop_.load();
            });
            done_ = total_;
        } catch (...) {
            error_ = std::current_exception();
        }
        finished_ = true;
        if (changed_ && !stop_.load())
            changed_();
    });
}

Gathering::~Gathering()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

Answer Gathering::Take()
{
    if (thread_.joinable())
        thread_.join();
    if (error_)
        std::rethrow_exception(error_);
    return std::move(answer_);
}

}  // namespace atmosphere::session

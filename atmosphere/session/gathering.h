// A request's answer gathered while the caller goes on (a window's plot): the
// session computes it on threads of its own, as Gather does on the caller's,
// and says how far it is.
#pragma once

#include "atmosphere/session/answer.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>

namespace atmosphere::session {

class Gathering {
public:
    // Starts gathering `prepared`'s answer; `changed` is called from one of
    // the gathering's threads each time more of it is done, and once at its
    // end. The model's arithmetic is the calling thread's; raises
    // std::runtime_error when it cannot run on another thread.
    Gathering(Prepared prepared, std::function<void()> changed);
    // Stops the gathering and waits for its threads.
    ~Gathering();
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

    // The sizes done over all the sources, of `Total()`.
    std::size_t Done() const { return done_.load(); }
    std::size_t Total() const { return total_; }
    bool Finished() const { return finished_.load(); }

    // Once finished: the answer, or the error that ended it, raised here.
    Answer Take();

private:
    Prepared prepared_;
    std::function<void()> changed_;
    const std::size_t total_;
    std::atomic<std::size_t> done_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    Answer answer_;
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace atmosphere::session

#include "atmosphere/session/ordered_jobs.h"

#include "numeric/threads.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace atmosphere::session {
namespace {

// Jobs in flight per thread: enough that a thread seldom waits for the jobs
// before it to be finished, few enough that the slots stay in the caches (a
// sweep's slot, a size's figures and the texts of its rows, is about 150 KB).
constexpr std::size_t kSlotsPerThread = 4;

unsigned ThreadsFor(std::size_t count, unsigned threads)
{
    if (count <= 1 || threads <= 1)
        return 1;
    return static_cast<unsigned>(std::min<std::size_t>(threads, count));
}

// The jobs handed out to the threads, in order, and their results' slots.
// The calling thread computes jobs too while the next one to finish is not
// computed: it sleeps only when no job is left to hand out.
class Jobs {
public:
    Jobs(std::size_t count, std::size_t slots, const SlotJob& work)
        : slots_(slots), work_(work), end_(count), computed_(slots, false), errors_(slots)
    {
    }

    // Another thread's loop: the next job while there is one, waiting for a
    // slot when all are taken.
    void Work(const numeric::ArithmeticSettings& settings)
    {
        try {
            const numeric::WorkerArithmetic arithmetic(settings);
            std::unique_lock lock(mutex_);
            while (true) {
                if (Claim()) {
                    Run(lock);
                    continue;
                }
                if (next_ >= end_)
                    return;
                ++idle_;
                slotFreed_.wait(lock);
                --idle_;
            }
        } catch (...) {
            // The thread could not take the calling thread's arithmetic.
            const std::lock_guard lock(mutex_);
            broken_ = std::current_exception();
            end_ = 0;
            jobComputed_.notify_one();
        }
    }

    // On the calling thread: computes jobs until `job`, the next to finish,
    // is computed; its exception, if it raised one.
    std::exception_ptr Next(std::size_t job)
    {
        const std::size_t slot = job % slots_;
        std::unique_lock lock(mutex_);
        while (!computed_[slot]) {
            if (broken_)
                return broken_;
            if (Claim()) {
                Run(lock);
                continue;
            }
            waiting_ = true;
            jobComputed_.wait(lock);
            waiting_ = false;
        }
        computed_[slot] = false;
        return std::exchange(errors_[slot], nullptr);
    }

    // `job` is finished: its slot is free for the job `slots` after it.
    void Finished(std::size_t job)
    {
        const std::lock_guard lock(mutex_);
        finished_ = job + 1;
        if (idle_ > 0)
            slotFreed_.notify_one();
    }

    // No more jobs are handed out.
    void Stop()
    {
        const std::lock_guard lock(mutex_);
        end_ = 0;
        slotFreed_.notify_all();
    }

private:
    // Whether the next job may be handed out: there is one, and its slot is
    // free. With the lock held.
    bool Claim() const { return next_ < end_ && next_ < finished_ + slots_; }

    // Hands out the next job and computes it, the lock released meanwhile.
    void Run(std::unique_lock<std::mutex>& lock)
    {
        const std::size_t job = next_++;
        const std::size_t slot = job % slots_;
        lock.unlock();
        std::exception_ptr error;
        try {
            work_(job, slot);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        computed_[slot] = true;
        if (error) {
            errors_[slot] = error;
            end_ = std::min(end_, job + 1);  // the jobs after it will not be finished
        }
        if (waiting_ && job == finished_)
            jobComputed_.notify_one();
    }

    const std::size_t slots_;
    const SlotJob& work_;
    std::mutex mutex_;
    std::condition_variable jobComputed_;  // the calling thread waits for the next job to finish
    std::condition_variable slotFreed_;    // other threads wait for a slot
    std::size_t next_ = 0;                 // the next job to hand out
    std::size_t end_;                      // no job from this one on is handed out
    std::size_t finished_ = 0;             // the jobs finished so far, in order
    std::vector<bool> computed_;           // per slot: its job is computed
    std::vector<std::exception_ptr> errors_;  // per slot: what its job raised
    std::exception_ptr broken_;            // what a thread that could not start raised
    bool waiting_ = false;                 // the calling thread waits in Next
    std::size_t idle_ = 0;                 // other threads waiting for a slot
};

}  // namespace

unsigned DefaultJobs() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxJobs); }

std::string JobsRefusal(std::string_view written)
{
    return "nombre de tâches incorrect « " + std::string(written) + " » : un entier de 1 à " +
           std::to_string(kMaxJobs) + " attendu";
}

std::size_t SlotsFor(std::size_t count, unsigned threads)
{
    const unsigned used = ThreadsFor(count, threads);
    return used == 1 ? 1 : std::min(count, used * kSlotsPerThread);
}

void RunInOrder(std::size_t count, unsigned threads, const SlotJob& work, const SlotJob& finish)
{
    const unsigned used = ThreadsFor(count, threads);
    if (used == 1) {
        for (std::size_t job = 0; job < count; ++job) {
            work(job, 0);
            finish(job, 0);
        }
        return;
    }

    const numeric::ArithmeticSettings settings = numeric::ArithmeticSettings::ForWorkers();
    const std::size_t slots = SlotsFor(count, used);
    Jobs jobs(count, slots, work);
    std::vector<std::jthread> threadsRunning;
    // Leaving, by the end or by an exception: no more jobs, and every thread
    // joined once its current job is done.
    struct StopAndJoin {
        Jobs& jobs;
        std::vector<std::jthread>& threads;
        ~StopAndJoin()
        {
            jobs.Stop();
            threads.clear();
        }
    } stopAndJoin{jobs, threadsRunning};
    // The calling thread is one of the threads.
    threadsRunning.reserve(used - 1);
    for (unsigned k = 1; k < used; ++k)
        threadsRunning.emplace_back([&jobs, &settings] { jobs.Work(settings); });

    for (std::size_t job = 0; job < count; ++job) {
        if (const std::exception_ptr error = jobs.Next(job))
            std::rethrow_exception(error);
        finish(job, job % slots);
        jobs.Finished(job);
    }
}

}  // namespace atmosphere::session

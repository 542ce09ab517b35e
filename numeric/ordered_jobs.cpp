#include "numeric/ordered_jobs.h"

#include "numeric/threads.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace numeric {
namespace {

// Runs of jobs in flight per thread: enough that a thread seldom waits for
// the jobs before it to be finished, few enough that the slots stay in the
// caches.
constexpr std::size_t kRunsPerThread = 4;
// Most jobs in a run. A thread takes its jobs a run at a time, and the
// calling thread finishes them a run at a time: the threads meet (a lock,
// and a wake-up when one waits for the other) once a run instead of once a
// job: taken one at a time, a sweep's droplet sizes put a thread to sleep
// and woke it every other size. Runs stay short enough that a sweep of a few
// hundred sizes is still shared evenly between the threads.
constexpr std::size_t kMostPerRun = 16;

// The jobs of a run for `count` jobs on `threads` (more than one) threads:
// about eight runs per thread at least, kMostPerRun jobs at most.
std::size_t RunLength(std::size_t count, unsigned threads)
{
    return std::clamp<std::size_t>(count / (std::size_t{threads} * 2 * kRunsPerThread), 1, kMostPerRun);
}

// The runs of jobs handed out to the threads, in order, and their results'
// slots: run r holds jobs r * length to (r + 1) * length - 1 and the slots
// (r % runSlots) * length onwards. The calling thread computes runs too
// while the next one to finish is not computed: it sleeps only when no run
// is left to hand out.
class Jobs {
public:
    Jobs(std::size_t count, std::size_t length, std::size_t runSlots, const ThreadJob& work)
        : count_(count),
          length_(length),
          runSlots_(runSlots),
          work_(work),
          end_((count + length - 1) / length),
          computed_(runSlots, false),
          errors_(runSlots)
    {
    }

    // Another thread's loop: the next run while there is one, waiting for
    // slots when all are taken.
    void Work(const numeric::ArithmeticSettings& settings, unsigned thread)
    {
        try {
            const numeric::WorkerArithmetic arithmetic(settings);
            std::unique_lock lock(mutex_);
            while (true) {
                if (Claim()) {
                    Run(lock, thread);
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
            runComputed_.notify_one();
        }
    }

    // On the calling thread: computes runs until `run`, the next to finish,
    // is computed. Its jobs computed (all of them, or those before the one
    // that raised), and that job's exception if one did.
    struct Computed {
        std::size_t jobs = 0;
        std::exception_ptr error;
    };
    Computed Next(std::size_t run)
    {
        const std::size_t slot = run % runSlots_;
        std::unique_lock lock(mutex_);
        while (!computed_[slot]) {
            if (broken_)
                return {0, broken_};
            if (Claim()) {
                Run(lock, 0);
                continue;
            }
            waiting_ = true;
            runComputed_.wait(lock);
            waiting_ = false;
        }
        computed_[slot] = false;
        Failure failure = std::exchange(errors_[slot], Failure{});
        if (failure.error)
            return {failure.job - run * length_, failure.error};
        return {JobsOf(run), nullptr};
    }

    // `run` is finished: its slots are free for the run `runSlots` after it.
    void Finished(std::size_t run)
    {
        const std::lock_guard lock(mutex_);
        finished_ = run + 1;
        if (idle_ > 0)
            slotFreed_.notify_one();
    }

    // No more runs are handed out.
    void Stop()
    {
        const std::lock_guard lock(mutex_);
        end_ = 0;
        slotFreed_.notify_all();
    }

    std::size_t Length() const { return length_; }
    std::size_t JobsOf(std::size_t run) const { return std::min(length_, count_ - run * length_); }
    std::size_t SlotOf(std::size_t run, std::size_t k) const { return (run % runSlots_) * length_ + k; }

private:
    struct Failure {
        std::size_t job = 0;
        std::exception_ptr error;
    };

    // Whether the next run may be handed out: there is one, and its slots
    // are free. With the lock held.
    bool Claim() const { return next_ < end_ && next_ < finished_ + runSlots_; }

    // Hands out the next run and computes its jobs, the lock released
    // meanwhile; a job that raises ends the run.
    void Run(std::unique_lock<std::mutex>& lock, unsigned thread)
    {
        const std::size_t run = next_++;
        lock.unlock();
        Failure failure;
        const std::size_t first = run * length_;
        for (std::size_t k = 0; k < JobsOf(run); ++k) {
            try {
                work_(first + k, SlotOf(run, k), thread);
            } catch (...) {
                failure = {first + k, std::current_exception()};
                break;
            }
        }
        lock.lock();
        const std::size_t slot = run % runSlots_;
        computed_[slot] = true;
        if (failure.error) {
            errors_[slot] = std::move(failure);
            end_ = std::min(end_, run + 1);  // the runs after it will not be finished
        }
        if (waiting_ && run == finished_)
            runComputed_.notify_one();
    }

    const std::size_t count_;
    const std::size_t length_;
    const std::size_t runSlots_;
    const ThreadJob& work_;
    std::mutex mutex_;
    std::condition_variable runComputed_;  // the calling thread waits for the next run to finish
    std::condition_variable slotFreed_;    // other threads wait for slots
    std::size_t next_ = 0;                 // the next run to hand out
    std::size_t end_;                      // no run from this one on is handed out
    std::size_t finished_ = 0;             // the runs finished so far, in order
    std::vector<bool> computed_;           // per run's slots: its run is computed
    std::vector<Failure> errors_;          // per run's slots: what its run raised, and at which job
    std::exception_ptr broken_;            // what a thread that could not start raised
    bool waiting_ = false;                 // the calling thread waits in Next
    std::size_t idle_ = 0;                 // other threads waiting for slots
};

// The other threads of a run in order, joined however it ends: no more runs
// are handed out, and each thread stops after the run it is computing.
class Helpers {
public:
    explicit Helpers(Jobs& jobs) : jobs_(jobs) {}
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;
    ~Helpers()
    {
        jobs_.Stop();
        for (std::thread& thread : threads_)
            thread.join();
    }

    void Start(unsigned count, const numeric::ArithmeticSettings& settings)
    {
        threads_.reserve(count);
        for (unsigned k = 1; k <= count; ++k)
            threads_.emplace_back([this, &settings, k] { jobs_.Work(settings, k); });
    }

private:
    Jobs& jobs_;
    std::vector<std::thread> threads_;
};

}  // namespace

unsigned ThreadsFor(std::size_t count, unsigned threads)
{
    if (count <= 1 || threads <= 1)
        return 1;
    return static_cast<unsigned>(std::min<std::size_t>(threads, count));
}

std::size_t SlotsFor(std::size_t count, unsigned threads)
{
    const unsigned used = ThreadsFor(count, threads);
    if (used == 1)
        return 1;
    const std::size_t length = RunLength(count, used);
    const std::size_t runs = (count + length - 1) / length;
    return std::min(runs, used * kRunsPerThread) * length;
}

void RunInOrder(std::size_t count, unsigned threads, const SlotJob& work, const SlotJob& finish)
{
    RunInOrder(
        count, threads, [&work](std::size_t job, std::size_t slot, unsigned) { work(job, slot); }, finish);
}

void RunInOrder(std::size_t count, unsigned threads, const ThreadJob& work, const SlotJob& finish)
{
    const unsigned used = ThreadsFor(count, threads);
    if (used == 1) {
        for (std::size_t job = 0; job < count; ++job) {
            work(job, 0, 0);
            finish(job, 0);
        }
        return;
    }

    const numeric::ArithmeticSettings settings = numeric::ArithmeticSettings::ForWorkers();
    const std::size_t length = RunLength(count, used);
    Jobs jobs(count, length, SlotsFor(count, used) / length, work);
    // Declared after `settings` and `jobs`: joined before they go.
    Helpers helpers(jobs);
    // The calling thread is one of the threads, thread 0.
    helpers.Start(used - 1, settings);

    const std::size_t runs = (count + length - 1) / length;
    for (std::size_t run = 0; run < runs; ++run) {
        const Jobs::Computed computed = jobs.Next(run);
        for (std::size_t k = 0; k < computed.jobs; ++k)
            finish(run * length + k, jobs.SlotOf(run, k));
        if (computed.error)
            std::rethrow_exception(computed.error);
        jobs.Finished(run);
    }
}

}  // namespace numeric

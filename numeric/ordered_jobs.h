// Numbered jobs computed on several threads and finished in their order on
// the calling thread: a sweep's droplet sizes computed on every core and
// written, or handed to a caller, as one thread would.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace numeric {

// What a job does with its slot: the job's number, and which of the caller's
// result slots it writes (work) or reads (finish).
using SlotJob = std::function<void(std::size_t job, std::size_t slot)>;
// The same with the number of the thread computing the job (0 the calling
// thread, up to the threads used less one), for what a thread keeps from one
// job to the next.
using ThreadJob = std::function<void(std::size_t job, std::size_t slot, unsigned thread)>;

// How many threads RunInOrder uses for `count` jobs when `threads` are asked.
unsigned ThreadsFor(std::size_t count, unsigned threads);

// How many result slots RunInOrder uses for `count` jobs on `threads`
// threads: the jobs in flight at most, which bounds the memory. The threads
// take the jobs in short runs of consecutive ones, a few runs per thread in
// flight.
std::size_t SlotsFor(std::size_t count, unsigned threads);

// Runs jobs 0 to count - 1 on `threads` threads, the calling thread one of
// them (the others with the model's arithmetic set as the calling thread's).
// work(job, slot) computes a job into its slot on any of them; finish(job,
// slot) is called on the calling thread, in the order of the jobs, once the
// job is computed, and the slot is free again when it returns. With one
// thread (or one job) everything runs on the calling thread, work then
// finish, job after job.
//
// Errors come as one thread would give them: when work raises for a job, the
// jobs before it are finished, then its exception is raised here, and no
// later job is finished. When finish raises (the output's reader went away,
// say), the threads stop after the job each is computing and its exception
// is raised here. Raises std::runtime_error when the model's arithmetic
// cannot run on several threads.
void RunInOrder(std::size_t count, unsigned threads, const ThreadJob& work, const SlotJob& finish);
void RunInOrder(std::size_t count, unsigned threads, const SlotJob& work, const SlotJob& finish);

// The same with a result object per slot, made once and reused by the jobs
// that use the slot.
template <class Result>
void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t, Result&)>& work,
                const std::function<void(std::size_t, Result&)>& finish)
{
    std::vector<Result> results(SlotsFor(count, threads));
    RunInOrder(
        count, threads, [&](std::size_t job, std::size_t slot) { work(job, results[slot]); },
        [&](std::size_t job, std::size_t slot) { finish(job, results[slot]); });
}

// The same with, besides, a Scratch per thread, made once and used by every
// job the thread computes: what a job needs while it computes, but not once
// it is done, stays with the thread (in its caches) instead of going round
// the slots. Each thread makes its own on its first job, in its own memory:
// side by side in memory the calling thread allocated, four threads' scratch
// of a sweep (28 KB each) cost a fifth more processor time than their own.
template <class Result, class Scratch>
void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t, Scratch&, Result&)>& work,
                const std::function<void(std::size_t, Result&)>& finish)
{
    std::vector<Result> results(SlotsFor(count, threads));
    std::vector<std::unique_ptr<Scratch>> scratch(ThreadsFor(count, threads));
    RunInOrder(
        count, threads,
        [&](std::size_t job, std::size_t slot, unsigned thread) {
            std::unique_ptr<Scratch>& own = scratch[thread];
            if (!own)
                own = std::make_unique<Scratch>();
            work(job, *own, results[slot]);
        },
        [&](std::size_t job, std::size_t slot) { finish(job, results[slot]); });
}

}  // namespace numeric

// Jobs computed on several threads and finished in order: each job's result
// reaches its finish in the jobs' order, with few jobs in flight; an error
// of a job comes after the jobs before it, as on one thread; an error of a
// finish stops the threads.
#include "numeric/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using numeric::RunInOrder;
using numeric::SlotsFor;

// Work of uneven length, so that jobs are computed out of their order.
std::uint64_t Busy(std::size_t job)
{
    std::uint64_t x = job + 1;
    for (std::size_t k = 0; k < (job * 7919) % 97 * 300; ++k)
        x = x * 6364136223846793005u + 1442695040888963407u;
    return x;
}

struct JobFailed : std::runtime_error {
    explicit JobFailed(std::size_t job) : std::runtime_error("job"), job(job) {}
    std::size_t job;
};

TEST(OrderedJobs, FinishedInOrderWithTheirOwnResults)
{
    const struct {
        std::size_t count;
        unsigned threads;
    } cases[] = {{0, 1}, {0, 4}, {1, 4}, {5, 1}, {300, 2}, {300, 7}, {3, 64}};
    for (const auto& c : cases) {
        const std::thread::id caller = std::this_thread::get_id();
        const std::size_t slots = SlotsFor(c.count, c.threads);
        std::atomic<std::size_t> started{0};
        std::atomic<std::size_t> finished{0};
        std::atomic<std::size_t> mostInFlight{0};
        std::vector<std::size_t> order;
        struct Result {
            std::size_t job = 0;
            std::uint64_t value = 0;
        };
        RunInOrder<Result>(
            c.count, c.threads,
            [&](std::size_t job, Result& result) {
                const std::size_t inFlight = ++started - finished.load();
                std::size_t most = mostInFlight.load();
                while (inFlight > most && !mostInFlight.compare_exchange_weak(most, inFlight)) {
                }
                result = {job, Busy(job)};
            },
            [&](std::size_t job, Result& result) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                EXPECT_EQ(result.job, job);
                EXPECT_EQ(result.value, Busy(job));
                order.push_back(job);
                ++finished;
            });
        ASSERT_EQ(order.size(), c.count) << c.threads << " threads";
        for (std::size_t k = 0; k < order.size(); ++k)
            ASSERT_EQ(order[k], k) << c.threads << " threads";
        EXPECT_LE(mostInFlight.load(), slots) << c.count << " jobs on " << c.threads << " threads";
        if (c.threads == 1 || c.count <= 1) {
            EXPECT_EQ(slots, 1u);
        }
    }
}

// What a thread keeps from job to job is its own: never used by two threads,
// and each job's result is still its own.
TEST(OrderedJobs, EachThreadKeepsItsScratch)
{
    for (const unsigned threads : {1u, 2u, 5u}) {
        struct Scratch {
            std::thread::id owner;
            std::size_t jobs = 0;
        };
        std::size_t finished = 0;
        RunInOrder<std::uint64_t, Scratch>(
            500, threads,
            [](std::size_t job, Scratch& scratch, std::uint64_t& result) {
                if (scratch.jobs++ == 0)
                    scratch.owner = std::this_thread::get_id();
                EXPECT_EQ(scratch.owner, std::this_thread::get_id()) << "job " << job;
                result = Busy(job);
            },
            [&](std::size_t job, std::uint64_t& result) {
                EXPECT_EQ(job, finished);
                EXPECT_EQ(result, Busy(job));
                ++finished;
            });
        EXPECT_EQ(finished, 500u) << threads << " threads";
    }
}

// Job 37 fails at once while the jobs before it take their time; job 60 fails
// too but is never reached.
TEST(OrderedJobs, AnErrorComesAfterTheJobsBefore)
{
    for (const unsigned threads : {1u, 2u, 5u}) {
        std::vector<std::size_t> finished;
        try {
            RunInOrder(
                100, threads,
                [](std::size_t job, std::size_t) {
                    if (job == 37 || job == 60)
                        throw JobFailed(job);
                    if (job < 37)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                },
                [&](std::size_t job, std::size_t) { finished.push_back(job); });
            ADD_FAILURE() << "no error on " << threads << " threads";
        } catch (const JobFailed& e) {
            EXPECT_EQ(e.job, 37u) << threads << " threads";
        }
        ASSERT_EQ(finished.size(), 37u) << threads << " threads";
        for (std::size_t k = 0; k < finished.size(); ++k)
            EXPECT_EQ(finished[k], k);
    }
}

// The reader of the results goes away at job 5 of a hundred thousand: the
// threads stop after the jobs they hold.
TEST(OrderedJobs, AnErrorOfAFinishStopsTheThreads)
{
    for (const unsigned threads : {1u, 3u}) {
        std::atomic<std::size_t> worked{0};
        EXPECT_THROW(RunInOrder(
                         100000, threads, [&](std::size_t, std::size_t) { ++worked; },
                         [](std::size_t job, std::size_t) {
                             if (job == 5)
                                 throw JobFailed(job);
                         }),
                     JobFailed);
        EXPECT_LE(worked.load(), 6 + SlotsFor(100000, threads)) << threads << " threads";
    }
}

}  // namespace

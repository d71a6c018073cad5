// The POSIX half of the system module: the counter behind Clock, sleep,
// the mutex and thread-local slots, on the real system.
#include <kelmo/system/Clock.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>
#include <kelmo/system/Sleep.hpp>
#include <kelmo/system/ThreadLocal.hpp>

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::int64_t microsecondsSince(Steady::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start).count();
}

// Polls the condition until it holds or ten seconds have passed.
template <typename Condition> bool eventually(Condition condition)
{
    const auto deadline = Steady::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (Steady::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

TEST(PosixCounter, ClockMeasuresTheSpanThatPassed)
{
    const auto outerStart = Steady::now();
    kx::Clock clock;
    std::this_thread::sleep_for(milliseconds(20));
    const std::int64_t measured = clock.elapsed().toMicroseconds();
    const std::int64_t outer = microsecondsSince(outerStart);
    // Each reading is truncated to whole microseconds.
    EXPECT_GE(measured, 20000 - 1);
    EXPECT_LE(measured, outer + 1);
    const kx::Time first = clock.restart();
    EXPECT_GE(first.toMicroseconds(), measured);
    EXPECT_LT(clock.elapsed().toMicroseconds(), first.toMicroseconds() + 10000000);
}

TEST(PosixSleep, SleepsAtLeastTheSpanAndNotForNothing)
{
    struct Case
    {
        std::int64_t microseconds;
        std::int64_t atLeast;
    };
    const Case cases[] = {{-5000, 0}, {0, 0}, {1, 1}, {30000, 30000}};
    for (const Case& c : cases)
    {
        const auto start = Steady::now();
        kx::sleep(kx::Time::fromMicroseconds(c.microseconds));
        const std::int64_t slept = microsecondsSince(start);
        EXPECT_GE(slept, c.atLeast) << c.microseconds;
        EXPECT_LT(slept, 5000000) << c.microseconds; // a sanity bound only
    }
}

// Spans whose deadline lies beyond what the clock's seconds can hold must
// still sleep, not wrap round to a deadline already past.
TEST(PosixSleep, HugeSpansStillSleep)
{
    const std::int64_t spans[] = {std::numeric_limits<std::int64_t>::max(), std::int64_t(1) << 62,
                                  std::int64_t(0xFFFFFFFF) * 1000};
    for (std::int64_t span : spans)
    {
        // The sleeper never wakes before the process ends: its flag lives as
        // long as the process.
        auto* woke = new std::atomic<bool>(false);
        std::thread(
            [span, woke]
            {
                kx::sleep(kx::Time::fromMicroseconds(span));
                woke->store(true);
            })
            .detach();
        std::this_thread::sleep_for(milliseconds(200));
        EXPECT_FALSE(woke->load()) << span;
    }
}

std::atomic<int> signalsHandled{0};
void countSignal(int)
{
    signalsHandled.fetch_add(1);
}

// A signal handled while the thread sleeps (EINTR) does not shorten it.
TEST(PosixSleep, HandledSignalDoesNotShortenTheSleep)
{
    struct sigaction action = {};
    action.sa_handler = countSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the sleep is interrupted
    struct sigaction previous = {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

    const pthread_t sleeper = pthread_self();
    std::atomic<bool> sleeping{false};
    std::atomic<bool> done{false};
    std::thread signaller(
        [&]
        {
            while (!done.load())
            {
                if (sleeping.load())
                    pthread_kill(sleeper, SIGUSR1);
                std::this_thread::sleep_for(milliseconds(5));
            }
        });
    // Until a signal lands during a sleep (a busy machine may delay the
    // signaller past one).
    bool interrupted = false;
    for (int attempt = 0; attempt < 20 && !interrupted; ++attempt)
    {
        const int before = signalsHandled.load();
        const auto start = Steady::now();
        sleeping.store(true);
        kx::sleep(kx::Time::fromMilliseconds(100));
        sleeping.store(false);
        const std::int64_t slept = microsecondsSince(start);
        interrupted = signalsHandled.load() != before;
        EXPECT_GE(slept, 100000);
    }
    done.store(true);
    signaller.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_TRUE(interrupted);
}

TEST(PosixMutex, TheHolderMayTakeItAgainAndOthersWaitForTheLastUnlock)
{
    kx::Mutex mutex;
    mutex.lock();
    mutex.lock();
    mutex.unlock();
    std::atomic<bool> taken{false};
    std::thread other(
        [&]
        {
            kx::Lock lock(mutex);
            taken.store(true);
        });
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_FALSE(taken.load());
    mutex.unlock();
    EXPECT_TRUE(eventually([&] { return taken.load(); }));
    other.join();
}

TEST(PosixMutex, ExcludesOtherThreads)
{
    kx::Mutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    kx::Lock lock(mutex);
                    counter = counter + 1;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 4 * 20000);
}

TEST(PosixThreadLocal, EachThreadHasItsOwnValue)
{
    int mine = 0;
    int theirs = 0;
    kx::ThreadLocal slot(&mine);
    void* seenThere = &mine;
    void* keptThere = nullptr;
    std::thread(
        [&]
        {
            seenThere = slot.getValue();
            slot.setValue(&theirs);
            keptThere = slot.getValue();
        })
        .join();
    EXPECT_EQ(seenThere, nullptr);
    EXPECT_EQ(keptThere, &theirs);
    EXPECT_EQ(slot.getValue(), &mine);
}

// More slots than the system has keys: those without one store nothing and
// read null, and destroyed slots give their keys back.
TEST(PosixThreadLocal, SlotsBeyondTheSystemsKeysReadNull)
{
    int value = 0;
    std::vector<std::unique_ptr<kx::ThreadLocal>> slots;
    std::size_t working = 0;
    for (int i = 0; i < 4096; ++i)
    {
        slots.push_back(std::make_unique<kx::ThreadLocal>(&value));
        slots.back()->setValue(&value);
        void* read = slots.back()->getValue();
        EXPECT_TRUE(read == &value || read == nullptr);
        working += read == &value;
    }
    EXPECT_GT(working, 0u);
    EXPECT_LT(working, slots.size());
    slots.clear();
    kx::ThreadLocal fresh(&value);
    EXPECT_EQ(fresh.getValue(), &value);
}

} // namespace

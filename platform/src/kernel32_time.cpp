// Counter, thread identity, affinity and sleeping.
#include <windows.h>
#include <standin/kernel_control.hpp>

#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>
#include <sys/syscall.h>

namespace
{
constexpr std::int64_t hostFrequency = 10000000; // 100 ns ticks
const HANDLE currentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

std::atomic<bool> virtualCounter{false};
std::atomic<std::int64_t> virtualTicks{0};
std::atomic<std::int64_t> virtualFrequency{hostFrequency};
std::atomic<std::int64_t> virtualStepPerRead{0};
std::atomic<std::int64_t> frequencyQueryCount{0};
std::atomic<std::uint64_t> sleepCount{0};
std::atomic<std::uint32_t> lastSleep{0};
std::atomic<std::uint64_t> affinityChangeCount{0};

std::int64_t hostTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * hostFrequency + now.tv_nsec / 100;
}

std::uint64_t threadMask()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(pthread_self(), sizeof(set), &set) != 0)
        return 0;
    std::uint64_t mask = 0;
    for (int cpu = 0; cpu < 64; ++cpu)
        if (CPU_ISSET(cpu, &set))
            mask |= std::uint64_t{1} << cpu;
    return mask;
}

// The processors the process may use: the loading thread's mask, read before
// any thread was restricted.
const std::uint64_t processMask = threadMask();

// Virtual affinity: the masks are only kept, over all 64 processors.
constexpr std::uint64_t virtualProcessMask = ~std::uint64_t{0};
std::atomic<bool> virtualAffinity{false};
thread_local std::uint64_t virtualThreadMask = virtualProcessMask;

std::uint64_t allowedMask()
{
    return virtualAffinity ? virtualProcessMask : processMask;
}

std::uint64_t currentMask()
{
    return virtualAffinity ? virtualThreadMask : threadMask();
}

thread_local std::uint64_t counterReadMask = 0;
thread_local std::uint64_t frequencyQueryMask = 0;

bool applyThreadMask(std::uint64_t mask)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 64; ++cpu)
        if (mask & (std::uint64_t{1} << cpu))
            CPU_SET(cpu, &set);
    return pthread_setaffinity_np(pthread_self(), sizeof(set), &set) == 0;
}
} // namespace

// Milliseconds since the system started, wrapping after 49.7 days as a DWORD.
KX_EXTERN_C DWORD WINAPI GetTickCount(void)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

KX_EXTERN_C BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequencyQueryCount.fetch_add(1);
    frequencyQueryMask = currentMask();
    frequency->QuadPart = virtualCounter ? virtualFrequency.load() : hostFrequency;
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count)
{
    counterReadMask = currentMask();
    count->QuadPart = virtualCounter ? virtualTicks.fetch_add(virtualStepPerRead) : hostTicks();
    return TRUE;
}

KX_EXTERN_C HANDLE WINAPI GetCurrentThread(void)
{
    return currentThreadPseudoHandle;
}

KX_EXTERN_C DWORD WINAPI GetCurrentThreadId(void)
{
    return static_cast<DWORD>(syscall(SYS_gettid));
}

KX_EXTERN_C DWORD WINAPI GetCurrentProcessId(void)
{
    return static_cast<DWORD>(getpid());
}

// Only the calling thread's pseudo-handle is supported, which is all the
// library passes. A mask outside the process's processors is refused.
KX_EXTERN_C DWORD_PTR WINAPI SetThreadAffinityMask(HANDLE thread, DWORD_PTR mask)
{
    if (thread != currentThreadPseudoHandle)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (mask == 0 || (mask & ~allowedMask()) != 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::uint64_t previous = currentMask();
    if (virtualAffinity)
        virtualThreadMask = mask;
    else if (!applyThreadMask(mask))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    affinityChangeCount.fetch_add(1);
    return static_cast<DWORD_PTR>(previous);
}

KX_EXTERN_C void WINAPI Sleep(DWORD milliseconds)
{
    sleepCount.fetch_add(1);
    lastSleep = milliseconds;
    if (virtualCounter)
    {
        virtualTicks.fetch_add(static_cast<std::int64_t>(milliseconds) * virtualFrequency / 1000);
        return;
    }
    if (milliseconds == 0)
    {
        sched_yield();
        return;
    }
    timespec length{static_cast<time_t>(milliseconds / 1000),
                    static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&length, &length) != 0)
    {
    }
}

namespace standin
{
void useVirtualCounter(bool enabled)
{
    virtualCounter = enabled;
}
bool virtualCounterEnabled()
{
    return virtualCounter;
}
void setCounter(std::int64_t ticks)
{
    virtualTicks = ticks;
}
void advanceCounter(std::int64_t ticks)
{
    virtualTicks.fetch_add(ticks);
}
void setCounterStepPerRead(std::int64_t ticks)
{
    virtualStepPerRead = ticks;
}
void setCounterFrequency(std::int64_t ticksPerSecond)
{
    virtualFrequency = ticksPerSecond;
}
std::int64_t frequencyQueries()
{
    return frequencyQueryCount;
}
std::uint64_t sleepCalls()
{
    return sleepCount;
}
std::uint32_t lastSleepMilliseconds()
{
    return lastSleep;
}
std::uint64_t threadAffinityMask()
{
    return currentMask();
}
std::uint64_t maskAtLastCounterRead()
{
    return counterReadMask;
}
std::uint64_t maskAtLastFrequencyQuery()
{
    return frequencyQueryMask;
}
void useVirtualAffinity(bool enabled)
{
    virtualAffinity = enabled;
    virtualThreadMask = virtualProcessMask;
}
std::uint64_t affinityChanges()
{
    return affinityChangeCount;
}
} // namespace standin

// The injected failures of kernel32 and user32 functions and the count of
// their calls, and the control functions that set them.
#include "SystemFailures.hpp"

#include <windows.h>
#include <standin/failure_control.hpp>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace standin::priv
{
namespace
{
constexpr int callCount = static_cast<int>(SystemCall::count);

const char* const callNames[callCount] = {
#define STANDIN_NAME(name) #name,
    STANDIN_FAILABLE_SYSTEM_CALLS(STANDIN_NAME)
#undef STANDIN_NAME
};

struct Failure
{
    DWORD error = 0;
    int skip = 0;
    int times = 0; // -1: all
};

struct State
{
    std::mutex mutex;
    Failure failures[callCount];
    bool counting = false;
    std::uint64_t counts[callCount] = {};
};

State& state()
{
    // Never destroyed: threads may still call in while the process ends.
    static State* instance = new State;
    return *instance;
}

// True while a failure is armed or calls are counted.
std::atomic<bool> active{false};

void updateActive(const State& s)
{
    bool any = s.counting;
    for (const Failure& failure : s.failures)
        any = any || failure.times != 0;
    active.store(any, std::memory_order_relaxed);
}

int indexOf(const char* name)
{
    for (int index = 0; index < callCount; ++index)
        if (std::strcmp(callNames[index], name) == 0)
            return index;
    throw std::invalid_argument(std::string("not a failable call of the stand-in: ") + name);
}
} // namespace

bool systemCallFails(SystemCall call)
{
    if (!active.load(std::memory_order_relaxed))
        return false;
    State& s = state();
    DWORD error = 0;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        const int index = static_cast<int>(call);
        if (s.counting)
            ++s.counts[index];
        Failure& failure = s.failures[index];
        if (failure.times == 0)
            return false;
        if (failure.skip > 0)
        {
            --failure.skip;
            return false;
        }
        if (failure.times > 0)
            --failure.times;
        error = failure.error;
        updateActive(s);
    }
    SetLastError(error);
    return true;
}
} // namespace standin::priv

namespace standin
{
using priv::state;

void failSystemCall(const char* name, DWORD error, int skip, int times)
{
    const int index = priv::indexOf(name);
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.failures[index] = {error, skip, times};
    priv::updateActive(s);
}

void resetSystemFailures()
{
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    for (auto& failure : s.failures)
        failure = {};
    s.counting = false;
    for (auto& count : s.counts)
        count = 0;
    priv::updateActive(s);
}

std::vector<std::string> failableSystemCalls()
{
    return std::vector<std::string>(std::begin(priv::callNames), std::end(priv::callNames));
}

void countSystemCalls(bool enabled)
{
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.counting = enabled;
    priv::updateActive(s);
}

std::map<std::string, std::uint64_t> countedSystemCalls()
{
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    std::map<std::string, std::uint64_t> counted;
    for (int index = 0; index < priv::callCount; ++index)
        if (s.counts[index] != 0)
            counted[priv::callNames[index]] = s.counts[index];
    return counted;
}
} // namespace standin

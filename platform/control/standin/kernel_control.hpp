// Test control of the stand-in's kernel and timer services. Tests include this
// to observe and steer the stand-in; the library never does.
#pragma once

#include <cstdint>

namespace standin
{

// High-resolution counter. By default it follows the host's monotonic clock at
// 10 MHz, as Windows' counter usually runs. The virtual counter holds still
// until a test sets or advances it, and Sleep then advances it by the slept
// time and returns at once, so time-based code runs deterministically.
void useVirtualCounter(bool enabled);
bool virtualCounterEnabled();
void setCounter(std::int64_t ticks);
void advanceCounter(std::int64_t ticks);
// Every reading of the virtual counter moves it on by this many ticks after
// returning it (default 0), so that two readings never agree.
void setCounterStepPerRead(std::int64_t ticks);
// Ticks per second of the virtual counter (default 10000000).
void setCounterFrequency(std::int64_t ticksPerSecond);
std::int64_t frequencyQueries();

// Sleep calls made by any thread, and the last requested length.
std::uint64_t sleepCalls();
std::uint32_t lastSleepMilliseconds();

// Timer period raises (timeBeginPeriod) not yet restored by timeEndPeriod.
int outstandingTimerPeriods();
std::uint64_t timerPeriodRaises();
// Makes timeGetDevCaps fail with TIMERR_NOCANDO while enabled.
void failTimerCapabilities(bool enabled);
// The finest period timeGetDevCaps reports (default 1 ms).
void setTimerMinimumPeriod(unsigned milliseconds);

// Affinity mask the calling thread currently has, as SetThreadAffinityMask
// sees it, and how many successful changes all threads made.
std::uint64_t threadAffinityMask();
std::uint64_t affinityChanges();
// While enabled, SetThreadAffinityMask only keeps each thread's mask (starting
// at all 64 processors) without restricting the thread, so that tests of the
// processor the counter is read on run wherever the process may run.
void useVirtualAffinity(bool enabled);
// The calling thread's affinity mask at its last QueryPerformanceCounter and
// at its last QueryPerformanceFrequency (0 before the first).
std::uint64_t maskAtLastCounterRead();
std::uint64_t maskAtLastFrequencyQuery();

// Buffers FormatMessage allocated (FORMAT_MESSAGE_ALLOCATE_BUFFER) that
// LocalFree has not yet given back.
int localBlocksInUse();

// Caps the number of thread-local storage indexes TlsAlloc hands out (the
// default is Windows' 1088); lower it to make TlsAlloc fail.
void setTlsIndexLimit(unsigned count);
// Thread-local storage indexes currently allocated.
unsigned tlsIndexesInUse();

// Whether a module of the stand-in is loaded, and its load count.
int moduleLoadCount(const char* name);
// Makes LoadLibrary of a module that is not linked from the start fail (as on
// a system that lacks it) or succeed again.
void setModuleAvailable(const char* name, bool available);
// Makes GetProcAddress of a module's function fail with ERROR_PROC_NOT_FOUND
// (as on an older system that lacks it) or find it again.
void setExportAvailable(const char* moduleName, const char* exportName, bool available);

} // namespace standin

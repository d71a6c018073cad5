// Thread-local storage indexes. Windows offers 1088 slots per thread (64 plus
// 1024 expansion slots); a freed index reads null on every thread, so each
// allocation starts a new generation of its slot.
#include "LastError.hpp"
#include "SystemFailures.hpp"
#include <windows.h>
#include <standin/kernel_control.hpp>

#include <array>
#include <atomic>
#include <mutex>

namespace
{
constexpr unsigned slotCount = 1088;

// Each slot's state is one word, its generation shifted left by one with the
// low bit set while the index is allocated, so that reads and writes of
// values take no lock. Allocation and release are serialised by slotsMutex.
constexpr std::uint64_t usedBit = 1;

std::mutex slotsMutex;
std::array<std::atomic<std::uint64_t>, slotCount> slots{};
unsigned indexLimit = slotCount;

bool isUsed(std::uint64_t state)
{
    return (state & usedBit) != 0;
}

struct ThreadValue
{
    std::uint64_t generation = 0;
    LPVOID value = nullptr;
};
thread_local std::array<ThreadValue, slotCount> threadValues;

bool validIndex(DWORD index, std::uint64_t& generation)
{
    if (index >= slotCount)
        return false;
    generation = slots[index].load(std::memory_order_acquire);
    return isUsed(generation);
}
} // namespace

KX_EXTERN_C DWORD WINAPI TlsAlloc(void)
{
    if (STANDIN_SYSTEM_CALL_FAILS(TlsAlloc))
        return TLS_OUT_OF_INDEXES;
    std::lock_guard<std::mutex> guard(slotsMutex);
    for (unsigned index = 0; index < indexLimit && index < slotCount; ++index)
    {
        const std::uint64_t state = slots[index].load(std::memory_order_relaxed);
        if (!isUsed(state))
        {
            slots[index].store(state + 1, std::memory_order_release); // next generation, used
            return index;
        }
    }
    SetLastError(ERROR_NO_MORE_ITEMS);
    return TLS_OUT_OF_INDEXES;
}

KX_EXTERN_C BOOL WINAPI TlsFree(DWORD index)
{
    std::lock_guard<std::mutex> guard(slotsMutex);
    if (index >= slotCount || !isUsed(slots[index].load(std::memory_order_relaxed)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    slots[index].fetch_add(1, std::memory_order_release); // clears the used bit
    return TRUE;
}

// The library reads its slots on every draw: the error is set in place, not
// through SetLastError's export.
KX_EXTERN_C LPVOID WINAPI TlsGetValue(DWORD index)
{
    // A freed index reads null without an error, as on Windows: only an
    // index past every slot is refused.
    if (index >= slotCount)
    {
        standin::priv::setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::uint64_t generation = slots[index].load(std::memory_order_acquire);
    standin::priv::setLastErrorCode(ERROR_SUCCESS);
    const ThreadValue& stored = threadValues[index];
    return isUsed(generation) && stored.generation == generation ? stored.value : nullptr;
}

KX_EXTERN_C BOOL WINAPI TlsSetValue(DWORD index, LPVOID value)
{
    if (STANDIN_SYSTEM_CALL_FAILS(TlsSetValue))
        return FALSE;
    std::uint64_t generation = 0;
    if (!validIndex(index, generation))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    threadValues[index] = ThreadValue{generation, value};
    return TRUE;
}

namespace standin
{
void setTlsIndexLimit(unsigned count)
{
    std::lock_guard<std::mutex> guard(slotsMutex);
    indexLimit = count;
}
unsigned tlsIndexesInUse()
{
    std::lock_guard<std::mutex> guard(slotsMutex);
    unsigned used = 0;
    for (const auto& slot : slots)
        used += isUsed(slot.load()) ? 1 : 0;
    return used;
}
} // namespace standin

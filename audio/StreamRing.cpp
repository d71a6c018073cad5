/*
 * Moves frames and position markers from one writing thread to one reading thread without a lock,
 * each side publishing its counter only after the data it covers.
 */
#include "StreamRing.hpp"

#include <algorithm>
#include <cstring>

namespace kx::priv
{
std::size_t StreamRing::write(const std::int16_t* frames, std::size_t count)
{
    const std::size_t fitting = std::min(count, writable());
    std::uint64_t index = written.load(std::memory_order_relaxed);
    for (std::size_t done = 0; done < fitting;)
    {
        const std::size_t slot = static_cast<std::size_t>(index % capacity);
        // A write that crosses the end is split: with a capacity of 2048 and slot 2000, 100 frames
        // are copied as 48 and then 52.
        const std::size_t run = std::min(fitting - done, capacity - slot);
        std::memcpy(&samples[slot * channels], frames + done * channels,
                    run * channels * sizeof(std::int16_t));
        done += run;
        index += run;
    }
    written.store(index, std::memory_order_release);
    return fitting;
}

void StreamRing::mark(std::uint64_t position)
{
    const std::uint64_t slot = markersWritten.load(std::memory_order_relaxed);
    // Without room this would overwrite a marker the consumer has not read.
    markers[slot % markers.size()] = Marker{written.load(std::memory_order_relaxed), position};
    markersWritten.store(slot + 1, std::memory_order_release);
}

std::uint64_t StreamRing::consume(std::size_t count)
{
    const std::uint64_t next = consumed.load(std::memory_order_relaxed) + count;
    consumed.store(next, std::memory_order_release);
    std::uint64_t read = markersRead.load(std::memory_order_relaxed);
    while (read < markersWritten.load(std::memory_order_acquire) &&
           markers[read % markers.size()].at <= next)
    {
        // With a marker {1000, 0}, consuming up to frame 1000 makes the position 0, and up to 1005
        // makes it 5. The marker is read before markersRead moves, as the producer may then reuse
        // its slot.
        base = markers[read % markers.size()].position;
        baseAt = markers[read % markers.size()].at;
        markersRead.store(++read, std::memory_order_release);
    }
    return position();
}

void StreamRing::reset(std::uint64_t position)
{
    written.store(0);
    consumed.store(0);
    markersWritten.store(0);
    markersRead.store(0);
    endAt.store(0);
    ended.store(false);
    base = position;
    baseAt = 0;
}

} // namespace kx::priv

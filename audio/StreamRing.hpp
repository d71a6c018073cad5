#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx::priv
{
/// Frames from a stream's worker (the one producer) to the mixer (the one
/// consumer). Each side moves its own counter; counts are absolute frames, so
/// a marker can name the frame where the stream's position jumps (a seek or
/// a loop) and the consumer knows where in the stream each frame comes from.
class StreamRing
{
public:
    /// Where the stream's position jumps: the frame written at `at` is the
    /// stream's frame `position`.
    struct Marker
    {
        std::uint64_t at = 0;
        std::uint64_t position = 0;
    };

    StreamRing(unsigned channelCount, std::size_t capacityFrames)
        : samples(channelCount * capacityFrames), channels(channelCount), capacity(capacityFrames)
    {
    }

    unsigned channelCount() const { return channels; }
    std::size_t capacityFrames() const { return capacity; }

    // Producer side.
    std::size_t writable() const
    {
        return capacity - static_cast<std::size_t>(written.load(std::memory_order_relaxed) -
                                                   consumed.load(std::memory_order_acquire));
    }
    /// Copies up to `frames` frames; returns how many fitted.
    std::size_t write(const std::int16_t* frames, std::size_t count);
    bool markerRoom() const
    {
        return markersWritten.load(std::memory_order_relaxed) -
                   markersRead.load(std::memory_order_acquire) <
               markers.size();
    }
    /// The next frame written is the stream's frame `position` (needs markerRoom()).
    void mark(std::uint64_t position);
    /// No frame follows those written.
    void end()
    {
        endAt.store(written.load(std::memory_order_relaxed), std::memory_order_relaxed);
        ended.store(true, std::memory_order_release);
    }

    // Consumer side.
    std::uint64_t readCount() const { return consumed.load(std::memory_order_relaxed); }
    std::size_t readable() const
    {
        return static_cast<std::size_t>(written.load(std::memory_order_acquire) -
                                        consumed.load(std::memory_order_relaxed));
    }
    /// True once every frame written has been consumed and none will follow.
    bool drained() const
    {
        return ended.load(std::memory_order_acquire) &&
               consumed.load(std::memory_order_relaxed) >= endAt.load(std::memory_order_relaxed);
    }
    bool isEnded() const { return ended.load(std::memory_order_acquire); }
    /// The frame `ahead` frames past the next one (needs readable() > ahead).
    const std::int16_t* frame(std::size_t ahead) const
    {
        const std::uint64_t index = consumed.load(std::memory_order_relaxed) + ahead;
        return &samples[static_cast<std::size_t>(index % capacity) * channels];
    }
    /// Consumes `count` frames; returns the stream position of the next one.
    std::uint64_t consume(std::size_t count);
    std::uint64_t position() const { return base + (readCount() - baseAt); }

    /// Back to empty; only while neither side runs.
    void reset(std::uint64_t position);

private:
    std::vector<std::int16_t> samples;
    unsigned channels;
    std::size_t capacity;
    std::atomic<std::uint64_t> written{0};
    std::atomic<std::uint64_t> consumed{0};
    std::array<Marker, 64> markers{};
    std::atomic<std::uint64_t> markersWritten{0};
    std::atomic<std::uint64_t> markersRead{0};
    std::atomic<std::uint64_t> endAt{0};
    std::atomic<bool> ended{false};
    // The consumer's view of the position (consumer side only).
    std::uint64_t base = 0;
    std::uint64_t baseAt = 0;
};

} // namespace kx::priv

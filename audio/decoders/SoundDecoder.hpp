#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kx::priv
{
/// Where a decoder reads its bytes: a file read piece by piece (streams never
/// load a whole file) or a block of memory the caller keeps alive.
class SoundSource
{
public:
    virtual ~SoundSource() = default;
    /// Reads up to `size` bytes; returns how many were read (0 at the end or
    /// on a read error, which error() then reports).
    virtual std::size_t read(void* data, std::size_t size) = 0;
    /// Moves to `offset` bytes from the start; false if it cannot.
    virtual bool seek(std::uint64_t offset) = 0;
    virtual std::uint64_t tell() const = 0;
    virtual std::uint64_t size() const = 0;
    virtual bool error() const = 0;
};

/// What a decoder found in the header of its input.
struct SoundInfo
{
    std::uint64_t frameCount = 0; ///< frames in the whole input
    unsigned channelCount = 0;    ///< 1 to 8
    unsigned sampleRate = 0;      ///< frames per second
};

/// Decodes one format into interleaved 16-bit signed samples. A decoder that
/// refuses its input writes one error line naming why and returns false from
/// open(); a decoding error while reading ends the input (read() returns
/// fewer frames and failed() is true), never garbage.
class SoundDecoder
{
public:
    virtual ~SoundDecoder() = default;
    virtual bool open(SoundSource& source, SoundInfo& info) = 0;
    /// Reads up to `frames` frames into `out` (frames * channelCount samples);
    /// returns how many frames were read.
    virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
    /// Moves to frame `frame` (clamped to the end); false if it cannot.
    virtual bool seek(std::uint64_t frame) = 0;
    /// True once a read stopped on a decoding error.
    virtual bool failed() const = 0;
};

/// A decoder for the format whose signature starts `source` (WAV, Ogg
/// Vorbis), or null with one error line when no decoder knows it. Leaves the
/// source at its start.
std::unique_ptr<SoundDecoder> makeSoundDecoder(SoundSource& source);

} // namespace kx::priv

// What the sound fuzzers do with each input: open it as a decoder would a
// file read piece by piece, and when it is accepted, decode it, seek and
// decode again, checking what the decoder promises: no more frames than it
// announced, and the same frames after a seek back to the start.
#pragma once

#include "SoundDecoder.hpp"

#include <kelmo/system/Err.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <streambuf>
#include <vector>

namespace soundfuzz
{

// Every refused input writes a line; the fuzzer needs none of them.
class DiscardBuffer : public std::streambuf
{
    int overflow(int character) override { return traits_type::not_eof(character); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

inline void discardErrorLines()
{
    static DiscardBuffer discard;
    kx::err().rdbuf(&discard);
}

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

class BytesSource final : public kx::priv::SoundSource
{
public:
    BytesSource(const std::uint8_t* data, std::size_t size) : data(data), length(size) {}
    std::size_t read(void* out, std::size_t size) override
    {
        const std::size_t count = std::min(size, length - at);
        if (count != 0)
            std::memcpy(out, data + at, count);
        at += count;
        return count;
    }
    bool seek(std::uint64_t offset) override
    {
        if (offset > length)
            return false;
        at = static_cast<std::size_t>(offset);
        return true;
    }
    std::uint64_t tell() const override { return at; }
    std::uint64_t size() const override { return length; }
    bool error() const override { return false; }

private:
    const std::uint8_t* data;
    std::size_t length;
    std::size_t at = 0;
};

// Frames decoded at most per input, so that a file announcing hours of
// sound in a few bytes does not stall the run.
constexpr std::size_t frameLimit = 1 << 18;

inline std::vector<std::int16_t> decode(kx::priv::SoundDecoder& decoder, unsigned channels,
                                        std::size_t frames)
{
    std::vector<std::int16_t> samples(frames * channels);
    std::size_t done = 0;
    while (done < frames)
    {
        const std::size_t got = decoder.read(samples.data() + done * channels,
                                             std::min<std::size_t>(frames - done, 777));
        if (got == 0)
            break;
        done += got;
    }
    samples.resize(done * channels);
    return samples;
}

template <typename MakeDecoder>
void fuzzDecoder(MakeDecoder make, const std::uint8_t* data, std::size_t size)
{
    BytesSource source(data, size);
    std::unique_ptr<kx::priv::SoundDecoder> decoder = make(source);
    if (!decoder)
        return;
    kx::priv::SoundInfo info;
    if (!decoder->open(source, info))
        return;
    check(info.channelCount >= 1 && info.channelCount <= 8 && info.sampleRate > 0);
    const std::size_t frames =
        static_cast<std::size_t>(std::min<std::uint64_t>(info.frameCount, frameLimit));
    const std::vector<std::int16_t> first = decode(*decoder, info.channelCount, frames);
    check(first.size() <= frames * info.channelCount);
    if (decoder->failed() || first.empty())
        return;
    // Back to the start: the same frames again.
    check(decoder->seek(0));
    const std::vector<std::int16_t> again = decode(*decoder, info.channelCount, frames);
    check(again == first);
    // A seek into the middle lands where decoding from the start got to.
    const std::size_t middle = first.size() / info.channelCount / 2;
    if (decoder->seek(middle))
    {
        std::int16_t frame[8] = {};
        if (decoder->read(frame, 1) == 1)
            check(std::equal(frame, frame + info.channelCount,
                             first.begin() +
                                 static_cast<std::ptrdiff_t>(middle * info.channelCount)));
    }
}

} // namespace soundfuzz

// The Vorbis decoder as a stream uses it (read from a source piece by piece,
// its checks, its arena, 16-bit samples) against Debian's stb_vorbis decoding
// the same file from memory in one call (libstb.so.0, loaded by name: the
// library carries its own copy of the decoder). Prints the median wall time
// of each over interleaved runs, their ratio, and the decoder's speed as a
// multiple of real time: the share of a core a playing stream spends
// decoding is its inverse.
//   kelmo_vorbis_bench <file.ogg> [runs]
#include "VorbisDecoder.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
class MemorySource final : public kx::priv::SoundSource
{
public:
    explicit MemorySource(const std::vector<std::uint8_t>& bytes) : bytes(bytes) {}
    std::size_t read(void* data, std::size_t size) override
    {
        const std::size_t count = std::min(size, bytes.size() - at);
        if (count != 0)
            std::memcpy(data, bytes.data() + at, count);
        at += count;
        return count;
    }
    bool seek(std::uint64_t offset) override
    {
        if (offset > bytes.size())
            return false;
        at = static_cast<std::size_t>(offset);
        return true;
    }
    std::uint64_t tell() const override { return at; }
    std::uint64_t size() const override { return bytes.size(); }
    bool error() const override { return false; }

private:
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

using DecodeMemory = int (*)(const unsigned char*, int, int*, int*, short**);

double seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Frames decoded, or 0 on a failure; the time it took in `took`.
std::size_t decodeWithLibrary(const std::vector<std::uint8_t>& file, double& took, unsigned& rate)
{
    const auto start = std::chrono::steady_clock::now();
    MemorySource source(file);
    auto decoder = kx::priv::makeVorbisDecoder();
    kx::priv::SoundInfo info;
    if (!decoder->open(source, info))
        return 0;
    std::vector<std::int16_t> chunk(4096 * info.channelCount);
    std::size_t frames = 0;
    while (std::size_t got = decoder->read(chunk.data(), 4096))
        frames += got;
    took = seconds(std::chrono::steady_clock::now() - start);
    rate = info.sampleRate;
    return decoder->failed() ? 0 : frames;
}

std::size_t decodeWithReference(DecodeMemory decode, const std::vector<std::uint8_t>& file,
                                double& took)
{
    const auto start = std::chrono::steady_clock::now();
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    const int frames =
        decode(file.data(), static_cast<int>(file.size()), &channels, &rate, &samples);
    std::free(samples);
    took = seconds(std::chrono::steady_clock::now() - start);
    return frames > 0 ? static_cast<std::size_t>(frames) : 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: kelmo_vorbis_bench <file.ogg> [runs]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    void* stb = dlopen("libstb.so.0", RTLD_NOW | RTLD_LOCAL);
    auto decode =
        stb ? reinterpret_cast<DecodeMemory>(dlsym(stb, "stb_vorbis_decode_memory")) : nullptr;
    if (decode == nullptr)
    {
        std::fprintf(stderr, "libstb.so.0 or its stb_vorbis_decode_memory not found\n");
        return 1;
    }
    std::vector<double> library, reference, ratios;
    std::size_t frames = 0;
    unsigned rate = 0;
    for (int run = 0; run < runs; ++run)
    {
        double ours = 0, theirs = 0;
        // The side that goes first alternates.
        const bool referenceFirst = run % 2 == 1;
        std::size_t referenceFrames =
            referenceFirst ? decodeWithReference(decode, file, theirs) : 0;
        frames = decodeWithLibrary(file, ours, rate);
        if (!referenceFirst)
            referenceFrames = decodeWithReference(decode, file, theirs);
        // The reference does not trim the last packet to the stream's length.
        if (frames == 0 || referenceFrames < frames)
        {
            std::fprintf(stderr, "FAILED: the library decoded %zu frames, the reference %zu\n",
                         frames, referenceFrames);
            return 1;
        }
        library.push_back(ours);
        reference.push_back(theirs);
        ratios.push_back(ours / theirs);
    }
    const double ours = median(library);
    std::printf("%zu frames at %u Hz: library %.2f ms, reference %.2f ms, ratio %.3f (paired "
                "%.3f), %.0f times real time (%.2f %% of a core)\n",
                frames, rate, ours * 1e3, median(reference) * 1e3, ours / median(reference),
                median(ratios), frames / double(rate) / ours,
                100.0 * ours / (frames / double(rate)));
    return 0;
}

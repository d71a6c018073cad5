// The mixer's cost per output frame with 1, 16 and 64 playing sounds, against
// a plain float mixing loop doing the same work in the same process: each
// sound's samples converted, scaled for both channels and added, the sum
// soft-limited. Both sides render the same frames, which are compared bit
// for bit before anything is timed.
//
//   kelmo_audio_bench check                  both sides agree (a test runs it)
//   kelmo_audio_bench wall [runs]            the table of wall times
//   kelmo_audio_bench count <side> <sounds> <frames>
//                                            renders that much (for callgrind)
#include "Mixer.hpp"
#include "device/capture/CaptureDevice.hpp"

#include <kelmo/audio/Sound.hpp>
#include <kelmo/audio/SoundBuffer.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The device format and each buffer use this one rate, which lets the reference step exactly one
// source frame per output frame without resampling.
constexpr unsigned rate = 44100;
constexpr std::size_t block = 512;
// A power of two, so scaling by it is exact. Each product is a multiple of 2^-16 and 64 of them
// sum to at most 32, which fits a float's 24-bit significand, so the reference's sums carry no
// rounding before the limiter.
constexpr float gain = 0.5f;

std::vector<std::int16_t> noise(std::size_t frames, unsigned seed)
{
    std::vector<std::int16_t> samples(frames);
    // The multiplication wraps modulo 2^32, and the added 1 gives seed 0 a nonzero start. Equal
    // seeds give equal samples.
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::int16_t& s : samples)
    {
        state = state * 1664525u + 1013904223u;
        // Takes the high half of the state, as the low bits of a power-of-two congruential
        // generator repeat after short periods.
        s = static_cast<std::int16_t>(state >> 16);
    }
    return samples;
}

// The sounds both sides play: looping mono buffers of different lengths.
struct Workload
{
    explicit Workload(int count)
    {
        // Lengths run 22050, 22147, 22244 and so on, so the loops wrap at different frames instead
        // of all together.
        for (int i = 0; i < count; ++i)
            sources.push_back(
                noise(rate / 2 + 97 * static_cast<std::size_t>(i), static_cast<unsigned>(i)));
    }
    std::vector<std::vector<std::int16_t>> sources;
};

class LibrarySide
{
public:
    explicit LibrarySide(const Workload& work)
    {
        auto device = std::make_unique<kx::priv::CaptureDevice>(kx::priv::AudioFormat{rate, 2});
        capture = device.get();
        mixer = kx::priv::Mixer::get(std::move(device));
        for (const auto& source : work.sources)
        {
            // Held by pointer so that a buffer's address survives the vector's growth, since the
            // sound below is built from a reference to it.
            buffers.push_back(std::make_unique<kx::SoundBuffer>());
            buffers.back()->loadFromSamples(source.data(), source.size(), 1, rate);
            sounds.push_back(std::make_unique<kx::Sound>(*buffers.back()));
            sounds.back()->setLoop(true);
            sounds.back()->setVolume(gain);
            sounds.back()->play();
        }
    }
    void render(float* out, std::size_t frames) { mixer->render(out, frames); }

private:
    // Members are destroyed in reverse order: the sounds go first, then the buffers they were
    // built from, and this hold on the mixer last. Keep the declarations in this order.
    std::shared_ptr<kx::priv::Mixer> mixer;
    kx::priv::CaptureDevice* capture = nullptr;
    std::vector<std::unique_ptr<kx::SoundBuffer>> buffers;
    std::vector<std::unique_ptr<kx::Sound>> sounds;
};

// Keeps a reference to the workload, which must outlive it, and one read position per sound, so
// that successive blocks carry on where the last one ended.
class ReferenceSide
{
public:
    // A gain per channel, as panning needs (equal here, but not known to be).
    ReferenceSide(const Workload& work, float left, float right)
        : work(work), positions(work.sources.size()), left(left), right(right)
    {
    }
    void render(float* out, std::size_t frames)
    {
        // The sounds are added into the output, so it has to start silent.
        std::fill(out, out + 2 * frames, 0.0f);
        for (std::size_t v = 0; v < work.sources.size(); ++v)
        {
            const std::vector<std::int16_t>& s = work.sources[v];
            std::size_t p = positions[v];
            // In runs up to the buffer's end, as any plain loop would.
            for (std::size_t k = 0; k < frames;)
            {
                // After 43 blocks the 22050-frame buffer stands at 22016: this run is 34 frames,
                // then the position returns to 0 and a second run fills the other 478. An empty
                // source would make the run 0 and the loop endless; the workload's shortest is
                // 22050.
                const std::size_t run = std::min(frames - k, s.size() - p);
                for (std::size_t j = 0; j < run; ++j)
                {
                    const float value = static_cast<float>(s[p + j]) * (1.0f / 32768.0f);
                    out[2 * (k + j)] += value * left;
                    out[2 * (k + j) + 1] += value * right;
                }
                k += run;
                p = p + run == s.size() ? 0 : p + run;
            }
            positions[v] = p;
        }
        // The limiter works on the finished sum, so it has to wait until the last sound is added.
        for (std::size_t i = 0; i < 2 * frames; ++i)
            out[i] = kx::priv::softLimit(out[i]);
    }

private:
    const Workload& work;
    std::vector<std::size_t> positions;
    float left, right;
};

// Renders whole blocks, so a request for 1000 frames renders 1024. The side keeps its positions,
// and a later call continues from there.
template <typename Side> double nanosPerFrame(Side& side, std::size_t frames)
{
    std::vector<float> out(2 * block);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t done = 0; done < frames; done += block)
        side.render(out.data(), block);
    const auto spent = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(frames);
}

bool check(int count)
{
    const Workload work(count);
    LibrarySide library(work);
    ReferenceSide reference(work, gain, gain);
    std::vector<float> a(2 * block), b(2 * block);
    // 200 blocks are 102400 frames, enough for even the longest buffer of 64 sounds (28161 frames)
    // to wrap three times.
    for (int round = 0; round < 200; ++round)
    {
        library.render(a.data(), block);
        reference.render(b.data(), block);
        // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
        if (std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) != 0)
        {
            std::printf(
                "FAILED: %d sounds, block %d: the library's frames differ from the reference's\n",
                count, round);
            return false;
        }
    }
    return true;
}

// Sorts its own copy. An even count yields the upper of the two middle values, so 1, 2, 3, 4 gives
// 3; the list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void wall(int runs)
{
    std::printf("| sounds | wall ns per frame, library | reference | ratio (paired runs) |\n");
    std::printf("|---|---|---|---|\n");
    for (int count : {1, 16, 64})
    {
        const Workload work(count);
        LibrarySide library(work);
        ReferenceSide reference(work, gain, gain);
        // Fewer frames for more sounds keep the run times closer together: 705600 frames for 1
        // sound, 148547 for 16 and 42125 for 64.
        const std::size_t frames =
            static_cast<std::size_t>(rate) * 64 / static_cast<std::size_t>(count + 3);
        std::vector<double> lib, ref, ratios;
        for (int run = 0; run < runs; ++run)
        {
            // The side that goes first alternates, so that a steady drift in machine speed does
            // not favour one of them.
            const bool libraryFirst = run % 2 == 0;
            const double first =
                libraryFirst ? nanosPerFrame(library, frames) : nanosPerFrame(reference, frames);
            const double second =
                libraryFirst ? nanosPerFrame(reference, frames) : nanosPerFrame(library, frames);
            lib.push_back(libraryFirst ? first : second);
            ref.push_back(libraryFirst ? second : first);
            // Each ratio pairs two neighbouring runs, so the printed median ratio need not equal
            // the quotient of the two printed medians.
            ratios.push_back(lib.back() / ref.back());
        }
        std::printf("| %d | %.1f | %.1f | %.3f |\n", count, median(lib), median(ref),
                    median(ratios));
    }
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "check";
    if (mode == "check")
    {
        const bool ok = check(1) && check(16) && check(64);
        std::printf(ok ? "audio bench checks passed\n" : "audio bench checks FAILED\n");
        return ok ? 0 : 1;
    }
    if (mode == "wall")
    {
        wall(argc > 2 ? std::atoi(argv[2]) : 15);
        return 0;
    }
    if (mode == "count" && argc == 5)
    {
        const Workload work(std::atoi(argv[3]));
        const std::size_t frames = static_cast<std::size_t>(std::atoll(argv[4]));
        // Only the chosen side is built, which keeps the other's set-up out of an instruction
        // count. Any name but "library" selects the reference.
        if (std::string(argv[2]) == "library")
        {
            LibrarySide side(work);
            nanosPerFrame(side, frames);
        }
        else
        {
            ReferenceSide side(work, gain, gain);
            nanosPerFrame(side, frames);
        }
        return 0;
    }
    std::printf("usage: kelmo_audio_bench check | wall [runs] | count library|reference <sounds> "
                "<frames>\n");
    return 2;
}

// Ogg Vorbis files loaded whole into a sound buffer: a last page claiming
// far more frames than the file holds, and damage in the sound.
#include "ErrCapture.hpp"
#include "MemorySource.hpp"
#include "OggPage.hpp"

#include <kelmo/audio/SoundBuffer.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Where each page of `file` starts, and its size.
std::vector<std::pair<std::size_t, std::size_t>> pagesOf(const Bytes& file)
{
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    for (std::size_t at = 0; at + 27 <= file.size();)
    {
        const std::size_t segments = file[at + 26];
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += file[at + 27 + i];
        pages.emplace_back(at, size);
        at += size;
    }
    return pages;
}

kx::SoundBuffer loadWhole(const Bytes& file)
{
    kx::SoundBuffer buffer;
    EXPECT_TRUE(buffer.loadFromMemory(file.data(), file.size()));
    return buffer;
}

// The frames a buffer loads are bounded by what the input can hold, not by
// what its last page claims: the load allocates for the file and keeps only
// the frames decoded.
TEST(VorbisBuffer, ALastPageClaimingBillionsOfFramesLoadsTheFramesTheFileHas)
{
    const Bytes original = audiotest::readFile("stereo-44100.ogg");
    ASSERT_FALSE(original.empty());
    const kx::SoundBuffer reference = loadWhole(original);
    Bytes file = original;
    const auto last = pagesOf(file).back();
    const std::uint64_t claim = std::uint64_t{1} << 39;
    for (int i = 0; i < 8; ++i)
        file[last.first + 6 + i] = static_cast<std::uint8_t>(claim >> (8 * i));
    const std::uint32_t crc = kx::priv::oggPageCrc(file.data() + last.first, last.second);
    for (int i = 0; i < 4; ++i)
        file[last.first + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    const kx::SoundBuffer claimed = loadWhole(file);
    // The true end is no longer known: the last packets come out as the
    // decoder makes them, within a long block (of two channels) of it.
    const std::uint64_t block = 2 * 8192;
    ASSERT_GT(claimed.getSampleCount() + block, reference.getSampleCount());
    EXPECT_LT(claimed.getSampleCount(), reference.getSampleCount() + block);
    const std::uint64_t common = std::min(claimed.getSampleCount(), reference.getSampleCount());
    EXPECT_TRUE(
        std::equal(reference.getSamples(), reference.getSamples() + common, claimed.getSamples()));
}

TEST(VorbisBuffer, DamageInTheSoundFailsTheLoadAndKeepsTheBufferAsItWas)
{
    Bytes file = audiotest::readFile("noise-44100.ogg");
    ASSERT_FALSE(file.empty());
    const auto pages = pagesOf(file);
    const auto middle = pages[pages.size() / 2];
    file[middle.first + 40] ^= 4; // the CRC no longer matches
    kx::SoundBuffer buffer;
    const std::int16_t kept[2] = {5, 6};
    ASSERT_TRUE(buffer.loadFromSamples(kept, 2, 1, 100));
    testsupport::ErrCapture errors;
    EXPECT_FALSE(buffer.loadFromMemory(file.data(), file.size()));
    EXPECT_NE(errors.text().find("Failed to load the sound: its data is damaged after frame"),
              std::string::npos)
        << errors.text();
    EXPECT_EQ(buffer.getSampleCount(), 2u);
    EXPECT_EQ(buffer.getSampleRate(), 100u);
}

} // namespace

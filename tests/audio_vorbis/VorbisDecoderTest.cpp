// Decoding: the frames of files sox made, against sox's own decoding of
// them (the reference decoder; the two differ by rounding alone), seeking,
// and reading a stream piece by piece.
#include "MemorySource.hpp"
#include "VorbisDecoder.hpp"
#include "ErrCapture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using audiotest::MemorySource;
using audiotest::readFile;

std::vector<std::int16_t> readReference(const std::string& name)
{
    const std::vector<std::uint8_t> bytes = readFile(name + ".s16");
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::vector<std::int16_t> decodeAll(kx::priv::SoundDecoder& decoder, unsigned channels)
{
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> chunk(1000 * channels);
    // Chunks of an odd size, so that they end inside the decoder's packets.
    while (std::size_t frames = decoder.read(chunk.data(), 1000))
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
    return samples;
}

struct ReferenceCase
{
    const char* name;
    unsigned channels;
    unsigned rate;
};

class VorbisReference : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(VorbisReference, DecodesWhatTheReferenceDecoderDecodes)
{
    const ReferenceCase& c = GetParam();
    MemorySource source(readFile(std::string(c.name) + ".ogg"));
    ASSERT_FALSE(source.bytes.empty());
    const std::vector<std::int16_t> reference = readReference(c.name);

    testsupport::ErrCapture errors;
    auto decoder = kx::priv::makeVorbisDecoder();
    kx::priv::SoundInfo info;
    ASSERT_TRUE(decoder->open(source, info)) << errors.text();
    EXPECT_EQ(info.channelCount, c.channels);
    EXPECT_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.frameCount * c.channels, reference.size());

    const std::vector<std::int16_t> decoded = decodeAll(*decoder, c.channels);
    EXPECT_FALSE(decoder->failed());
    EXPECT_EQ(errors.text(), "");
    ASSERT_EQ(decoded.size(), reference.size());
    int largest = 0;
    for (std::size_t i = 0; i < decoded.size(); ++i)
    {
        largest = std::max(largest, std::abs(decoded[i] - reference[i]));
    }
    // Two float decoders and their roundings: a step or two apart, never a
    // misplaced or missing frame (that would be thousands of steps).
    EXPECT_LE(largest, 3);
}

const ReferenceCase referenceCases[] = {
    {"stereo-44100", 2, 44100}, {"mono-22050", 1, 22050},  {"eight-48000", 8, 48000},
    {"short-8000", 1, 8000},    {"noise-44100", 2, 44100}, {"loud-44100", 1, 44100},
};
INSTANTIATE_TEST_SUITE_P(Files, VorbisReference, ::testing::ValuesIn(referenceCases),
                         [](const auto& info)
                         {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// libvorbis writes its six-channel files with a mapping of two submaps,
// which the decoder library decodes into noise: such files are refused.
TEST(VorbisDecoder, RefusesMappingsOfSeveralSubmaps)
{
    MemorySource source(readFile("six-44100.ogg"));
    testsupport::ErrCapture errors;
    auto decoder = kx::priv::makeVorbisDecoder();
    kx::priv::SoundInfo info;
    EXPECT_FALSE(decoder->open(source, info));
    EXPECT_EQ(errors.text(), "Failed to read Ogg Vorbis data. Reason: Vorbis mapping of several "
                             "submaps (not supported)\n");
}

// A seek lands on exactly the frame asked for, forwards and backwards, as
// decoding from the start to there would; past the end it clamps.
TEST(VorbisDecoder, SeeksToTheExactFrame)
{
    MemorySource source(readFile("stereo-44100.ogg"));
    auto decoder = kx::priv::makeVorbisDecoder();
    kx::priv::SoundInfo info;
    ASSERT_TRUE(decoder->open(source, info));
    const std::vector<std::int16_t> whole = decodeAll(*decoder, 2);
    ASSERT_EQ(whole.size(), info.frameCount * 2);

    const std::uint64_t targets[] = {0, 1, 4095, 30000, 12345, 57329, 57330, 1000000, 7};
    for (std::uint64_t target : targets)
    {
        ASSERT_TRUE(decoder->seek(target)) << target;
        const std::uint64_t expected = std::min<std::uint64_t>(target, info.frameCount);
        std::vector<std::int16_t> frames(2 * 300);
        const std::size_t read = decoder->read(frames.data(), 300);
        ASSERT_EQ(read, std::min<std::uint64_t>(300, info.frameCount - expected)) << target;
        for (std::size_t i = 0; i < read * 2; ++i)
            ASSERT_EQ(frames[i], whole[expected * 2 + i])
                << "seek to " << target << ", sample " << i;
    }
}

// A stream reads its file piece by piece: opening reads the headers and the
// page headers, not the sound, and no read asks for more than a page.
TEST(VorbisDecoder, ReadsTheFilePieceByPiece)
{
    MemorySource source(readFile("noise-44100.ogg"));
    ASSERT_GT(source.bytes.size(), 100000u);
    auto decoder = kx::priv::makeVorbisDecoder();
    kx::priv::SoundInfo info;
    ASSERT_TRUE(decoder->open(source, info));
    EXPECT_LT(source.bytesRead, source.bytes.size() / 10);
    std::vector<std::int16_t> frames(2 * 4096);
    ASSERT_EQ(decoder->read(frames.data(), 4096), 4096u);
    EXPECT_LT(source.bytesRead, source.bytes.size() / 5);
    EXPECT_LE(source.largestRead, 65307u); // the largest Ogg page
}

} // namespace

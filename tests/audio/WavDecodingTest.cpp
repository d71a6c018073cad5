// Decoding against reference samples that sox made from the same signal
// (the build writes them beside the test), hostile and truncated WAV files
// refused with one line, and buffers saved and loaded again.
#include "ErrCapture.hpp"
#include "decoders/SoundSources.hpp"
#include "decoders/WavDecoder.hpp"

#include <kelmo/audio/Sound.hpp>
#include <kelmo/audio/SoundBuffer.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace
{
// Reads the whole file in binary mode, so that no byte is translated on the way. A file that can't
// be opened gives an empty vector rather than an error, which is why the reference test checks for
// emptiness before it compares anything.
std::vector<char> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::int16_t> readRaw(const std::string& path)
{
    const std::vector<char> bytes = readFile(path);
    // Two bytes make one sample, and an odd byte at the end is dropped by the division.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // Low byte first, whatever the byte order of the host: E8 03 becomes 0x03E8, or 1000. The
    // casts to unsigned char matter because a plain char may be signed, and a low byte such as E8
    // would then fill the high half with ones.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return samples;
}

// Counts newline characters, so a last line without one would not be counted. The tests use it to
// check that a failure prints exactly one line.
int lineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct ReferenceCase
{
    std::string file; // made by sox, in audio-references/
    std::string raw;  // sox's own 16-bit reading of it
    unsigned channels;
    unsigned rate;
    int tolerance; // largest difference allowed per sample
};

// The 24-bit, 32-bit and float files share the reference of the 16-bit one: narrowed to 16 bits
// they must give exactly the same samples. The 8-bit file has lost precision and needs a reference
// of its own. Vorbis gets a tolerance of 2 because two decoders may round differently.
const ReferenceCase referenceCases[] = {
    {"s16.wav", "s16.s16", 2, 22050, 0},       {"u8.wav", "u8.s16", 2, 22050, 0},
    {"s24.wav", "s16.s16", 2, 22050, 0},       {"s32.wav", "s16.s16", 2, 22050, 0},
    {"f32.wav", "s16.s16", 2, 22050, 0},       {"f64.wav", "s16.s16", 2, 22050, 0},
    {"mono.wav", "mono.s16", 1, 8000, 0},      {"six.wav", "six.s16", 6, 11025, 0},
    {"vorbis.ogg", "vorbis.s16", 2, 22050, 2},
};

class ReferenceDecoding : public testing::TestWithParam<ReferenceCase>
{
};

TEST_P(ReferenceDecoding, GivesTheSamplesSoxReads)
{
    const ReferenceCase& c = GetParam();
    const std::string folder = "audio-references/";
    const std::vector<std::int16_t> expected = readRaw(folder + c.raw);
    ASSERT_FALSE(expected.empty()) << "reference " << c.raw << " missing";
    kx::SoundBuffer buffer;
    testsupport::ErrCapture errors;
    const bool loaded = buffer.loadFromFile(folder + c.file);
    // This has to come before the assertion on the result: a build without Vorbis support skips
    // the case, while a load that fails for another reason still fails the test.
    if (!loaded && errors.text().find("no Vorbis decoder") != std::string::npos)
        GTEST_SKIP() << "this build has no Vorbis decoder";
    ASSERT_TRUE(loaded) << errors.text();
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(buffer.getChannelCount(), c.channels);
    EXPECT_EQ(buffer.getSampleRate(), c.rate);
    // Has to be an assertion, since the loop below indexes the buffer up to the expected count.
    ASSERT_EQ(buffer.getSampleCount(), expected.size());
    // The largest difference is kept rather than checking sample by sample, so a bad decode gives
    // one failure instead of thousands. The subtraction is done in int, where even -32768 - 32767
    // fits.
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(buffer.getSamples()[i] - expected[i]));
    EXPECT_LE(worst, c.tolerance);
    // The same bytes from memory decode the same.
    const std::vector<char> bytes = readFile(folder + c.file);
    kx::SoundBuffer fromMemory;
    ASSERT_TRUE(fromMemory.loadFromMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(std::equal(buffer.getSamples(), buffer.getSamples() + buffer.getSampleCount(),
                           fromMemory.getSamples()));
}

INSTANTIATE_TEST_SUITE_P(Files, ReferenceDecoding, testing::ValuesIn(referenceCases),
                         [](const auto& info)
                         {
                             // GoogleTest takes no dots in the names of parameterized cases:
                             // "s16.wav" becomes "s16_wav".
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// A valid 16-bit stereo WAV of 4 frames with a LIST chunk before its data.
std::vector<unsigned char> validWav()
{
    std::vector<unsigned char> b;
    // Appends exactly four characters without the terminating zero, so it suits chunk names and
    // other four-character tags but nothing shorter.
    auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    auto u16 = [&](unsigned v)
    {
        b.push_back(v & 0xFF);
        b.push_back((v >> 8) & 0xFF);
    };
    // The low half goes first, and u16 writes its low byte first, which together gives the
    // little-endian order of WAV.
    auto u32 = [&](std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    text("RIFF");
    // What follows this field: "WAVE" (4), the format chunk (8 + 16), the LIST chunk (8 + 5 + 1 of
    // padding) and the data chunk (8 + 16). That is 66, for a file of 74 bytes. The sizes here and
    // the fixed offsets below must change together with the layout.
    u32(4 + 24 + 14 + 24);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);        // PCM
    u16(2);        // channels
    u32(8000);     // rate
    u32(8000 * 4); // bytes per second
    u16(4);        // block
    u16(16);       // bits
    text("LIST");
    // The size leaves out the padding byte, so a reader has to skip 6 bytes to reach the data
    // chunk at offset 50. One that skipped 5 would look for the next chunk name one byte early.
    u32(5); // odd: padded
    text("abcd");
    b.push_back('e');
    b.push_back(0);
    text("data");
    u32(16);
    // Frame n holds 2000n on the left and 2000n + 1000 on the right, so a sample's value tells its
    // place: 6000 is the left sample of frame 3.
    for (int i = 0; i < 8; ++i)
        u16(static_cast<unsigned>(i * 1000));
    return b;
}

// Within these fields the format tag is at +0, the channels at +2, the rate at +4, the block size
// at +12 and the bits per sample at +14.
constexpr std::size_t fmtAt = 20; // the format chunk's fields
// The data chunk starts at 50 with its four-character name; its size follows, and the samples
// begin at 58.
constexpr std::size_t dataSizeAt = 54;

// One way to spoil the valid fixture: `spoil` changes the bytes in place and may also shorten or
// empty them.
struct HostileCase
{
    std::string name;
    std::function<void(std::vector<unsigned char>&)> spoil;
    std::string reason; // part of the one line
};

// Overwrites two bytes in place, low byte first. Nothing checks the range, so `at + 1` must lie
// within the vector.
void put16(std::vector<unsigned char>& b, std::size_t at, unsigned v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Besides the two constants, the offsets used are 8 for the form type, 12 and 16 for the format
// chunk's name and size, and 36 and 40 for those of the LIST chunk. Some entries break a second
// rule as well, and the expected text settles which is named. Twelve bits on 2 channels would need
// a block of 3 rather than 4, yet the bit depth is reported. TwoFormats renames the 5-byte LIST
// chunk, which would also be too short for a format.
const HostileCase hostileCases[] = {
    {"Empty", [](auto& b) { b.clear(); }, "not a WAV or Ogg Vorbis file"},
    {"NotWave", [](auto& b) { std::memcpy(&b[8], "AVI ", 4); }, "RIFF WAVE header"},
    {"CutInTheHeader", [](auto& b) { b.resize(10); }, "RIFF WAVE header"},
    {"CutInTheFormat", [](auto& b) { b.resize(30); }, "format chunk is truncated"},
    {"CutBeforeData", [](auto& b) { b.resize(56); }, "no data chunk"},
    {"CutInTheData", [](auto& b) { b.resize(b.size() - 3); }, "data chunk is truncated"},
    {"HugeData", [](auto& b) { put32(b, dataSizeAt, 0xFFFFFFF0u); }, "data chunk is truncated"},
    {"HugeChunk", [](auto& b) { put32(b, 40, 0xFFFFFFFFu); }, "runs past the end"},
    {"ShortFormat", [](auto& b) { put32(b, 16, 14); }, "shorter than 16 bytes"},
    {"HugeFormat", [](auto& b) { put32(b, 16, 100000); }, "truncated or oversized"},
    {"NoChannels", [](auto& b) { put16(b, fmtAt + 2, 0); }, "0 channels"},
    {"NineChannels", [](auto& b) { put16(b, fmtAt + 2, 9); }, "9 channels"},
    {"RateZero", [](auto& b) { put32(b, fmtAt + 4, 0); }, "sample rate 0"},
    {"TwelveBits", [](auto& b) { put16(b, fmtAt + 14, 12); }, "12-bit PCM"},
    {"SixteenBitFloat", [](auto& b) { put16(b, fmtAt, 3); }, "16-bit float"},
    {"WrongBlock", [](auto& b) { put16(b, fmtAt + 12, 3); }, "block size 3"},
    {"ZeroBlockOfZeroBits",
     [](auto& b)
     {
         // Both fields are zeroed so that they agree: 2 channels * 0 bits / 8 is a block of 0. A
         // check of the block size alone would let this pass, so the bit depth has to be what
         // refuses it.
         put16(b, fmtAt + 12, 0);
         put16(b, fmtAt + 14, 0);
     },
     "0-bit PCM"},
    {"Compressed", [](auto& b) { put16(b, fmtAt, 2); }, "neither PCM nor float"},
    {"ShortExtensible", [](auto& b) { put16(b, fmtAt, 0xFFFE); },
     "extensible format chunk is shorter"},
    {"DataFirst", [](auto& b) { std::memcpy(&b[12], "data", 4); }, "before its format chunk"},
    {"TwoFormats", [](auto& b) { std::memcpy(&b[36], "fmt ", 4); }, "two format chunks"},
};

class HostileWav : public testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileWav, IsRefusedWithOneLineNamingWhy)
{
    std::vector<unsigned char> bytes = validWav();
    GetParam().spoil(bytes);
    // The buffer is filled first, so that a refused load can be seen to leave the earlier sound in
    // place instead of a half-replaced or empty one.
    kx::SoundBuffer buffer;
    const std::int16_t kept[2] = {5, 6};
    ASSERT_TRUE(buffer.loadFromSamples(kept, 2, 1, 100));
    testsupport::ErrCapture errors;
    EXPECT_FALSE(buffer.loadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(lineCount(errors.text()), 1) << errors.text();
    EXPECT_NE(errors.text().find(GetParam().reason), std::string::npos) << errors.text();
    // The buffer is left as it was.
    EXPECT_EQ(buffer.getSampleCount(), 2u);
    EXPECT_EQ(buffer.getSampleRate(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileWav, testing::ValuesIn(hostileCases),
                         [](const auto& info) { return info.param.name; });

// Guards the hostile cases: they prove something only if the unspoiled fixture loads. It also
// shows the odd-sized LIST chunk being stepped over with its padding.
TEST(ValidWav, TheFixtureItselfLoadsSkippingThePaddedChunk)
{
    const std::vector<unsigned char> bytes = validWav();
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(buffer.getSampleCount(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(buffer.getSamples()[i], i * 1000);
    // 4 frames at 8000 per second last 500 microseconds; counting the 8 samples instead of frames
    // would give 1000.
    EXPECT_EQ(buffer.getDuration(), kx::Time::fromMicroseconds(500));
}

// A source whose reads fail after `good` bytes, as a file that shrinks.
class FailingSource : public kx::priv::MemorySoundSource
{
public:
    FailingSource(const std::vector<unsigned char>& bytes, std::size_t good)
        : MemorySoundSource(bytes.data(), bytes.size()), good(good)
    {
    }
    // Cuts a request down to what is left before `good`, and to nothing from there on. The
    // position is compared first because the subtraction is unsigned and would wrap past that
    // point. Since size() is not overridden, the source still reports its full length, and the
    // shortfall shows up only while reading.
    std::size_t read(void* data, std::size_t size) override
    {
        const std::size_t allowed =
            tell() >= good ? 0
                           : std::min<std::size_t>(size, good - static_cast<std::size_t>(tell()));
        return MemorySoundSource::read(data, allowed);
    }

private:
    std::size_t good;
};

TEST(WavReadError, EndsTheInputAtTheLastWholeFrameAndIsReported)
{
    const std::vector<unsigned char> bytes = validWav();
    // The data begins at 58 and a frame takes 4 bytes, so reads end at byte 67, one byte into the
    // third frame.
    FailingSource source(bytes, 58 + 4 * 2 + 1); // two frames and a byte of data
    kx::priv::WavDecoder decoder;
    kx::priv::SoundInfo info;
    ASSERT_TRUE(decoder.open(source, info));
    // Opening still succeeds with all 4 frames announced, because the headers are whole and the
    // reported size covers the data.
    EXPECT_EQ(info.frameCount, 4u);
    std::int16_t out[8] = {};
    // The stray byte of the third frame must not come out as a sample: 2 frames are returned, the
    // failure is flagged, and a further read gives nothing.
    EXPECT_EQ(decoder.read(out, 4), 2u);
    EXPECT_TRUE(decoder.failed());
    // The right sample of the second frame, the last one that could be read whole.
    EXPECT_EQ(out[3], 3000);
    EXPECT_EQ(decoder.read(out, 4), 0u);
}

// A file that shrinks while it is read: the read that comes up short is an
// error, and nothing more is read, even once the file has grown again.
TEST(FileSource, AShortReadIsAnErrorAndEndsTheReading)
{
    // Larger than the stream's own buffer, so that the shrinking is seen.
    const std::string path = "shrinking-source.bin";
    const std::size_t size = 1 << 20;
    {
        // The inner scope closes the stream, which flushes it, before the source opens the file
        // and asks for its size.
        std::ofstream file(path, std::ios::binary);
        file << std::string(size, 'a');
    }
    kx::priv::FileSoundSource source(path);
    ASSERT_TRUE(source.isOpen());
    EXPECT_EQ(source.size(), size);
    std::vector<char> bytes(size);
    // A read before the shrinking shows that the source works and reports no error; it also moves
    // the position to 40, which the next read counts from.
    EXPECT_EQ(source.read(bytes.data(), 40), 40u);
    EXPECT_FALSE(source.error());
    std::error_code error;
    std::filesystem::resize_file(path, size / 2, error);
    if (error)
        GTEST_SKIP() << "the open file cannot be shortened here: " << error.message();
    // The file now ends at 524288, so from position 40 there are 524248 bytes left, and these are
    // still delivered along with the error.
    EXPECT_EQ(source.read(bytes.data(), size - 40), size / 2 - 40);
    EXPECT_TRUE(source.error());
    // With the file back at its full size there are bytes at this position again. Getting 0
    // therefore shows that the source remembers the error rather than just meeting the end of the
    // file.
    std::filesystem::resize_file(path, size, error);
    EXPECT_EQ(source.read(bytes.data(), 10), 0u);
    std::remove(path.c_str());
}

TEST(WavSeek, MovesToAFrameAndClampsAtTheEnd)
{
    const std::vector<unsigned char> bytes = validWav();
    kx::priv::MemorySoundSource source(bytes.data(), bytes.size());
    kx::priv::WavDecoder decoder;
    kx::priv::SoundInfo info;
    ASSERT_TRUE(decoder.open(source, info));
    std::int16_t out[2] = {};
    // Seeking counts frames, not samples: frame 3 starts at sample 6, whose value is 6000.
    ASSERT_TRUE(decoder.seek(3));
    EXPECT_EQ(decoder.read(out, 1), 1u);
    EXPECT_EQ(out[0], 6000);
    // Past the 4 frames the seek still succeeds and leaves the decoder at the end. Reading nothing
    // there is an ordinary end, so failed() must stay false, unlike after a read error.
    ASSERT_TRUE(decoder.seek(99));
    EXPECT_EQ(decoder.read(out, 1), 0u);
    EXPECT_FALSE(decoder.failed());
}

// Little-endian bytes, for the WAV files built below.
void append16(std::vector<unsigned char>& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void append32(std::vector<unsigned char>& b, std::uint32_t v)
{
    append16(b, v & 0xFFFF);
    append16(b, v >> 16);
}

// The fields of a format chunk; with an extension, the extensible format's.
struct Format
{
    // The order of the fields matters, since the tests fill them by position: Format{3, 1, 8000,
    // 32} is the tag, channels, rate and bits.
    unsigned tag = 1;
    unsigned channels = 1;
    std::uint32_t rate = 8000;
    unsigned bits = 16;
    unsigned align = 0; // 0: channels * bits / 8
    bool extensible = false;
    // 2 bytes of valid bits, 4 of speaker mask and 16 of sub-format. Changing it alters only the
    // size written in the chunk, not the number of bytes that follow.
    unsigned extensionSize = 22;
    // At 0 it is left unstated, and the extensible float layout below must still load that way.
    unsigned validBits = 0;
    unsigned subTag = 1;
    bool knownSubFormat = true;
};

// A WAV of one format chunk and one data chunk holding `data`.
std::vector<unsigned char> wavOf(const Format& f, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> fmt;
    // In the extensible format this field holds 0xFFFE, and the real coding, PCM or float, moves
    // to the sub-format, so `tag` is then ignored and `subTag` counts.
    append16(fmt, f.extensible ? 0xFFFE : f.tag);
    append16(fmt, f.channels);
    append32(fmt, f.rate);
    // An explicit align lets a test write a block size that disagrees with the channels and bits.
    const unsigned align = f.align ? f.align : f.channels * f.bits / 8;
    append32(fmt, f.rate * align);
    append16(fmt, align);
    append16(fmt, f.bits);
    if (f.extensible)
    {
        append16(fmt, f.extensionSize);
        append16(fmt, f.validBits);
        append32(fmt, 0);
        append16(fmt, f.subTag);
        // Together with the two bytes of `subTag` these make up the 16-byte sub-format. The
        // extended chunk then has 16 + 2 + 22 = 40 bytes.
        const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), std::begin(tail), std::end(tail));
        // Flipping one bit of the last byte leaves `subTag` valid, so a reader must compare the
        // whole sub-format and not just its first two bytes to refuse it.
        if (!f.knownSubFormat)
            fmt.back() ^= 1;
    }
    std::vector<unsigned char> b = {'R', 'I', 'F', 'F'};
    append32(b, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    append32(b, static_cast<std::uint32_t>(fmt.size()));
    b.insert(b.end(), fmt.begin(), fmt.end());
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // No padding byte is written after the data, so callers should pass an even number of bytes,
    // as the tests here do with 20, 16 and 2.
    append32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::vector<unsigned char> floatBytes(const std::vector<float>& values)
{
    std::vector<unsigned char> b;
    for (float value : values)
    {
        std::uint32_t raw;
        // Copying the bytes is the defined way to see a float's bits; append32 then puts them in
        // little-endian order on any host.
        std::memcpy(&raw, &value, 4);
        append32(b, raw);
    }
    return b;
}

TEST(FloatWav, NanIsSilenceAndFullScaleTheLargestSample)
{
    const std::vector<float> values = {std::nanf(""), 1.0f, -1.0f, 2.0f, 0.5f};
    const struct
    {
        const char* name;
        Format format;
    } layouts[] = {{"plain", Format{3, 1, 8000, 32}},
                   {"extensible", []
                    {
                        // The plain tag of 3 is not written once the format is extensible, so the
                        // sub-format has to say float as well.
                        Format f{3, 1, 8000, 32};
                        f.extensible = true;
                        f.subTag = 3;
                        return f;
                    }()}};
    for (const auto& layout : layouts)
    {
        const std::vector<unsigned char> bytes = wavOf(layout.format, floatBytes(values));
        kx::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromMemory(bytes.data(), bytes.size())) << layout.name;
        ASSERT_EQ(buffer.getSampleCount(), values.size()) << layout.name;
        // The scale is 32768: 0.5 gives 16384 and -1 gives -32768, but 1 would give 32768, one
        // more than fits, and is held at 32767 like 2. NaN compares false with everything, so
        // clamping alone can't be relied on to turn it into 0.
        const std::vector<std::int16_t> expected = {0, 32767, -32768, 32767, 16384};
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.getSamples()))
            << layout.name;
    }
}

// Format chunks refused, each with one line naming why.
TEST(HostileFormat, IsRefusedWithOneLineNamingWhy)
{
    // Starts from a sound mono 16-bit extensible format and applies one change, so that the
    // refusal can be put down to that change.
    const auto extensible = [](std::function<void(Format&)> change)
    {
        Format f;
        f.extensible = true;
        change(f);
        return f;
    };
    // The block case gives 2 channels of 16 bits, a frame of 4 bytes, a block of 8. The short
    // extension declares 10 bytes although all 22 are there, so the declared size has to be
    // checked too.
    const struct
    {
        const char* name;
        Format format;
        const char* reason;
    } cases[] = {
        {"short extension", extensible([](Format& f) { f.extensionSize = 10; }),
         "extensible format chunk is shorter"},
        {"unknown sub-format", extensible([](Format& f) { f.knownSubFormat = false; }),
         "unknown sub-format"},
        {"valid bits beyond the bits", extensible([](Format& f) { f.validBits = 24; }),
         "more valid bits than bits per sample"},
        {"rate too high", Format{1, 1, 800000, 16}, "sample rate 800000 is out of range"},
        {"block larger than a frame", Format{1, 2, 8000, 16, 8}, "block size 8"},
    };
    for (const auto& c : cases)
    {
        const std::vector<unsigned char> bytes = wavOf(c.format, std::vector<unsigned char>(16));
        kx::SoundBuffer buffer;
        testsupport::ErrCapture errors;
        EXPECT_FALSE(buffer.loadFromMemory(bytes.data(), bytes.size())) << c.name;
        EXPECT_EQ(lineCount(errors.text()), 1) << c.name << ": " << errors.text();
        EXPECT_NE(errors.text().find(c.reason), std::string::npos)
            << c.name << ": " << errors.text();
    }
    // The same extensible format, whole and with its valid bits given, loads.
    const std::vector<unsigned char> bytes =
        wavOf(extensible([](Format& f) { f.validBits = 16; }), {0x10, 0x20});
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromMemory(bytes.data(), bytes.size()));
    // The bytes 0x10, 0x20 read low byte first.
    EXPECT_EQ(buffer.getSamples()[0], 0x2010);
}

TEST(SavedWav, MoreThanTwoChannelsAreWrittenInTheExtensibleFormatWithTheirSpeakers)
{
    const std::vector<std::int16_t> samples(6 * 10, 7);
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 6, 48000));
    ASSERT_TRUE(buffer.saveToFile("saved-header.wav"));
    const std::vector<char> file = readFile("saved-header.wav");
    // 12 bytes of RIFF header, 8 + 40 of format chunk and 8 of data chunk header. Asserted first
    // because the reads below index the file without a range check.
    ASSERT_GE(file.size(), 68u);
    // Reads a little-endian number of up to 4 bytes, starting from its highest byte and shifting
    // it up as the lower ones join.
    const auto field = [&](std::size_t at, int bytes)
    {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(file[at + i]);
        return value;
    };
    EXPECT_EQ(field(16, 4), 40u);            // the format chunk's size
    EXPECT_EQ(field(20, 2), 0xFFFEu);        // WAVE_FORMAT_EXTENSIBLE
    EXPECT_EQ(field(28, 4), 48000u * 6 * 2); // bytes per second
    // Six low bits set, one speaker for each of the six channels.
    EXPECT_EQ(field(40, 4), 0x3Fu);          // the first six speakers
    EXPECT_EQ(field(44, 2), 1u);             // PCM
    std::remove("saved-header.wav");
}

TEST(SavedWav, ASaveThatCannotBeWrittenFailsWithOneLine)
{
    const std::int16_t samples[2] = {1, 2};
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples, 2, 1, 8000));
    testsupport::ErrCapture errors;
    // The folder does not exist, so the file can't be created.
    EXPECT_FALSE(buffer.saveToFile("no-such-folder/sound.wav"));
    EXPECT_EQ(lineCount(errors.text()), 1) << errors.text();
    EXPECT_NE(errors.text().find("cannot be written"), std::string::npos) << errors.text();
}

TEST(BufferCopies, KeepTheSamplesAndRateAndAnAssignmentStopsTheSoundsOfTheOneAssignedOver)
{
    const std::int16_t first[4] = {1, 2, 3, 4}, second[2] = {9, 8};
    kx::SoundBuffer a, b;
    ASSERT_TRUE(a.loadFromSamples(first, 4, 2, 22050));
    ASSERT_TRUE(b.loadFromSamples(second, 2, 1, 11025));
    const kx::SoundBuffer copy(a);
    EXPECT_EQ(copy.getSampleRate(), 22050u);
    EXPECT_EQ(copy.getChannelCount(), 2u);
    ASSERT_EQ(copy.getSampleCount(), 4u);
    EXPECT_TRUE(std::equal(first, first + 4, copy.getSamples()));
    kx::Sound sound(a);
    sound.play();
    // Assigning replaces the samples the sound was using, so the sound must be stopped and
    // detached first. Its buffer is null afterwards: it does not go on with the new contents of
    // `a`.
    a = b;
    EXPECT_EQ(sound.getStatus(), kx::AudioSource::Status::Stopped);
    EXPECT_EQ(sound.getBuffer(), nullptr);
    EXPECT_EQ(a.getSampleRate(), 11025u);
    EXPECT_EQ(a.getChannelCount(), 1u);
    EXPECT_EQ(a.getSampleCount(), 2u);
}

struct SaveCase
{
    unsigned channels;
    unsigned rate;
};

class SaveAndLoad : public testing::TestWithParam<SaveCase>
{
};

TEST_P(SaveAndLoad, GivesTheSamplesBack)
{
    const SaveCase& c = GetParam();
    std::vector<std::int16_t> samples(c.channels * 301);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i * 2654435761u >> 16);
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), c.channels, c.rate));
    // The name depends on the channel count alone, so cases should differ in it; two with the same
    // count would share a file if run in parallel.
    const std::string path = "saved-" + std::to_string(c.channels) + ".wav";
    ASSERT_TRUE(buffer.saveToFile(path));
    kx::SoundBuffer loaded;
    ASSERT_TRUE(loaded.loadFromFile(path));
    EXPECT_EQ(loaded.getChannelCount(), c.channels);
    EXPECT_EQ(loaded.getSampleRate(), c.rate);
    ASSERT_EQ(loaded.getSampleCount(), samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), loaded.getSamples()));
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveAndLoad,
                         testing::Values(SaveCase{1, 8000}, SaveCase{2, 44100}, SaveCase{6, 48000},
                                         SaveCase{8, 96000}));

TEST(BufferFromSamples, CountsThatDoNotFitAreRefusedWithOneLine)
{
    const std::int16_t samples[18] = {};
    const struct
    {
        std::uint64_t count;
        unsigned channels, rate;
        // The rows are refused for no channels, too many channels, 5 samples that don't divide
        // into 2 channels, a rate of 0, too many channels again, and no data. Nine channels appear
        // twice because 6 is no multiple of 9 while 18 is: the second row can be refused only by
        // the channel limit. The array of 18 covers the largest count.
        const std::int16_t* data;
    } refused[] = {{6, 0, 8000, samples}, {6, 9, 8000, samples},  {5, 2, 8000, samples},
                   {6, 2, 0, samples},    {18, 9, 8000, samples}, {6, 2, 8000, nullptr}};
    for (const auto& c : refused)
    {
        kx::SoundBuffer buffer;
        testsupport::ErrCapture errors;
        EXPECT_FALSE(buffer.loadFromSamples(c.data, c.count, c.channels, c.rate));
        EXPECT_EQ(lineCount(errors.text()), 1) << errors.text();
    }
    kx::SoundBuffer empty;
    // One capture spans both failures below, so the count of lines grows from 1 to 2.
    testsupport::ErrCapture errors;
    EXPECT_FALSE(empty.saveToFile("empty.wav"));
    EXPECT_EQ(lineCount(errors.text()), 1);
    EXPECT_FALSE(empty.loadFromFile("no-such-sound.wav"));
    EXPECT_EQ(lineCount(errors.text()), 2);
    EXPECT_NE(errors.text().find("Failed to open the sound file \"no-such-sound.wav\""),
              std::string::npos)
        << errors.text();
}

} // namespace

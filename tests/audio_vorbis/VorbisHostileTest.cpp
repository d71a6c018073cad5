// Hostile and truncated files: refused at open with one line naming why, or,
// when the damage lies in the sound, ended there with one line after frames
// that are exactly those of the sound file, never garbage.
#include "ErrCapture.hpp"
#include "MemorySource.hpp"
#include "OggPage.hpp"
#include "VorbisDecoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using audiotest::MemorySource;
using audiotest::readFile;
using Bytes = std::vector<std::uint8_t>;

// Offsets into the file rather than pointers, so a span stays right while bytes are changed in
// place. Inserting, erasing or cutting before the page makes it stale.
struct PageSpan
{
    std::size_t start;
    // The 27 fixed bytes and the lacing values after them, so `start + headerSize` is the first
    // byte of the body.
    std::size_t headerSize;
    std::size_t size;
};

// Walks from page to page by the sizes they claim, checking neither signature nor CRC, so it has
// to be called while the framing is still whole. An empty file gives no pages, and a tail of under
// 27 bytes is ignored.
std::vector<PageSpan> pagesOf(const Bytes& file)
{
    std::vector<PageSpan> pages;
    for (std::size_t at = 0; at + 27 <= file.size();)
    {
        const std::size_t segments = file[at + 26];
        std::size_t body = 0;
        // The body is as long as its lacing values add up to: with 255, 255 and 10 it has 520
        // bytes, the header 30, and the next page starts 550 bytes on.
        for (std::size_t i = 0; i < segments; ++i)
            body += file[at + 27 + i];
        pages.push_back({at, 27 + segments, 27 + segments + body});
        at += 27 + segments + body;
    }
    return pages;
}

// Puts a page's CRC right after a change, so that the change reaches the
// checks behind the CRC's.
void fixCrc(Bytes& file, const PageSpan& page)
{
    // The page still holds its old CRC here. Ogg defines the CRC with that field taken as zero, so
    // this counts on oggPageCrc to leave those four bytes out; the result is then stored low byte
    // first.
    const std::uint32_t crc = kx::priv::oggPageCrc(file.data() + page.start, page.size);
    for (int i = 0; i < 4; ++i)
        file[page.start + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Where a header packet (type 1, 3 or 5) starts in the file.
std::size_t headerPacket(const Bytes& file, std::uint8_t type)
{
    // The first match counts. Without one the result is the file's size, which callers must not
    // use as an index.
    const std::uint8_t signature[] = {type, 'v', 'o', 'r', 'b', 'i', 's'};
    return std::search(file.begin(), file.end(), std::begin(signature), std::end(signature)) -
           file.begin();
}

// Changes the byte at `offset` of header packet `type`, CRC kept right.
std::function<void(Bytes&)> setHeaderByte(std::uint8_t type, std::size_t offset, std::uint8_t value)
{
    // Captures by value, because the function returned is kept in the case table and runs long
    // after this call.
    return [=](Bytes& file)
    {
        file[headerPacket(file, type) + offset] = value;
        const std::vector<PageSpan> pages = pagesOf(file);
        // The identification header is alone on the first page. For types 3 and 5 the changed byte
        // must lie on the second page, since that is the only other CRC renewed.
        fixCrc(file, type == 1 ? pages[0] : pages[1]);
    };
}

struct RefusalCase
{
    const char* name;
    // Edits a fresh copy of the file in place, so no case sees another's damage.
    std::function<void(Bytes&)> damage;
    const char* reason;
};

class VorbisRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(VorbisRefusal, RefusesTheFileInOneLine)
{
    const RefusalCase& c = GetParam();
    Bytes file = readFile("stereo-44100.ogg");
    // The cases index the first two pages without checking, so the file must have them.
    ASSERT_GT(pagesOf(file).size(), 3u);
    c.damage(file);
    MemorySource source(file);
    testsupport::ErrCapture errors;
    auto decoder = kx::priv::makeVorbisDecoder();
    kx::priv::SoundInfo info;
    EXPECT_FALSE(decoder->open(source, info));
    EXPECT_EQ(errors.text(),
              std::string("Failed to read Ogg Vorbis data. Reason: ") + c.reason + "\n");
    // A refused decoder gives nothing and cannot seek.
    std::int16_t frames[16] = {};
    // Sixteen samples are room for two frames of as many as eight channels.
    EXPECT_EQ(decoder->read(frames, 2), 0u);
    EXPECT_FALSE(decoder->seek(0));
}

// The cases also pin the order of the checks: "ogg_version" and "page_flags" leave the CRC stale
// yet expect their own reason, so those checks come before the CRC's. Block sizes are two
// exponents in one byte, the short one in the low half: 0xb5 gives 2^5 = 32, 0xe8 gives a long
// block of 2^14 = 16384, and 0x9a gives 1024 short against 512 long.
const RefusalCase refusalCases[] = {
    {"empty", [](Bytes& file) { file.clear(); }, "Ogg stream ends inside its Vorbis headers"},
    {"not_ogg", [](Bytes& file) { file[0] = 'R'; }, "no Ogg page where one should start"},
    {"cut_in_first_page", [](Bytes& file) { file.resize(40); }, "truncated Ogg page"},
    {"cut_in_setup", [](Bytes& file) { file.resize(pagesOf(file)[1].start + 100); },
     "truncated Ogg page"},
    {"ogg_version", [](Bytes& file) { file[4] = 1; }, "unknown Ogg version"},
    {"page_flags", [](Bytes& file) { file[5] |= 8; }, "unknown Ogg page flags"},
    {"header_crc", [](Bytes& file) { file[headerPacket(file, 1) + 12] ^= 1; },
     "Ogg page CRC mismatch"},
    {"setup_crc", [](Bytes& file) { file[headerPacket(file, 5) + 20] ^= 0x10; },
     "Ogg page CRC mismatch"},
    {"no_channels", setHeaderByte(1, 11, 0), "Vorbis channel count not between 1 and 8"},
    {"nine_channels", setHeaderByte(1, 11, 9), "Vorbis channel count not between 1 and 8"},
    {"no_rate",
     [](Bytes& file)
     {
         // The rate is four bytes, and only all of them zero make it 0. Each call renews the CRC,
         // so the page is valid again after the last.
         for (int i = 12; i < 16; ++i)
             setHeaderByte(1, i, 0)(file);
     },
     "Vorbis sample rate out of range"},
    {"vorbis_version", setHeaderByte(1, 7, 1), "unknown Vorbis version"},
    {"short_block_32", setHeaderByte(1, 28, 0xb5), "Vorbis block sizes out of range"},
    {"long_block_16384", setHeaderByte(1, 28, 0xe8), "Vorbis block sizes out of range"},
    {"short_above_long", setHeaderByte(1, 28, 0x9a), "Vorbis block sizes out of range"},
    {"id_framing", setHeaderByte(1, 29, 0), "Vorbis identification header without its framing bit"},
    {"vendor_beyond_packet", setHeaderByte(3, 10, 0x7f),
     "Vorbis comment header shorter than it claims"},
    {"codebook_sync", setHeaderByte(5, 8, 'X'), "Vorbis codebook without its sync pattern"},
    {"header_sequence",
     [](Bytes& file)
     {
         // Byte 18 is the low byte of the page's sequence number, so the second page no longer
         // follows the first. Without the new CRC the refusal would be a CRC mismatch instead.
         const PageSpan second = pagesOf(file)[1];
         file[second.start + 18] += 5;
         fixCrc(file, second);
     },
     "Ogg headers out of sequence or of several streams"},
    {"no_first_page_flag",
     [](Bytes& file)
     {
         file[5] = 0;
         fixCrc(file, pagesOf(file)[0]);
     },
     "Ogg stream does not begin with a Vorbis identification header"},
};
// The case names become part of the test names, so they must be unique and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Damage, VorbisRefusal, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Files on which Debian's decoder, used alone, aborts ("free(): invalid
// pointer": comment lengths beyond their packet make an allocation fail,
// and the clean-up frees pointers never set) or crashes (a setup header cut
// short), refused before it sees them.
struct FixtureCase
{
    const char* file;
    const char* reason;
};

TEST(VorbisRefusal, FilesThatCrashTheDecoderAlone)
{
    const FixtureCase cases[] = {
        {"fixtures/comment-lengths-beyond-packet.ogg",
         "Vorbis comment header shorter than it claims"},
        {"fixtures/setup-cut-short.ogg", "truncated Ogg page"},
    };
    for (const FixtureCase& c : cases)
    {
        MemorySource source(readFile(c.file));
        // An empty file is refused as well, but for another reason, so this tells an empty fixture
        // from a wrong refusal.
        ASSERT_FALSE(source.bytes.empty()) << c.file;
        testsupport::ErrCapture errors;
        auto decoder = kx::priv::makeVorbisDecoder();
        kx::priv::SoundInfo info;
        EXPECT_FALSE(decoder->open(source, info)) << c.file;
        EXPECT_EQ(errors.text(),
                  std::string("Failed to read Ogg Vorbis data. Reason: ") + c.reason + "\n")
            << c.file;
    }
}

struct SoundDamageCase
{
    const char* name;
    std::function<void(Bytes&)> damage;
    // Only the text after "Reason: "; the test adds the beginning of the line and its newline.
    const char* reason;
};

class VorbisSoundDamage : public ::testing::TestWithParam<SoundDamageCase>
{
};

// Damage inside the sound ends it there: read() stops short, failed() says
// why in one line, and every frame given out is the undamaged file's.
TEST_P(VorbisSoundDamage, EndsTheSoundWithOneLineAndNoGarbage)
{
    const SoundDamageCase& c = GetParam();
    const Bytes original = readFile("noise-44100.ogg");
    std::vector<std::int16_t> expected;
    {
        // The yardstick is this same decoder on the undamaged file, which is why the samples can
        // be compared for equality, with no tolerance.
        MemorySource source(original);
        auto decoder = kx::priv::makeVorbisDecoder();
        kx::priv::SoundInfo info;
        ASSERT_TRUE(decoder->open(source, info));
        expected.resize(info.frameCount * 2);
        ASSERT_EQ(decoder->read(expected.data(), info.frameCount), info.frameCount);
    }
    Bytes file = original;
    c.damage(file);
    MemorySource source(file);
    testsupport::ErrCapture errors;
    auto decoder = kx::priv::makeVorbisDecoder();
    kx::priv::SoundInfo info;
    // Opening has to succeed although the damage is already there: it shows only when reading
    // reaches the damaged page.
    ASSERT_TRUE(decoder->open(source, info)) << errors.text();
    std::vector<std::int16_t> frames(expected.size());
    // Asks for the whole sound at once; two samples make a frame in this stereo file.
    const std::size_t read = decoder->read(frames.data(), expected.size() / 2);
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, expected.size() / 2);
    EXPECT_TRUE(decoder->failed());
    for (std::size_t i = 0; i < read * 2; ++i)
        ASSERT_EQ(frames[i], expected[i]) << "sample " << i;
    // The capture began before open(), so this also shows that opening wrote nothing.
    EXPECT_EQ(errors.text(),
              std::string("Failed to decode Ogg Vorbis data, the sound ends here. Reason: ") +
                  c.reason + "\n");
    // Once failed, the decoder gives nothing more; sought back to the start,
    // it decodes again.
    EXPECT_EQ(decoder->read(frames.data(), 100), 0u);
    ASSERT_TRUE(decoder->seek(0));
    EXPECT_FALSE(decoder->failed());
    ASSERT_EQ(decoder->read(frames.data(), 100), 100u);
    // 100 stereo frames are 200 samples.
    EXPECT_TRUE(std::equal(frames.begin(), frames.begin() + 200, expected.begin()));
}

// Each case damages the page in the middle, so that sound pages before it still give frames and
// the read stops short of the end. With 20 pages that is index 10.
const SoundDamageCase soundDamageCases[] = {
    {"cut_inside_a_page",
     [](Bytes& file)
     {
         const PageSpan page = pagesOf(file)[pagesOf(file).size() / 2];
         file.resize(page.start + page.size / 2);
     },
     "truncated Ogg page"},
    {"flipped_bit",
     [](Bytes& file)
     {
         const PageSpan page = pagesOf(file)[pagesOf(file).size() / 2];
         // Flips one bit in the body and leaves the CRC as it was, since the mismatch is what
         // should be found.
         file[page.start + page.headerSize + 10] ^= 4;
     },
     "Ogg page CRC mismatch"},
    {"page_missing",
     [](Bytes& file)
     {
         const PageSpan page = pagesOf(file)[pagesOf(file).size() / 2];
         // The pages left are all intact; only the jump of one in the sequence numbers gives the
         // gap away.
         file.erase(file.begin() + page.start, file.begin() + page.start + page.size);
     },
     "Ogg page out of sequence or of another stream"},
    {"page_of_another_stream",
     [](Bytes& file)
     {
         const PageSpan page = pagesOf(file)[pagesOf(file).size() / 2];
         // Byte 14 is the low byte of the stream's serial number. The CRC is renewed so that the
         // serial check is what stops the page.
         file[page.start + 14] ^= 1;
         fixCrc(file, page);
     },
     "Ogg page out of sequence or of another stream"},
    {"garbage_between_pages",
     [](Bytes& file)
     {
         const PageSpan page = pagesOf(file)[pagesOf(file).size() / 2];
         // None of these bytes can begin "OggS". The pages behind them are whole, yet the sound
         // must end here: the decoder is not to search for the next page.
         file.insert(file.begin() + page.start, 64, 0x5a);
     },
     "no Ogg page where one should start"},
};
INSTANTIATE_TEST_SUITE_P(Damage, VorbisSoundDamage, ::testing::ValuesIn(soundDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The Ogg side of the Vorbis decoder: header pages laid out anew around the
// headers of a file sox made (packets ending exactly at 254 bytes, sharing
// a page, continuation flags, granules, size), the length of a stream that
// lies or is followed by another, and a file cut after it was opened.
#include "ErrCapture.hpp"
#include "MemorySource.hpp"
#include "OggPage.hpp"
#include "SoundSources.hpp"
#include "VorbisDecoder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{
using audiotest::MemorySource;
using audiotest::readFile;
using Bytes = std::vector<std::uint8_t>;

struct Page
{
    std::uint8_t flags = 0;
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    Bytes lacing;
    Bytes body;
};

std::uint32_t little32(const std::uint8_t* p)
{
    return kx::priv::readLittle32(p);
}

std::vector<Page> parsePages(const Bytes& file)
{
    std::vector<Page> pages;
    for (std::size_t at = 0; at + 27 <= file.size();)
    {
        Page page;
        page.flags = file[at + 5];
        page.granule = little32(&file[at + 6]) | std::uint64_t{little32(&file[at + 10])} << 32;
        page.serial = little32(&file[at + 14]);
        page.sequence = little32(&file[at + 18]);
        page.lacing.assign(file.begin() + at + 27, file.begin() + at + 27 + file[at + 26]);
        std::size_t body = 0;
        for (std::uint8_t value : page.lacing)
            body += value;
        const std::size_t start = at + 27 + page.lacing.size();
        page.body.assign(file.begin() + start, file.begin() + start + body);
        pages.push_back(page);
        at = start + body;
    }
    return pages;
}

Bytes writePages(const std::vector<Page>& pages)
{
    Bytes file;
    for (const Page& page : pages)
    {
        Bytes bytes = {'O', 'g', 'g', 'S', 0, page.flags};
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(page.granule >> (8 * i)));
        for (std::uint32_t field : {page.serial, page.sequence, 0u})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
        bytes.push_back(static_cast<std::uint8_t>(page.lacing.size()));
        bytes.insert(bytes.end(), page.lacing.begin(), page.lacing.end());
        bytes.insert(bytes.end(), page.body.begin(), page.body.end());
        const std::uint32_t crc = kx::priv::oggPageCrc(bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

// The packets of `pages`, as their lacing values divide them.
std::vector<Bytes> packetsOf(const std::vector<Page>& pages)
{
    std::vector<Bytes> packets(1);
    for (const Page& page : pages)
    {
        std::size_t at = 0;
        for (std::uint8_t value : page.lacing)
        {
            packets.back().insert(packets.back().end(), page.body.begin() + at,
                                  page.body.begin() + at + value);
            at += value;
            if (value < 255)
                packets.emplace_back();
        }
    }
    packets.pop_back();
    return packets;
}

// `packets` laid out on pages of at most 255 lacing values, numbered from
// `sequence` on.
std::vector<Page> paginate(const std::vector<Bytes>& packets, std::uint32_t serial,
                           std::uint32_t sequence, std::uint8_t firstFlags = 0)
{
    std::vector<Page> pages(1);
    pages.back().flags = firstFlags;
    bool continued = false;
    for (const Bytes& packet : packets)
    {
        for (std::size_t at = 0;;)
        {
            if (pages.back().lacing.size() == 255)
            {
                pages.emplace_back();
                pages.back().flags = continued ? kx::priv::OggPage::continued : 0;
            }
            const std::size_t value = std::min<std::size_t>(255, packet.size() - at);
            pages.back().lacing.push_back(static_cast<std::uint8_t>(value));
            pages.back().body.insert(pages.back().body.end(), packet.begin() + at,
                                     packet.begin() + at + value);
            at += value;
            continued = value == 255;
            if (value < 255)
                break;
        }
    }
    for (Page& page : pages)
    {
        page.serial = serial;
        page.sequence = sequence++;
    }
    return pages;
}

Bytes commentPacket(std::size_t vendor)
{
    Bytes p = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    for (int i = 0; i < 4; ++i)
        p.push_back(static_cast<std::uint8_t>(vendor >> (8 * i)));
    p.insert(p.end(), vendor, 'v');
    p.insert(p.end(), {0, 0, 0, 0, 1});
    return p;
}

// The decoder's open() on `file`: null when it opens, or its line.
std::string openLine(const Bytes& file, kx::priv::SoundInfo& info)
{
    MemorySource source(file);
    testsupport::ErrCapture errors;
    auto decoder = kx::priv::makeVorbisDecoder();
    return decoder->open(source, info) ? std::string() : errors.text();
}

struct HeaderCase
{
    const char* name;
    // The header pages from the three header packets and the serial.
    std::function<std::vector<Page>(std::vector<Bytes>, std::uint32_t)> layout;
    const char* reason; // null: the file opens
};

std::vector<Page> twoPages(std::vector<Bytes> packets, std::uint32_t serial)
{
    std::vector<Page> pages = paginate({packets[0]}, serial, 0, kx::priv::OggPage::firstOfStream);
    const std::vector<Page> rest = paginate({packets[1], packets[2]}, serial, 1);
    pages.insert(pages.end(), rest.begin(), rest.end());
    return pages;
}

const HeaderCase headerCases[] = {
    {"laid_out_anew", twoPages, nullptr},
    {"comment_of_254_bytes",
     [](std::vector<Bytes> packets, std::uint32_t serial)
     {
         packets[1] = commentPacket(254 - 16);
         return twoPages(packets, serial);
     },
     nullptr},
    {"setup_sharing_its_page",
     [](std::vector<Bytes> packets, std::uint32_t serial)
     {
         std::vector<Page> pages =
             paginate({packets[0]}, serial, 0, kx::priv::OggPage::firstOfStream);
         const std::vector<Page> rest = paginate({packets[1], packets[2], Bytes(10, 0)}, serial, 1);
         pages.insert(pages.end(), rest.begin(), rest.end());
         return pages;
     },
     "Vorbis setup header does not end its page"},
    {"continuation_flag_with_nothing_to_continue",
     [](std::vector<Bytes> packets, std::uint32_t serial)
     {
         std::vector<Page> pages = twoPages(packets, serial);
         pages[1].flags |= kx::priv::OggPage::continued;
         return pages;
     },
     "Ogg page continuation flag does not match its packets"},
    {"granule_on_a_header_page",
     [](std::vector<Bytes> packets, std::uint32_t serial)
     {
         std::vector<Page> pages = twoPages(packets, serial);
         pages[1].granule = 5;
         return pages;
     },
     "Ogg header page with a granule position"},
    {"headers_beyond_a_megabyte",
     [](std::vector<Bytes> packets, std::uint32_t serial)
     {
         packets[1] = commentPacket(std::size_t{1} << 20);
         return twoPages(packets, serial);
     },
     "Vorbis headers too large"},
};

class VorbisHeaderPages : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(VorbisHeaderPages, AreCheckedAsTheyAreLaidOut)
{
    const std::vector<Page> original = parsePages(readFile("stereo-44100.ogg"));
    ASSERT_GT(original.size(), 3u);
    // The original header pages: the identification alone, then the others.
    ASSERT_EQ(original[1].sequence, 1u);
    ASSERT_EQ(original[2].granule != 0, true);
    const std::vector<Bytes> headers = packetsOf({original[0], original[1]});
    ASSERT_EQ(headers.size(), 3u);
    std::vector<Page> pages = GetParam().layout(headers, original[0].serial);
    // The sound's pages follow, numbered on.
    for (std::size_t i = 2; i < original.size(); ++i)
    {
        pages.push_back(original[i]);
        pages.back().sequence = pages[pages.size() - 2].sequence + 1;
    }
    kx::priv::SoundInfo info;
    const std::string line = openLine(writePages(pages), info);
    if (GetParam().reason == nullptr)
    {
        EXPECT_EQ(line, "");
        EXPECT_EQ(info.frameCount, original.back().granule);
    }
    else
        EXPECT_EQ(line, std::string("Failed to read Ogg Vorbis data. Reason: ") +
                            GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Layouts, VorbisHeaderPages, ::testing::ValuesIn(headerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The frames every read gives, all of them asked for at once.
std::vector<std::int16_t> readAll(const Bytes& file, kx::priv::SoundInfo& info, bool& failed,
                                  std::string& lines)
{
    MemorySource source(file);
    testsupport::ErrCapture errors;
    auto decoder = kx::priv::makeVorbisDecoder();
    std::vector<std::int16_t> frames;
    failed = true;
    if (decoder->open(source, info))
    {
        frames.resize((info.frameCount + 100000) * info.channelCount);
        frames.resize(decoder->read(frames.data(), info.frameCount + 100000) * info.channelCount);
        failed = decoder->failed();
    }
    lines = errors.text();
    return frames;
}

// The stream's length is the granule of its own last page; what follows
// that page, or a page that lies, does not change it.
TEST(VorbisLength, IsTheGranuleOfTheStreamsOwnLastPage)
{
    const Bytes file = readFile("stereo-44100.ogg");
    std::vector<Page> pages = parsePages(file);
    const std::uint64_t length = pages.back().granule;
    kx::priv::SoundInfo info;
    bool failed = false;
    std::string lines;
    const std::vector<std::int16_t> whole = readAll(file, info, failed, lines);
    ASSERT_EQ(info.frameCount, length);
    ASSERT_EQ(whole.size(), length * 2) << "a read asking for more gives the length";
    ASSERT_FALSE(failed) << lines;

    // The same stream again after its last page (a chained stream of the
    // same serial), cut after its first sound page.
    ASSERT_GE(pages.size(), 4u);
    std::vector<Page> chained = pages;
    chained.insert(chained.end(), pages.begin(), pages.begin() + 3);
    EXPECT_EQ(readAll(writePages(chained), info, failed, lines), whole);
    EXPECT_EQ(info.frameCount, length);
    EXPECT_FALSE(failed) << lines;
    EXPECT_EQ(lines, "");
    // Its last page claiming a few frames more than its packets hold: the
    // sound still ends with that page, and the stream after it is not read.
    chained[pages.size() - 1].granule += 5000;
    readAll(writePages(chained), info, failed, lines);
    EXPECT_EQ(info.frameCount, length + 5000);
    EXPECT_FALSE(failed) << lines;
    EXPECT_EQ(lines, "");

    // The last page flag missing and another stream after it: its pages do
    // not count, and the sound ends at them with a line.
    std::vector<Page> followed = pages;
    followed.back().flags &= static_cast<std::uint8_t>(~kx::priv::OggPage::lastOfStream);
    std::vector<Page> other = parsePages(readFile("mono-22050.ogg"));
    for (Page& page : other)
        page.serial = pages[0].serial + 1;
    followed.insert(followed.end(), other.begin(), other.end());
    EXPECT_EQ(readAll(writePages(followed), info, failed, lines), whole);
    EXPECT_EQ(info.frameCount, length);

    // A last page claiming more than 2^40 frames: the length is the page's before.
    std::vector<Page> lying = pages;
    lying.back().granule = std::uint64_t{1} << 41;
    readAll(writePages(lying), info, failed, lines);
    EXPECT_EQ(info.frameCount, pages[pages.size() - 2].granule);
}

// A file cut at a page boundary after it was opened: the read that finds
// nothing where the pages said more would be is an error, not the end.
TEST(VorbisFile, CutAfterItWasOpenedEndsTheSoundWithALine)
{
    const Bytes bytes = readFile("noise-44100.ogg");
    const std::string path = "vorbis-cut-after-open.ogg";
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::size_t boundary = 0;
    const std::vector<Page> pages = parsePages(bytes);
    for (std::size_t i = 0; i < pages.size() / 2; ++i)
        boundary += 27 + pages[i].lacing.size() + pages[i].body.size();
    kx::priv::FileSoundSource source(path);
    auto decoder = kx::priv::makeVorbisDecoder();
    kx::priv::SoundInfo info;
    ASSERT_TRUE(decoder->open(source, info));
    std::error_code error;
    std::filesystem::resize_file(path, boundary, error);
    if (error)
        GTEST_SKIP() << "the open file cannot be shortened here: " << error.message();
    testsupport::ErrCapture errors;
    std::vector<std::int16_t> frames(info.frameCount * 2);
    EXPECT_LT(decoder->read(frames.data(), info.frameCount), info.frameCount);
    EXPECT_TRUE(decoder->failed());
    EXPECT_EQ(errors.text(), "Failed to decode Ogg Vorbis data, the sound ends here. Reason: "
                             "truncated Ogg page\n");
    std::remove(path.c_str());
}

} // namespace

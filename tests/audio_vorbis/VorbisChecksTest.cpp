// The checks in front of the Vorbis decoder, each given a header packet
// built here field by field, valid but for the one field a case spoils:
// each spoiled field is refused with its own reason, and the packet
// unspoiled passes.
#include "VorbisChecks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Packs values least significant bit first, as Vorbis does.
class BitWriter
{
public:
    // Bits go on from wherever the last put stopped, with no padding between fields: a zero byte
    // is added each time `bit` reaches a multiple of 8, and the bits are then or-ed into it.
    // Values wider than `count` lose their upper bits silently, which one of the floor cases below
    // relies on.
    void put(std::uint64_t value, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i, ++bit)
        {
            if (bit % 8 == 0)
                bytes.push_back(0);
            // Shifting a 64-bit value by 64 or more is undefined, so bits past the 64th are
            // written as 0; putBook may ask for such a long run of zeros in one call.
            const std::uint64_t one = i < 64 ? (value >> i) & 1u : 0;
            bytes.back() |= static_cast<std::uint8_t>(one << (bit % 8));
        }
    }
    Bytes bytes;

private:
    std::size_t bit = 0;
};

// The width of the largest value that must fit: 0 gives 0, 1 gives 1, 2 and 3 give 2, 4 gives 3.
unsigned bitsFor(std::uint32_t value)
{
    unsigned bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

// The defaults make a complete code: two entries of 1 bit each, and no value table as lookup is 0.
struct Book
{
    std::uint32_t dimensions = 1;
    std::uint32_t entries = 2;
    // Ordered lengths: the first length and how many entries have each
    // length from it on; otherwise every entry 1 bit long.
    bool ordered = false;
    // Stored less one in 5 bits, so it must lie between 1 and 32.
    unsigned firstLength = 1;
    std::vector<std::uint32_t> runs;
    unsigned lookup = 0;
    // Stored less one in 4 bits, so it must lie between 1 and 16.
    unsigned valueBits = 1;
    // False leaves out the value table while the fields before it still announce one.
    bool valuesWritten = true;
};

// The number of points must be partitionClasses.size() * classDimensions, 1 * 1 by default. A
// reader takes as many points as those two fields announce, so any other number shifts all that
// follows.
struct Floor
{
    unsigned type = 1;
    // One class number per partition. setupPacket describes class 0 alone, so the entries have to
    // stay 0.
    std::vector<unsigned> partitionClasses = {0};
    unsigned classDimensions = 1;
    unsigned subclasses = 0;
    unsigned masterBook = 0;
    unsigned subclassBook = 0; // stored plus one; 0: none
    unsigned rangeBits = 4;
    std::vector<std::uint32_t> points = {5};
};

struct Residue
{
    unsigned type = 0;
    std::uint32_t begin = 0, end = 64;
    unsigned classBook = 0;
    // Bit n set means that pass n has a codebook; setupPacket writes passes 0 to 2 only. With 0,
    // cascadeBook never gets into the packet.
    unsigned cascade = 0;
    unsigned cascadeBook = 1;
};

struct Mapping
{
    unsigned type = 0;
    std::vector<std::pair<unsigned, unsigned>> couplings;
    unsigned reserved = 0;
    unsigned floor = 0, residue = 0;
};

// A setup header that passes the checks as it stands. Book 0 has no values and serves as the
// residue's class book; book 1 has values, as a cascade book must. With two books, one floor, one
// residue and one mapping, the first index that does not exist is 2 for books and 1 for the
// others.
struct SetupFields
{
    std::vector<Book> books = {Book{}, []
                               {
                                   Book valued;
                                   valued.lookup = 1;
                                   return valued;
                               }()};
    unsigned timeValue = 0;
    Floor floor;
    Residue residue;
    Mapping mapping;
    unsigned modeMapping = 0;
    bool framing = true;
};

void putBook(BitWriter& w, const Book& b)
{
    w.put(0x564342, 24);
    w.put(b.dimensions, 16);
    w.put(b.entries, 24);
    w.put(b.ordered, 1);
    if (b.ordered)
    {
        w.put(b.firstLength - 1, 5);
        std::uint32_t entry = 0;
        for (std::uint32_t run : b.runs)
        {
            // The width shrinks with the entries still without a length. For 2 entries, the runs
            // {1, 1} take 2 bits and then 1. A run that overshoots `entries` has to be the last,
            // or the unsigned difference wraps.
            w.put(run, bitsFor(b.entries - entry));
            entry += run;
        }
    }
    else
    {
        w.put(0, 1); // not sparse
        // Each length is stored less one in 5 bits, so 0 stands for a length of 1 bit.
        for (std::uint32_t e = 0; e < b.entries; ++e)
            w.put(0, 5);
    }
    w.put(b.lookup, 4);
    if (b.lookup == 1 || b.lookup == 2)
    {
        w.put(0, 32);
        w.put(0, 32);
        w.put(b.valueBits - 1, 4);
        w.put(0, 1);
        // Lookup 1 stores the largest r with r to the power of `dimensions` not above `entries`.
        // That is `entries` itself only for one dimension, so a book with lookup 1 has to keep
        // dimensions at 1 here.
        const std::uint64_t values =
            b.lookup == 1 ? b.entries : std::uint64_t{b.entries} * b.dimensions; // 1 dimension
        if (b.valuesWritten)
            w.put(0, static_cast<unsigned>(values * b.valueBits));
    }
}

// Writes the fields in the order a Vorbis setup header has them. As nothing is aligned or tagged,
// a field of the wrong width makes every later one read wrongly. Counts are mostly stored less
// one, so the zeros written for them mean one time transform, one floor, one residue, one mapping
// and one mode.
Bytes setupPacket(const SetupFields& s)
{
    BitWriter w;
    w.put(s.books.size() - 1, 8);
    for (const Book& b : s.books)
        putBook(w, b);
    w.put(0, 6);
    w.put(s.timeValue, 16);
    w.put(0, 6);
    const Floor& f = s.floor;
    w.put(f.type, 16);
    w.put(f.partitionClasses.size(), 5);
    for (unsigned c : f.partitionClasses)
        w.put(c, 4);
    // Stored less one in 3 bits: 1 to 8 dimensions.
    w.put(f.classDimensions - 1, 3);
    w.put(f.subclasses, 2);
    if (f.subclasses)
        w.put(f.masterBook, 8);
    // One book for each of the 2^subclasses subclasses, so there is one even when subclasses is 0.
    for (unsigned i = 0; i < (1u << f.subclasses); ++i)
        w.put(f.subclassBook, 8);
    w.put(0, 2);
    w.put(f.rangeBits, 4);
    for (std::uint32_t x : f.points)
        w.put(x, f.rangeBits);
    w.put(0, 6);
    const Residue& r = s.residue;
    w.put(r.type, 16);
    w.put(r.begin, 24);
    w.put(r.end, 24);
    // Partition size less one: 16 samples each, so the default range of 0 to 64 has four
    // partitions.
    w.put(15, 24);
    w.put(0, 6); // one classification
    w.put(r.classBook, 8);
    // The low three passes, then a 0 bit saying that no further passes follow.
    w.put(r.cascade & 7u, 3);
    w.put(0, 1);
    for (unsigned pass = 0; pass < 3; ++pass)
        if (r.cascade & (1u << pass))
            w.put(r.cascadeBook, 8);
    w.put(0, 6);
    const Mapping& m = s.mapping;
    w.put(m.type, 16);
    w.put(0, 1); // one submap
    w.put(!m.couplings.empty(), 1);
    if (!m.couplings.empty())
    {
        w.put(m.couplings.size() - 1, 8);
        for (const auto& [magnitude, angle] : m.couplings)
        {
            w.put(magnitude, 2);
            w.put(angle, 2);
        }
    }
    w.put(m.reserved, 2);
    w.put(0, 8);
    w.put(m.floor, 8);
    w.put(m.residue, 8);
    w.put(0, 6);
    w.put(0, 1);
    w.put(0, 16);
    w.put(0, 16);
    w.put(s.modeMapping, 8);
    w.put(s.framing, 1);
    const std::uint8_t signature[7] = {5, 'v', 'o', 'r', 'b', 'i', 's'};
    // The bits were packed from a byte boundary of their own, so the seven signature bytes can go
    // in front without shifting them.
    Bytes packet(sizeof signature + w.bytes.size());
    std::copy(std::begin(signature), std::end(signature), packet.begin());
    std::copy(w.bytes.begin(), w.bytes.end(), packet.begin() + sizeof signature);
    return packet;
}

// Three channels: a coupling width of 2 bits, so that an angle of 3 can be written.
constexpr unsigned channels = 3;

// `spoil` changes the fields before they are packed, so the packet stays well formed around the
// spoiled value. `reason` is compared with the whole text of the refusal.
struct SetupCase
{
    const char* name;
    std::function<void(SetupFields&)> spoil;
    const char* reason;
};

const SetupCase setupCases[] = {
    {"book_of_no_dimensions", [](SetupFields& s) { s.books[0].dimensions = 0; },
     "Vorbis codebook of no entries or dimensions"},
    {"book_too_large",
     [](SetupFields& s)
     {
         // 4096 * 4097 = 16781312 values, a little above 2^24, though each field by itself fits
         // its width.
         s.books[0].dimensions = 1 << 12;
         s.books[0].entries = (1 << 12) + 1;
     },
     "Vorbis codebook too large"},
    {"lengths_beyond_32_bits",
     [](SetupFields& s)
     {
         s.books[0].ordered = true;
         // The first run has length 32, which is still allowed; the second run would have length
         // 33.
         s.books[0].firstLength = 32;
         s.books[0].runs = {1, 1};
     },
     "Vorbis codebook lengths beyond 32 bits"},
    {"lengths_for_more_entries",
     [](SetupFields& s)
     {
         s.books[0].ordered = true;
         // With 2 entries the run is 2 bits wide, so a 3 can be written although it is one entry
         // too many.
         s.books[0].runs = {3};
     },
     "Vorbis codebook lengths for more entries than it has"},
    {"values_beyond_the_packet",
     [](SetupFields& s)
     {
         // 64 values of 16 bits are 1024 bits announced, while only 286 bits follow the book in
         // the packet.
         s.books[1].entries = 64;
         s.books[1].valueBits = 16;
         s.books[1].valuesWritten = false;
     },
     "Vorbis setup header shorter than its codebooks"},
    {"lookup_type_3", [](SetupFields& s) { s.books[0].lookup = 3; },
     "unknown Vorbis codebook lookup type"},
    {"time_transform", [](SetupFields& s) { s.timeValue = 1; },
     "Vorbis time domain transform not zero"},
    {"floor_type_0", [](SetupFields& s) { s.floor.type = 0; },
     "Vorbis floor of a type the decoder does not read"},
    {"floor_master_book",
     [](SetupFields& s)
     {
         // The master book is written only when there are subclasses, so this has to be set for
         // the bad index to reach the packet.
         s.floor.subclasses = 1;
         s.floor.masterBook = 2;
     },
     "Vorbis floor names a codebook that does not exist"},
    {"floor_subclass_book", [](SetupFields& s) { s.floor.subclassBook = 3; },
     "Vorbis floor names a codebook that does not exist"},
    {"floor_of_66_points",
     [](SetupFields& s)
     {
         // 8 partitions of 8 dimensions give 64 points, and the two implied ends, 0 and 2^8, make
         // 66. The points 2 to 65 all differ, so that only their number is at fault.
         s.floor.rangeBits = 8;
         s.floor.classDimensions = 8;
         s.floor.partitionClasses.assign(8, 0);
         s.floor.points.clear();
         for (std::uint32_t x = 2; x < 66; ++x)
             s.floor.points.push_back(x);
     },
     "Vorbis floor of more than 65 points"},
    {"floor_points_at_one_place", [](SetupFields& s) { s.floor.points = {16}; },
     "Vorbis floor with two points at one place"},
    {"residue_type_3", [](SetupFields& s) { s.residue.type = 3; }, "unknown Vorbis residue type"},
    {"residue_ends_before_it_begins", [](SetupFields& s) { s.residue.begin = 65; },
     "Vorbis residue that ends before it begins"},
    {"residue_class_book", [](SetupFields& s) { s.residue.classBook = 2; },
     "Vorbis residue names a codebook that does not exist"},
    {"residue_class_book_of_33_dimensions",
     [](SetupFields& s)
     {
         // The residue's class book is book 0 by default, so the change is made there.
         s.books[0].dimensions = 33;
         s.books[0].entries = 1;
     },
     "Vorbis residue class codebook of too many dimensions"},
    {"residue_cascade_book",
     [](SetupFields& s)
     {
         // Without a pass in the cascade the book number would not be written at all.
         s.residue.cascade = 1;
         s.residue.cascadeBook = 2;
     },
     "Vorbis residue names a codebook that does not exist"},
    {"residue_book_without_values",
     [](SetupFields& s)
     {
         s.residue.cascade = 1;
         s.residue.cascadeBook = 0;
     },
     "Vorbis residue uses a codebook without values"},
    {"mapping_type", [](SetupFields& s) { s.mapping.type = 1; }, "unknown Vorbis mapping type"},
    {"channel_coupled_with_itself",
     [](SetupFields& s) {
         s.mapping.couplings = {{1, 1}};
     },
     "Vorbis mapping couples channels that do not exist"},
    {"coupling_angle_beyond_the_channels",
     [](SetupFields& s) {
         s.mapping.couplings = {{0, 3}};
     },
     "Vorbis mapping couples channels that do not exist"},
    {"coupling_magnitude_beyond_the_channels",
     [](SetupFields& s) {
         s.mapping.couplings = {{3, 0}};
     },
     "Vorbis mapping couples channels that do not exist"},
    {"mapping_reserved_bits", [](SetupFields& s) { s.mapping.reserved = 2; },
     "Vorbis mapping with reserved bits set"},
    {"mapping_floor", [](SetupFields& s) { s.mapping.floor = 1; },
     "Vorbis mapping names a floor that does not exist"},
    {"mapping_residue", [](SetupFields& s) { s.mapping.residue = 1; },
     "Vorbis mapping names a residue that does not exist"},
    {"mode_mapping", [](SetupFields& s) { s.modeMapping = 1; },
     "Vorbis mode names a mapping that does not exist"},
    {"no_framing_bit", [](SetupFields& s) { s.framing = false; },
     "Vorbis setup header shorter than it claims"},
};

class VorbisSetupChecks : public ::testing::TestWithParam<SetupCase>
{
};

// The unspoiled packet must pass first, so that the refusal can come only from what the case
// changed.
TEST_P(VorbisSetupChecks, RefuseTheSpoiledFieldWithItsReason)
{
    SetupFields setup;
    const Bytes valid = setupPacket(setup);
    ASSERT_EQ(kx::priv::checkSetupHeader(valid.data(), valid.size(), channels), nullptr);
    GetParam().spoil(setup);
    const Bytes packet = setupPacket(setup);
    const char* refusal = kx::priv::checkSetupHeader(packet.data(), packet.size(), channels);
    // A null result means the header passed; the word "accepted" then stands in the failure
    // message instead.
    EXPECT_STREQ(refusal ? refusal : "accepted", GetParam().reason);
}

// The case names become parts of test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Fields, VorbisSetupChecks, ::testing::ValuesIn(setupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every field read stays within the packet: a packet one byte short is
// refused although the byte after it (the true last one) would complete it.
TEST(VorbisSetupChecks, ReadNothingPastThePacket)
{
    // The fields take 525 bits, so the last byte holds just 5 of them: the upper four of the
    // mode's mapping and the framing bit. The shortened size cuts off exactly these, while the
    // byte itself stays in memory.
    const Bytes packet = setupPacket(SetupFields{});
    ASSERT_EQ(kx::priv::checkSetupHeader(packet.data(), packet.size(), channels), nullptr);
    EXPECT_STREQ(kx::priv::checkSetupHeader(packet.data(), packet.size() - 1, channels),
                 "Vorbis setup header shorter than it claims");
}

// The identification header: 30 bytes.
Bytes identification()
{
    // Byte 11 is the channel count and bytes 12 to 15 the rate, low byte first: 0xAC44 is 44100.
    // The cases below spoil the packet by these offsets.
    Bytes p = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x44, 0xAC, 0, 0};
    p.resize(28, 0);
    // The low four bits are the exponent of the short block, the high four that of the long one:
    // 2^8 and 2^11.
    p.push_back(0xB8); // blocks of 256 and 2048
    p.push_back(1);
    return p;
}

// The same idea as SetupCase, but `spoil` works on the finished bytes, since every field here
// starts at a known byte.
struct PacketCase
{
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* reason;
};

TEST(VorbisIdentificationChecks, RefuseEachSpoiledFieldWithItsReason)
{
    // Makes a spoiler that stores the value in bytes 12 to 15, low byte first; 768001 becomes 01
    // B8 0B 00.
    const auto rate = [](std::uint32_t value)
    {
        return [value](Bytes& p)
        {
            for (int i = 0; i < 4; ++i)
                p[12 + i] = static_cast<std::uint8_t>(value >> (8 * i));
        };
    };
    // In the block size byte, 0xE8 gives a long block of 2^14, and 0x9A a short block of 1024
    // above a long one of 512.
    const PacketCase cases[] = {
        {"a byte more", [](Bytes& p) { p.push_back(0); }, "no Vorbis identification header"},
        {"nine channels", [](Bytes& p) { p[11] = 9; }, "Vorbis channel count not between 1 and 8"},
        {"rate above 768000", rate(768001), "Vorbis sample rate out of range"},
        {"long block of 16384", [](Bytes& p) { p[28] = 0xE8; }, "Vorbis block sizes out of range"},
        {"short block above the long", [](Bytes& p) { p[28] = 0x9A; },
         "Vorbis block sizes out of range"},
        {"no framing bit", [](Bytes& p) { p[29] = 0; },
         "Vorbis identification header without its framing bit"},
    };
    kx::priv::VorbisHeaders headers;
    const Bytes valid = identification();
    ASSERT_EQ(kx::priv::checkIdentificationHeader(valid.data(), valid.size(), headers), nullptr);
    EXPECT_EQ(headers.channelCount, 2u);
    EXPECT_EQ(headers.sampleRate, 44100u);
    for (const PacketCase& c : cases)
    {
        Bytes packet = identification();
        c.spoil(packet);
        const char* refusal =
            kx::priv::checkIdentificationHeader(packet.data(), packet.size(), headers);
        EXPECT_STREQ(refusal ? refusal : "accepted", c.reason) << c.name;
    }
    // The other side of the limits: the highest rate, channel count and long block together still
    // pass, so a check that is one step too strict fails here.
    Bytes highest = identification();
    rate(768000)(highest);
    highest[11] = 8;
    highest[28] = 0xD6; // blocks of 64 and 8192
    EXPECT_EQ(kx::priv::checkIdentificationHeader(highest.data(), highest.size(), headers),
              nullptr);
}

// The comment header: a vendor string, a count of comments, each with its
// length, then the framing bit.
Bytes comments(std::uint32_t vendor, std::uint32_t count, std::uint32_t length, bool framing)
{
    Bytes p = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    const auto put32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put32(vendor);
    // The lengths are written as claimed but the text is capped, so a vendor length of 50 is
    // followed by only 4 bytes of it. The same goes for the comment below, capped at 3.
    p.insert(p.end(), vendor > 4 ? 4 : vendor, 'v');
    put32(count);
    // At most one comment is written whatever the count says: a count of 3 leaves two missing.
    if (count > 0 && count < 100)
    {
        put32(length);
        p.insert(p.end(), length > 3 ? 3 : length, 'c');
    }
    p.push_back(framing ? 1 : 0);
    return p;
}

TEST(VorbisCommentChecks, RefuseLengthsBeyondThePacketAndAMissingFramingBit)
{
    const struct
    {
        const char* name;
        Bytes packet;
        const char* reason;
    } cases[] = {
        {"valid", comments(4, 1, 3, true), nullptr},
        {"vendor beyond", comments(50, 1, 3, true), "Vorbis comment header shorter than it claims"},
        {"more comments than fit", comments(4, 3, 3, true),
         "Vorbis comment header shorter than it claims"},
        {"comment beyond", comments(4, 1, 50, true),
         "Vorbis comment header shorter than it claims"},
        {"no framing bit", comments(4, 1, 3, false),
         "Vorbis comment header without its framing bit"},
    };
    for (const auto& c : cases)
    {
        // Zeros after the packet: a length taken beyond it would reach them.
        Bytes padded = c.packet;
        padded.resize(c.packet.size() + 256, 0);
        // The size given is that of the packet without the padding, so the zeros are out of bounds
        // for the check though they can be read. A check that ran into them would meet a framing
        // bit of 0 and not give the reason expected.
        const char* refusal = kx::priv::checkCommentHeader(padded.data(), c.packet.size());
        EXPECT_STREQ(refusal ? refusal : "accepted", c.reason ? c.reason : "accepted") << c.name;
    }
}

} // namespace

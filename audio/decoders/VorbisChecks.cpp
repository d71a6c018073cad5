// The checks in front of the Vorbis decoder: the header packets are parsed
// here field by field, as the format defines them, and every count and
// index is held to what the format allows and to what the packet can hold,
// so that the decoder, which trusts some of them, never sees one that would
// make it allocate without bound or index out of its tables.
#include "VorbisChecks.hpp"

#include <cstring>

namespace kx::priv
{
namespace
{
// Reads a packet's bits least significant first, as Vorbis packs them.
class BitReader
{
public:
    BitReader(const std::uint8_t* data, std::size_t size) : data(data), bits(size * 8) {}

    // False once a read went past the end; every later read gives 0.
    bool ok() const { return !overrun; }
    std::uint64_t remainingBits() const { return overrun ? 0 : bits - at; }

    // Reads up to 32 bits; the first bit read becomes the lowest of the result, so the byte 0xB4
    // read as two groups of 4 gives 4, then 11. A read that does not fit takes nothing and returns
    // 0, so callers may read on and test ok() at the end.
    std::uint32_t read(unsigned count)
    {
        if (overrun || bits - at < count)
        {
            overrun = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i, ++at)
            value |= std::uint32_t{(data[at / 8] >> (at % 8)) & 1u} << i;
        return value;
    }

    bool skip(std::uint64_t count)
    {
        if (overrun || bits - at < count)
            return !(overrun = true);
        at += count;
        return true;
    }

private:
    const std::uint8_t* data;
    std::uint64_t bits;
    std::uint64_t at = 0;
    bool overrun = false;
};

unsigned bitsFor(std::uint32_t value) // ilog of the format
{
    // The width without leading zeros: 0 for 0, 3 for 7, 4 for 8.
    unsigned bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

// The largest r with r^dimensions <= entries (at least 1).
std::uint64_t lookup1Values(std::uint32_t entries, std::uint32_t dimensions)
{
    if (dimensions == 1)
        return entries;
    std::uint64_t r = 1; // at most the square root of entries: 4096 steps
    // With 100 entries of 3 dimensions, 4^3 = 64 fits and 5^3 = 125 does not, so r is 4. The inner
    // loop stops once the power passes entries, which keeps it from overflowing. With 0 dimensions
    // the outer loop would not end; checkCodebook() refuses those first.
    for (;; ++r)
    {
        std::uint64_t power = 1;
        for (std::uint32_t d = 0; d < dimensions && power <= entries; ++d)
            power *= r + 1;
        if (power > entries)
            return r;
    }
}

bool hasSignature(const std::uint8_t* packet, std::size_t size, std::uint8_t type)
{
    // The size is tested first, as the comparisons look at 7 bytes. The type is 1, 3 or 5 for the
    // identification, comment and setup headers.
    return size >= 7 && packet[0] == type && std::memcmp(packet + 1, "vorbis", 6) == 0;
}

struct Codebook
{
    std::uint32_t dimensions = 0;
    std::uint32_t entries = 0;
    bool valueMapped = false;
};

// Returns null when the book is accepted, else the reason. It has to use up exactly the book's
// bits, since the next part starts at the bit after them. An overrun can pass unnoticed here; the
// last test of checkSetupHeader() catches it.
const char* checkCodebook(BitReader& bits, Codebook& book)
{
    if (bits.read(24) != 0x564342)
        return "Vorbis codebook without its sync pattern";
    book.dimensions = bits.read(16);
    book.entries = bits.read(24);
    if (book.dimensions == 0 || book.entries == 0)
        return "Vorbis codebook of no entries or dimensions";
    if (std::uint64_t{book.dimensions} * book.entries > (1u << 24))
        return "Vorbis codebook too large";
    if (bits.read(1)) // ordered lengths
    {
        std::uint32_t entry = 0;
        // Each length in turn has a count of entries, read with the width the entries left need:
        // with 8 left that is 4 bits, and after a count of 3 the 5 left need 3 bits. As 4 bits can
        // hold up to 15, the sum is tested, which also keeps the subtraction from wrapping.
        for (unsigned length = bits.read(5) + 1; entry < book.entries && bits.ok(); ++length)
        {
            if (length > 32)
                return "Vorbis codebook lengths beyond 32 bits";
            entry += bits.read(bitsFor(book.entries - entry));
            if (entry > book.entries)
                return "Vorbis codebook lengths for more entries than it has";
        }
    }
    else
    {
        // A sparse book has one bit per entry telling whether a length follows. The lengths are
        // not kept, and ok() ends the loop early when the packet runs out.
        const bool sparse = bits.read(1);
        for (std::uint32_t entry = 0; entry < book.entries && bits.ok(); ++entry)
            if (!sparse || bits.read(1))
                bits.read(5);
    }
    const std::uint32_t lookup = bits.read(4);
    if (lookup > 2)
        return "unknown Vorbis codebook lookup type";
    book.valueMapped = lookup != 0;
    if (lookup == 0)
        return nullptr;
    bits.read(32); // minimum
    bits.read(32); // delta
    const unsigned valueBits = bits.read(4) + 1;
    bits.read(1); // sequence
    // Type 1 stores one list of values shared by all dimensions, type 2 a value for each dimension
    // of each entry: 100 entries of 3 dimensions take 4 values or 300.
    const std::uint64_t values = lookup == 1 ? lookup1Values(book.entries, book.dimensions)
                                             : std::uint64_t{book.entries} * book.dimensions;
    if (values * valueBits > bits.remainingBits())
        return "Vorbis setup header shorter than its codebooks";
    bits.skip(values * valueBits);
    return nullptr;
}

// The array sizes follow from the field widths: 5 bits give at most 31 partitions, 4 bits give
// classes 0 to 15, and 3 bits give 1 to 8 dimensions.
const char* checkFloor1(BitReader& bits, std::size_t books)
{
    const unsigned partitions = bits.read(5);
    unsigned classOf[32] = {};
    int maxClass = -1;
    for (unsigned i = 0; i < partitions; ++i)
    {
        classOf[i] = bits.read(4);
        maxClass =
            static_cast<int>(classOf[i]) > maxClass ? static_cast<int>(classOf[i]) : maxClass;
    }
    unsigned dimensions[16] = {};
    for (int c = 0; c <= maxClass; ++c)
    {
        dimensions[c] = bits.read(3) + 1;
        const unsigned subclasses = bits.read(2);
        // The class's own book is stored only when it has subclasses; the && skips the read
        // otherwise.
        if (subclasses != 0 && bits.read(8) >= books)
            return "Vorbis floor names a codebook that does not exist";
        for (unsigned s = 0; s < (1u << subclasses); ++s)
            if (bits.read(8) > books) // stored plus one; 0 means none
                return "Vorbis floor names a codebook that does not exist";
    }
    bits.read(2); // multiplier
    const unsigned rangeBits = bits.read(4);
    // The two end points, then each partition's points, all distinct.
    std::uint32_t xs[65] = {0, 1u << rangeBits};
    unsigned count = 2;
    // 31 partitions of 8 points would make 248, so the count is tested before each store. With
    // rangeBits 7 the points read lie in 0 to 127, below the end point 128, but they can still
    // equal 0 or each other.
    for (unsigned i = 0; i < partitions; ++i)
        for (unsigned d = 0; d < dimensions[classOf[i]]; ++d)
        {
            if (count == 65)
                return "Vorbis floor of more than 65 points";
            xs[count++] = bits.read(rangeBits);
        }
    for (unsigned i = 0; i < count; ++i)
        for (unsigned j = i + 1; j < count; ++j)
            if (xs[i] == xs[j])
                return "Vorbis floor with two points at one place";
    return nullptr;
}

const char* checkResidue(BitReader& bits, const std::vector<Codebook>& books)
{
    if (bits.read(16) > 2)
        return "unknown Vorbis residue type";
    const std::uint32_t begin = bits.read(24);
    const std::uint32_t end = bits.read(24);
    bits.read(24); // partition size - 1
    if (begin > end)
        return "Vorbis residue that ends before it begins";
    const unsigned classifications = bits.read(6) + 1;
    const std::uint32_t classBook = bits.read(8);
    if (classBook >= books.size())
        return "Vorbis residue names a codebook that does not exist";
    if (books[classBook].dimensions > 32)
        return "Vorbis residue class codebook of too many dimensions";
    // A cascade is 8 bits, one for each pass that has a book: low bits 5 and high bits 2 give 5 +
    // 16 = 21, which is passes 0, 2 and 4. The cascades of all classes come before the first book
    // number in the packet, hence the two loops.
    unsigned cascade[64] = {};
    for (unsigned c = 0; c < classifications; ++c)
    {
        cascade[c] = bits.read(3);
        if (bits.read(1))
            cascade[c] |= bits.read(5) << 3;
    }
    for (unsigned c = 0; c < classifications; ++c)
        for (unsigned pass = 0; pass < 8; ++pass)
            if (cascade[c] & (1u << pass))
            {
                const std::uint32_t book = bits.read(8);
                if (book >= books.size())
                    return "Vorbis residue names a codebook that does not exist";
                if (!books[book].valueMapped)
                    return "Vorbis residue uses a codebook without values";
            }
    return nullptr;
}

const char* checkMapping(BitReader& bits, unsigned channels, std::size_t floors,
                         std::size_t residues)
{
    if (bits.read(16) != 0)
        return "unknown Vorbis mapping type";
    const unsigned submaps = bits.read(1) ? bits.read(4) + 1 : 1;
    // The decoder gives wrong samples for a mapping of several submaps
    // (libvorbis writes one for six channels, the LFE channel apart).
    if (submaps > 1)
        return "Vorbis mapping of several submaps (not supported)";
    if (bits.read(1))
    {
        const unsigned steps = bits.read(8) + 1;
        // 6 channels take 3 bits, which can also say 6 or 7, so the range is tested. With one
        // channel the width is 0 and both numbers read as 0, so any coupling is refused.
        const unsigned width = bitsFor(channels - 1);
        for (unsigned s = 0; s < steps; ++s)
        {
            const std::uint32_t magnitude = bits.read(width);
            const std::uint32_t angle = bits.read(width);
            if (magnitude == angle || magnitude >= channels || angle >= channels)
                return "Vorbis mapping couples channels that do not exist";
        }
    }
    if (bits.read(2) != 0)
        return "Vorbis mapping with reserved bits set";
    if (submaps > 1)
        for (unsigned c = 0; c < channels; ++c)
            if (bits.read(4) >= submaps)
                return "Vorbis mapping names a submap that does not exist";
    for (unsigned s = 0; s < submaps; ++s)
    {
        // These 8 bits are not judged, only passed over to reach the floor number.
        bits.read(8);
        if (bits.read(8) >= floors)
            return "Vorbis mapping names a floor that does not exist";
        if (bits.read(8) >= residues)
            return "Vorbis mapping names a residue that does not exist";
    }
    return nullptr;
}

} // namespace

const char* checkIdentificationHeader(const std::uint8_t* packet, std::size_t size,
                                      VorbisHeaders& headers)
{
    // The header has a fixed size, so the offsets below need no tests of their own. `headers` is
    // filled along the way and counts only after a null return.
    if (!hasSignature(packet, size, 1) || size != 30)
        return "no Vorbis identification header";
    if (readLittle32(packet + 7) != 0)
        return "unknown Vorbis version";
    headers.channelCount = packet[11];
    headers.sampleRate = readLittle32(packet + 12);
    if (headers.channelCount == 0 || headers.channelCount > maxVorbisChannels)
        return "Vorbis channel count not between 1 and 8";
    if (headers.sampleRate == 0 || headers.sampleRate > maxVorbisRate)
        return "Vorbis sample rate out of range";
    // One byte holds both exponents: 0xB8 gives short blocks of 2^8 = 256 and long ones of 2^11 =
    // 2048. The test allows 64 to 8192, with the short size not above the long one.
    const unsigned shortExponent = packet[28] & 15u;
    const unsigned longExponent = packet[28] >> 4;
    if (shortExponent < 6 || longExponent > 13 || shortExponent > longExponent)
        return "Vorbis block sizes out of range";
    headers.blockSizeShort = 1u << shortExponent;
    headers.blockSizeLong = 1u << longExponent;
    if ((packet[29] & 1u) == 0)
        return "Vorbis identification header without its framing bit";
    return nullptr;
}

const char* checkCommentHeader(const std::uint8_t* packet, std::size_t size)
{
    if (!hasSignature(packet, size, 3))
        return "no Vorbis comment header";
    std::size_t at = 7;
    auto takeLength = [&](std::uint64_t& length)
    {
        // `at` never passes `size`, so the difference cannot wrap; each length is held to the
        // bytes left before `at` moves by it.
        if (size - at < 4)
            return false;
        length = readLittle32(packet + at);
        at += 4;
        return true;
    };
    std::uint64_t vendor = 0;
    std::uint64_t comments = 0;
    if (!takeLength(vendor) || vendor > size - at)
        return "Vorbis comment header shorter than it claims";
    at += vendor;
    // Each comment takes at least the 4 bytes of its length, so 40 bytes left allow at most 10
    // comments.
    if (!takeLength(comments) || comments > (size - at) / 4)
        return "Vorbis comment header shorter than it claims";
    for (std::uint64_t i = 0; i < comments; ++i)
    {
        std::uint64_t length = 0;
        if (!takeLength(length) || length > size - at)
            return "Vorbis comment header shorter than it claims";
        at += length;
    }
    if (at == size || (packet[at] & 1u) == 0)
        return "Vorbis comment header without its framing bit";
    return nullptr;
}

// The parts are packed without offsets, so each check must read its part to the last bit for the
// next one to start right. Their order also serves the index tests: books are counted before the
// floors and residues that name them, those before the mappings, and the mappings before the
// modes.
const char* checkSetupHeader(const std::uint8_t* packet, std::size_t size, unsigned channels)
{
    if (!hasSignature(packet, size, 5))
        return "no Vorbis setup header";
    BitReader bits(packet + 7, size - 7);
    std::vector<Codebook> books(bits.read(8) + 1);
    for (Codebook& book : books)
        if (const char* refusal = checkCodebook(bits, book))
            return refusal;
    const unsigned timeCount = bits.read(6) + 1;
    for (unsigned i = 0; i < timeCount; ++i)
        if (bits.read(16) != 0)
            return "Vorbis time domain transform not zero";
    const unsigned floors = bits.read(6) + 1;
    for (unsigned i = 0; i < floors; ++i)
    {
        if (bits.read(16) != 1)
            return "Vorbis floor of a type the decoder does not read";
        if (const char* refusal = checkFloor1(bits, books.size()))
            return refusal;
    }
    const unsigned residues = bits.read(6) + 1;
    for (unsigned i = 0; i < residues; ++i)
        if (const char* refusal = checkResidue(bits, books))
            return refusal;
    const unsigned mappings = bits.read(6) + 1;
    for (unsigned i = 0; i < mappings; ++i)
        if (const char* refusal = checkMapping(bits, channels, floors, residues))
            return refusal;
    const unsigned modes = bits.read(6) + 1;
    for (unsigned i = 0; i < modes; ++i)
    {
        bits.read(1);
        if (bits.read(16) != 0 || bits.read(16) != 0)
            return "Vorbis mode of an unknown window or transform";
        if (bits.read(8) >= mappings)
            return "Vorbis mode names a mapping that does not exist";
    }
    // Reads past the end gave zeros, which earlier tests may have accepted. The overrun stays set,
    // so this one test finds it wherever it happened.
    if (bits.read(1) != 1 || !bits.ok())
        return "Vorbis setup header shorter than it claims";
    return nullptr;
}

namespace
{
// Gathers the header packets from the pages of one logical stream: the
// identification header alone on the first page, then the comment and
// setup headers, the setup header ending its page.
class HeaderReader
{
public:
    HeaderReader(SoundSource& source, VorbisHeaders& headers) : source(source), headers(headers) {}

    const char* read()
    {
        if (const char* refusal = nextPage(true))
            return refusal;
        if (!(page.flags & OggPage::firstOfStream) || packets.size() != 1 || !partial.empty())
            return "Ogg stream does not begin with a Vorbis identification header";
        if (const char* refusal =
                checkIdentificationHeader(packets[0].data(), packets[0].size(), headers))
            return refusal;
        // One page can finish several packets, so the count can pass 3; the test after the loop
        // refuses that. On success the source stands at the page after the setup header.
        while (packets.size() < 3)
        {
            if (const char* refusal = nextPage(false))
                return refusal;
        }
        if (packets.size() != 3 || !partial.empty())
            return "Vorbis setup header does not end its page";
        if (const char* refusal = checkCommentHeader(packets[1].data(), packets[1].size()))
            return refusal;
        return checkSetupHeader(packets[2].data(), packets[2].size(), headers.channelCount);
    }

private:
    const char* nextPage(bool first)
    {
        const char* refusal = nullptr;
        switch (readOggPage(source, page, refusal))
        {
        case PageRead::End:
            return "Ogg stream ends inside its Vorbis headers";
        case PageRead::Refused:
            return refusal;
        case PageRead::Read:
            break;
        }
        if (first)
            headers.serial = page.serial;
        else if (page.serial != headers.serial || page.sequence != headers.lastSequence + 1)
            return "Ogg headers out of sequence or of several streams";
        headers.lastSequence = page.sequence;
        // `partial` still holds what the page before left unfinished, so the flag must be set
        // exactly when there is something to continue.
        if (((page.flags & OggPage::continued) != 0) != !partial.empty())
            return "Ogg page continuation flag does not match its packets";
        if (page.granule != 0)
            return "Ogg header page with a granule position";
        headers.pages.insert(headers.pages.end(), page.bytes.begin(), page.bytes.end());
        // Tested after each page, so the collected bytes pass the limit by at most one page.
        if (headers.pages.size() > maxVorbisHeaderBytes)
            return "Vorbis headers too large";
        collectPackets();
        return nullptr;
    }

    void collectPackets()
    {
        std::size_t at = page.headerSize;
        // Lacing values add up until one is below 255: 255, 255, 10 is a packet of 520 bytes, and
        // a packet of exactly 255 bytes ends with a 0. A 255 in the last place leaves its bytes in
        // `partial` for the next page.
        for (std::uint8_t lacing : page.segments)
        {
            partial.insert(partial.end(), page.bytes.begin() + at,
                           page.bytes.begin() + at + lacing);
            at += lacing;
            if (lacing < 255)
            {
                packets.push_back(std::move(partial));
                partial.clear();
            }
        }
    }

    SoundSource& source;
    VorbisHeaders& headers;
    OggPage page;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint8_t> partial;
};

} // namespace

// The source must stand at the stream's first page. Null means accepted; otherwise the text names
// the reason and `headers` may be half filled.
const char* readVorbisHeaders(SoundSource& source, VorbisHeaders& headers)
{
    return HeaderReader(source, headers).read();
}

} // namespace kx::priv

/*
 * Reads one Ogg page at a time and checks it before its packets are used. readOggPage() reads the
 * fixed header, then the segment table, whose sum gives the body size, then the body, and at last
 * compares the CRC of the reassembled bytes with the stored one. The contents of `page` count only
 * when it returns Read.
 */
#include "OggPage.hpp"

#include <array>
#include <cstring>

namespace kx::priv
{
namespace
{
constexpr std::size_t fixedHeaderSize = 27;
constexpr std::size_t crcOffset = 22;

std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        // Each entry is the remainder of one byte shifted through the polynomial from the top bit:
        // entry 1 is the polynomial itself.
        std::uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = value & 0x80000000u ? value << 1 ^ 0x04c11db7u : value << 1;
        table[i] = value;
    }
    return table;
}

bool readExactly(SoundSource& source, std::uint8_t* data, std::size_t size)
{
    // A page may have no segments or no body; 0 bytes then succeed without a read.
    return size == 0 || source.read(data, size) == size;
}

} // namespace

std::uint32_t oggPageCrc(const std::uint8_t* page, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const std::uint8_t byte = i >= crcOffset && i < crcOffset + 4 ? 0 : page[i];
        crc = crc << 8 ^ table[(crc >> 24 ^ byte) & 0xff];
    }
    return crc;
}

PageRead readOggPage(SoundSource& source, OggPage& page, const char*& refusal)
{
    page.bytes.resize(fixedHeaderSize);
    const std::size_t got = source.read(page.bytes.data(), fixedHeaderSize);
    // Only a source that ends exactly between two pages is a normal end; 1 to 26 bytes are a
    // truncated page.
    if (got == 0 && !source.error())
        return PageRead::End;
    // The reason is set ahead of each check, so a failing one just returns; success clears it.
    refusal = "truncated Ogg page";
    if (got != fixedHeaderSize)
        return PageRead::Refused;
    const std::uint8_t* header = page.bytes.data();
    refusal = "no Ogg page where one should start";
    if (std::memcmp(header, "OggS", 4) != 0)
        return PageRead::Refused;
    refusal = "unknown Ogg version";
    if (header[4] != 0)
        return PageRead::Refused;
    refusal = "unknown Ogg page flags";
    if (header[5] & ~7u)
        return PageRead::Refused;
    page.flags = header[5];
    page.granule =
        std::uint64_t{readLittle32(header + 6)} | std::uint64_t{readLittle32(header + 10)} << 32;
    page.serial = readLittle32(header + 14);
    page.sequence = readLittle32(header + 18);
    // Read out now, as the resize for the body can move the bytes and leave `header` dangling.
    const std::uint32_t storedCrc = readLittle32(header + crcOffset);
    const std::size_t segmentCount = header[26];

    page.segments.resize(segmentCount);
    refusal = "truncated Ogg page";
    if (!readExactly(source, page.segments.data(), segmentCount))
        return PageRead::Refused;
    std::size_t bodySize = 0;
    // Lacing values 255, 255 and 10 make a body of 520 bytes; 255 values of 255 make the largest,
    // 65025.
    for (std::uint8_t lacing : page.segments)
        bodySize += lacing;
    page.headerSize = fixedHeaderSize + segmentCount;
    page.bytes.resize(page.headerSize + bodySize);
    if (segmentCount != 0)
        std::memcpy(page.bytes.data() + fixedHeaderSize, page.segments.data(), segmentCount);
    if (!readExactly(source, page.bytes.data() + page.headerSize, bodySize))
        return PageRead::Refused;
    refusal = "Ogg page CRC mismatch";
    if (oggPageCrc(page.bytes.data(), page.bytes.size()) != storedCrc)
        return PageRead::Refused;
    refusal = nullptr;
    return PageRead::Read;
}

} // namespace kx::priv

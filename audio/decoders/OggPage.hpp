#pragma once

#include "SoundDecoder.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx::priv
{
/// One Ogg page as read from a source, checked: capture pattern, version,
/// flags, segment table and CRC.
struct OggPage
{
    static constexpr std::uint8_t continued = 1;
    static constexpr std::uint8_t firstOfStream = 2;
    static constexpr std::uint8_t lastOfStream = 4;

    std::uint8_t flags = 0;
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    std::vector<std::uint8_t> segments; ///< the lacing values
    std::vector<std::uint8_t> bytes;    ///< the whole page, header and body
    std::size_t headerSize = 0;

    /// True when the last packet on the page is continued on the next one.
    bool endsInsidePacket() const { return !segments.empty() && segments.back() == 255; }
};

enum class PageRead
{
    Read,
    End,     ///< nothing more in the source
    Refused, ///< see the refusal text
};

/// Reads and checks the page at the source's position.
PageRead readOggPage(SoundSource& source, OggPage& page, const char*& refusal);

/// The little-endian 32-bit value at `bytes`, as Ogg and Vorbis store them.
inline std::uint32_t readLittle32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

/// The Ogg CRC-32 of a page (polynomial 0x04c11db7, no reflection), its own
/// CRC field taken as zero.
std::uint32_t oggPageCrc(const std::uint8_t* page, std::size_t size);

} // namespace kx::priv

// Formats whose samples are stored as they are or in simple runs: the data
// a header claims must all be in the file. The decoder allocates the whole
// picture first, then takes missing bytes as zeros or leaves them unwritten.
#include "ImageByteCursor.hpp"
#include "ImageChecksFormats.hpp"

#include <climits>

namespace kx
{
namespace priv
{
namespace
{

unsigned long long pixelCount(ClaimedPicture picture)
{
    return static_cast<unsigned long long>(picture.width) *
           static_cast<unsigned long long>(picture.height);
}

std::uint32_t little32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

unsigned little16(const std::uint8_t* bytes)
{
    return unsigned{bytes[0]} | unsigned{bytes[1]} << 8;
}

bool isBinaryPnm(ImageSpan file)
{
    return file.size >= 2 && file.data[0] == 'P' && (file.data[1] == '5' || file.data[1] == '6');
}

// Moves past a binary PNM header the way the decoder reads it: the magic,
// then width, height and maximum value, each after blanks and comments; the
// character after the maximum value is the last one of the header. Gives
// the first field (0 to 2) whose digits make a number beyond what an int
// holds, which the decoder would compute in one anyway, or -1.
int skipPnmHeader(ImageByteCursor& in)
{
    const auto isBlank = [](int c)
    { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    in.skip(2);
    int current = in.read8();
    int overflowing = -1;
    for (int field = 0; field < 3; ++field)
    {
        for (;;)
        {
            while (current != ImageByteCursor::end && isBlank(current))
                current = in.read8();
            if (current != '#')
                break;
            while (current != ImageByteCursor::end && current != '\n' && current != '\r')
                current = in.read8();
        }
        long long value = 0;
        while (current >= '0' && current <= '9')
        {
            value = value * 10 + (current - '0');
            overflowing = overflowing < 0 && value > INT_MAX ? field : overflowing;
            value = value > INT_MAX ? INT_MAX : value;
            current = in.read8();
        }
    }
    return overflowing;
}

// The fields of a TGA header the decoder uses to find and read the pixels.
struct TgaHeader
{
    explicit TgaHeader(const std::uint8_t* bytes)
        : idLength(bytes[0]), indexed(bytes[1] == 1), runLength(bytes[2] >= 8),
          paletteStart(little16(bytes + 3)), paletteLength(little16(bytes + 5)),
          paletteBits(bytes[7]), pixelBits(bytes[16])
    {
    }

    // Where the decoder starts reading pixels: after the identification
    // field and, for indexed pictures only, the palette.
    unsigned long long dataStart() const
    {
        const unsigned long long palette =
            indexed ? paletteStart + paletteLength * ((paletteBits + 7ull) / 8) : 0;
        return 18ull + idLength + palette;
    }

    std::size_t pixelBytes() const { return (pixelBits + 7u) / 8; }

    unsigned idLength;
    bool indexed;
    bool runLength;
    unsigned paletteStart;
    unsigned paletteLength;
    unsigned paletteBits;
    unsigned pixelBits;
};

// The decoder's packets run across rows and end with the picture: a header
// byte, then one pixel to repeat or up to 128 pixels.
bool tgaRunsComplete(ImageByteCursor& in, unsigned long long pixels, std::size_t pixelBytes)
{
    for (unsigned long long done = 0; done < pixels;)
    {
        const int packet = in.read8();
        if (packet == ImageByteCursor::end)
            return false;
        const unsigned long long left = pixels - done;
        const unsigned long long count = (packet & 127u) + 1u;
        const unsigned long long taken = count < left ? count : left;
        if (!in.skip((packet & 128) != 0 ? pixelBytes
                                         : static_cast<std::size_t>(taken) * pixelBytes))
            return false;
        done += taken;
    }
    return true;
}

} // namespace

// The decoder reads PNM samples without checking that they were all there.
const char* pnmRefusal(ImageSpan file, ClaimedPicture picture)
{
    if (!isBinaryPnm(file))
        return nullptr;
    ImageByteCursor in(file.data, file.size);
    skipPnmHeader(in);
    const unsigned long long samples =
        pixelCount(picture) * static_cast<unsigned>(picture.channels);
    return in.remaining() < samples ? "truncated PNM" : nullptr;
}

// Even reading the header, the decoder would overflow an int on a field of
// too many digits: refused with the reason it gives for a smaller number
// that large.
const char* pnmFieldRefusal(ImageSpan file)
{
    if (!isBinaryPnm(file))
        return nullptr;
    ImageByteCursor in(file.data, file.size);
    const int overflowing = skipPnmHeader(in);
    if (overflowing < 0)
        return nullptr;
    return overflowing == 2 ? "max value > 65535" : "too large";
}

// Rows padded to four bytes, bottom-up or top-down, from the offset the
// file header gives; the last row may lack its padding.
const char* bmpRefusal(ImageSpan file, ClaimedPicture picture)
{
    if (file.size < 30 || file.data[0] != 'B' || file.data[1] != 'M')
        return nullptr;
    const std::uint32_t offset = little32(file.data + 10);
    const std::uint32_t headerSize = little32(file.data + 14);
    const unsigned bits = little16(file.data + (headerSize == 12 ? 24 : 28));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return nullptr;
    // The decoder finds the palette's length from the pixel offset and
    // reads none when that leaves less than no room, but indexes it all
    // the same.
    const long long paletteBytes = static_cast<long long>(offset) - 14 - headerSize;
    if (bits < 16 && paletteBytes - (headerSize == 12 ? 12 : 0) < 0)
        return "invalid";
    const unsigned long long rowBits = static_cast<unsigned long long>(picture.width) * bits;
    const unsigned long long stride = (rowBits + 31) / 32 * 4;
    const unsigned long long start = offset > 14 + headerSize ? offset : 14ull + headerSize;
    const unsigned long long needed =
        start + stride * static_cast<unsigned long long>(picture.height - 1) + (rowBits + 7) / 8;
    return file.size < needed ? "truncated BMP" : nullptr;
}

// TGA has no magic; the decoder tries it last, on files whose header fields
// make sense for it (a header cut short reads as zeros).
const char* tgaRefusal(ImageSpan file, ClaimedPicture picture)
{
    if (file.size < 18)
        return "truncated TGA";
    const TgaHeader header(file.data);
    if (header.pixelBits != 8 && header.pixelBits != 15 && header.pixelBits != 16 &&
        header.pixelBits != 24 && header.pixelBits != 32)
        return nullptr;
    const unsigned long long start = header.dataStart();
    if (start > file.size)
        return "truncated TGA";
    ImageByteCursor in(file.data, file.size);
    in.skip(static_cast<std::size_t>(start));
    const unsigned long long pixels = pixelCount(picture);
    const bool complete = header.runLength ? tgaRunsComplete(in, pixels, header.pixelBytes())
                                           : in.remaining() / header.pixelBytes() >= pixels;
    return complete ? nullptr : "truncated TGA";
}

} // namespace priv
} // namespace kx

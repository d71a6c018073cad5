#include "ImageChecks.hpp"

#include "ImageByteCursor.hpp"
#include "ImageChecksFormats.hpp"
#include "ImageLimits.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace kx
{
namespace priv
{
namespace
{

bool startsWith(ImageSpan file, const char* magic)
{
    const std::size_t length = std::strlen(magic);
    return file.size >= length && std::memcmp(file.data, magic, length) == 0;
}

// The decoder takes fill bytes before the start of image marker.
bool isJpeg(ImageSpan file)
{
    std::size_t at = 1;
    while (at < file.size && file.data[at] == 0xFF)
        ++at;
    return file.size > 0 && file.data[0] == 0xFF && at < file.size && file.data[at] == 0xD8;
}

unsigned long long pixelCount(ClaimedPicture picture)
{
    return static_cast<unsigned long long>(picture.width) *
           static_cast<unsigned long long>(picture.height);
}

// A GIF's first frame is drawn on a canvas of the logical screen's size,
// which the decoder allocates three times over before reading the frame.
// Codes of at most 12 bits stand for at most 4096 pixels each; a screen
// far larger than that could fill is refused, small ones always pass.
const char* gifSizeRefusal(ImageSpan file, ClaimedPicture picture)
{
    return pixelCount(picture) > file.size * 4096ull + (1ull << 22) ? "too large" : nullptr;
}

// Skips a GIF extension block after its introducer as the decoder reads it:
// a graphic control block of another length than 4 is skipped by that
// length alone; every other block ends with its chain of sub-blocks.
void skipGifExtension(ImageByteCursor& in)
{
    if (in.read8() == 0xF9)
    {
        const int length = in.read8();
        if (length != 4)
        {
            in.skip(length < 0 ? 0 : static_cast<std::size_t>(length));
            return;
        }
        in.skip(4);
    }
    for (int length = in.read8(); length > 0; length = in.read8())
        in.skip(static_cast<std::size_t>(length));
}

// A GIF whose blocks reach the end marker before any image makes the decoder
// fail without a reason of its own.
const char* gifImageRefusal(ImageSpan file)
{
    ImageByteCursor in(file.data, file.size);
    in.skip(10); // signature and screen size
    const int flags = in.read8();
    in.skip(2);
    if (flags >= 0 && (flags & 0x80) != 0)
        in.skip(std::size_t{3} << ((flags & 7) + 1));
    int block = in.read8();
    for (; block == 0x21; block = in.read8())
        skipGifExtension(in);
    // An image, or what the decoder refuses with a reason of its own.
    return block == 0x3B ? "no image in GIF" : nullptr;
}

// Formats without a check of their own (PIC): runs of at most 65535 pixels.
const char* otherSizeRefusal(ImageSpan file, ClaimedPicture picture)
{
    return pixelCount(picture) > file.size * 65536ull + (1ull << 22) ? "too large" : nullptr;
}

// The checks for the format the decoder will take the file as: it tries
// the formats in this order and TGA, which has no magic, last.
const char* formatRefusal(ImageSpan file, ClaimedPicture picture, Bytes& replacement)
{
    if (isJpeg(file))
        return jpegSizeRefusal(file, picture);
    if (startsWith(file, "\x89PNG"))
        return pngSizeRefusal(file, picture);
    if (startsWith(file, "BM"))
        return bmpRefusal(file, picture);
    if (startsWith(file, "GIF8"))
    {
        const char* reason = gifImageRefusal(file);
        return reason != nullptr ? reason : gifSizeRefusal(file, picture);
    }
    if (startsWith(file, "8BPS"))
        return psdRefusal(file, picture, replacement);
    if (startsWith(file, "\x53\x80\xF6\x34"))
        return otherSizeRefusal(file, picture);
    if (startsWith(file, "P5") || startsWith(file, "P6"))
        return pnmRefusal(file, picture);
    if (startsWith(file, "#?"))
        return hdrRefusal(file, picture);
    return tgaRefusal(file, picture);
}

// Whether the decoder takes the samples of a PNM file as 16-bit.
bool isDeepPnm(ImageSpan file)
{
    return (startsWith(file, "P5") || startsWith(file, "P6")) &&
           stbi_is_16_bit_from_memory(file.data, static_cast<int>(file.size)) != 0;
}

// Both decoders write every row of their picture in full or fail: JPEG
// converts each row from its planes, PNG unfilters each row (each pass when
// interlaced) and every later step fills a whole new buffer. No other JPEG
// buffer can have the size of its request (planes and coefficients hold 15
// bytes past a multiple of 64, its state has an even size, a line buffer
// the width and 3), and every PNG buffer of the picture's size (inflated
// data of one-pixel-wide RGB) is read only where it was written.
std::size_t writtenWholeRequest(ImageSpan file, std::size_t pictureBytes)
{
    if (isJpeg(file))
        return pictureBytes + 1;
    if (startsWith(file, "\x89PNG"))
        return pictureBytes;
    return 0;
}

} // namespace

bool isWithinImageLimits(long long width, long long height)
{
    return width >= 0 && height >= 0 && width <= KELMO_IMAGE_MAX_DIMENSION &&
           height <= KELMO_IMAGE_MAX_DIMENSION &&
           static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) <=
               KELMO_IMAGE_MAX_PIXELS;
}

namespace
{

const char* refusal(ImageSpan file, ImageCheck& check)
{
    // The decoder takes a length in an int.
    if (file.size > static_cast<std::size_t>(INT_MAX))
        return "too large";
    // The decoder builds the tables it meets even in files it then rejects.
    if (const char* reason = jpegTableRefusal(file))
        return reason;
    if (const char* reason = pngChunkRefusal(file))
        return reason;
    if (const char* reason = pnmFieldRefusal(file))
        return reason;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(file.data, static_cast<int>(file.size), &width, &height, &channels) ==
        0)
        return nullptr;
    // A BMP stored top row first gives a negative height.
    const long long rows =
        startsWith(file, "BM") && height < 0 ? -static_cast<long long>(height) : height;
    // The decoder allows 2^24 pixels a side and allocates the whole picture
    // before reading any of it.
    if (!isWithinImageLimits(width, rows))
        return "too large";
    check.pictureBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4;
    check.writtenWholeRequest = writtenWholeRequest(file, check.pictureBytes);
    // 16-bit PNM samples are taken in host order instead of big-endian, and
    // converting them to four channels reads past the decoder's buffer.
    if (isDeepPnm(file))
        return "16-bit PNM not supported";
    return formatRefusal(file, {width, static_cast<int>(rows), channels}, check.replacement);
}

} // namespace

ImageCheck checkBeforeDecoding(const std::uint8_t* data, std::size_t size)
{
    ImageCheck check;
    check.refusal = refusal({data, size}, check);
    return check;
}

} // namespace priv
} // namespace kx

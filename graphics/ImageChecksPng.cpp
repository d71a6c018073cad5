#include "ImageByteCursor.hpp"
#include "ImageChecksFormats.hpp"

namespace kx
{
namespace priv
{
namespace
{

const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isPng(ImageSpan file)
{
    return file.size >= 8 && std::memcmp(file.data, pngSignature, 8) == 0;
}

// Walks the chunks of a PNG file and adds up the lengths of its image data.
// The decoder grows its buffer for image data to the length a chunk claims
// before reading any of it, so a forged length would reserve up to 2 GiB:
// image data chunks must hold as many bytes as they claim.
class PngChunkWalker
{
public:
    explicit PngChunkWalker(ImageSpan file) : in(file.data, file.size) { in.skip(8); }

    // False when an image data chunk is longer than the rest of the file.
    bool walk()
    {
        while (in.remaining() >= 8)
        {
            const long long length = in.readBig32();
            const bool imageData = in.startsWith("IDAT");
            if (in.startsWith("IEND"))
                return true;
            in.skip(4);
            // The decoder stops at longer chunks before allocating anything.
            if (length > 0x7FFFFFFF)
                return !imageData;
            const auto count = static_cast<std::size_t>(length);
            if (imageData && count > in.remaining())
                return false;
            if (imageData)
                imageDataBytes += count;
            if (!in.skip(count) || !in.skip(4)) // the checksum
                return true;
        }
        return true;
    }

    unsigned long long imageDataBytes = 0;

private:
    ImageByteCursor in;
};

// Bytes per row of the filtered picture: the filter byte and the samples.
unsigned long long filteredRowBytes(ImageSpan file, int width)
{
    // The header chunk follows the signature: length, type, width, height,
    // bit depth, colour type.
    if (file.size < 26)
        return 0;
    const int depth = file.data[24];
    static const int channelsOfType[7] = {1, 0, 3, 1, 2, 0, 4};
    const int type = file.data[25];
    const int channels = type <= 6 ? channelsOfType[type] : 0;
    const unsigned long long bits =
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(depth * channels);
    return 1 + (bits + 7) / 8;
}

} // namespace

const char* pngChunkRefusal(ImageSpan file)
{
    if (!isPng(file))
        return nullptr;
    return PngChunkWalker(file).walk() ? nullptr : "outofdata";
}

// Deflate codes a run of at most 258 bytes in no less than 2 bits, so the
// image data must be at least 1/1032 of the filtered picture (an interlaced
// picture has more filter bytes, never fewer).
const char* pngSizeRefusal(ImageSpan file, ClaimedPicture picture)
{
    if (!isPng(file))
        return nullptr;
    PngChunkWalker walker(file);
    walker.walk();
    const unsigned long long filtered =
        filteredRowBytes(file, picture.width) * static_cast<unsigned long long>(picture.height);
    return filtered / 1032 > walker.imageDataBytes ? "too large" : nullptr;
}

} // namespace priv
} // namespace kx

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The checks of each file format the loader makes before the decoder sees a
// file. Each returns why the file must not reach the decoder, or null. The
// size checks take the picture's size from the decoder's own reading of the
// header; they refuse a header that claims more than the file could hold, so
// that no forged header makes the decoder allocate a large picture.
namespace kx
{
namespace priv
{

using Bytes = std::vector<std::uint8_t>;

struct ImageSpan
{
    const std::uint8_t* data;
    std::size_t size;
};

struct ClaimedPicture
{
    int width;
    int height;
    int channels;
};

// Huffman tables: at most 256 symbols each, and every table a scan decodes
// with defined before it. Needs no size.
const char* jpegTableRefusal(ImageSpan file);
// Image data chunks must hold what they claim. Needs no size.
const char* pngChunkRefusal(ImageSpan file);
// Binary PNM header fields must fit in an int. Needs no size.
const char* pnmFieldRefusal(ImageSpan file);

const char* jpegSizeRefusal(ImageSpan file, ClaimedPicture picture);
const char* pngSizeRefusal(ImageSpan file, ClaimedPicture picture);
const char* hdrRefusal(ImageSpan file, ClaimedPicture picture);
const char* pnmRefusal(ImageSpan file, ClaimedPicture picture);
const char* bmpRefusal(ImageSpan file, ClaimedPicture picture);
const char* tgaRefusal(ImageSpan file, ClaimedPicture picture);
// Also fills replacement, when the decoder would convert a colour out of
// range, with a file it reads into the same pixels with that colour in range.
const char* psdRefusal(ImageSpan file, ClaimedPicture picture, Bytes& replacement);

} // namespace priv
} // namespace kx

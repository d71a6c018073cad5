#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx
{
namespace priv
{

// Whether a picture of this size is within the limits of ImageLimits.h.
bool isWithinImageLimits(long long width, long long height);

// What the checks found out about a file before decoding.
struct ImageCheck
{
    // Why the file must not reach the decoder, or null when it may. Files
    // the decoder cannot read at all pass: the decoder gives the reason then.
    const char* refusal = nullptr;
    // When the decoder would compute undefined values from the file, a
    // file it decodes soundly into the same picture instead.
    std::vector<std::uint8_t> replacement;
    // The bytes of the RGBA picture the header announces, 0 when unknown.
    std::size_t pictureBytes = 0;
    // The size of the decoder's request for the buffer it builds the
    // picture in, for a format whose decoder writes every byte of that
    // buffer before it reads any (JPEG asks one byte more, PNG the picture's
    // size), so that the buffer needs no fill; 0 for the other formats.
    std::size_t writtenWholeRequest = 0;
};

// Checks an image file held in memory before the decoder sees it.
ImageCheck checkBeforeDecoding(const std::uint8_t* data, std::size_t size);

} // namespace priv
} // namespace kx

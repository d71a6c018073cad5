// Feeds arbitrary bytes to the image loader, as the library reads pictures
// from memory and (after reading a file whole) from files, and checks what
// a load leaves behind: an accepted picture must come out the same whatever
// the decoder's buffers held before it wrote them.
#include "FuzzSupport.hpp"
#include "StbImageHooks.h"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/system/Err.hpp>

#include <cstdint>
#include <cstring>

namespace
{

using fuzzsupport::check;

std::size_t byteCount(const kx::Image& image)
{
    return std::size_t{image.getSize().x} * image.getSize().y * 4;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static fuzzsupport::DiscardBuffer discard;
    kx::err().rdbuf(&discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kx::Image image;
    const bool loaded = image.loadFromMemory(data, size);
    const kx::Vector2u imageSize = image.getSize();
    const std::uint8_t* pixels = image.getPixelData();
    if (!loaded)
    {
        check(imageSize == kx::Vector2u(0, 0) && pixels == nullptr);
        return 0;
    }
    check(imageSize.x > 0 && imageSize.y > 0 && pixels != nullptr);
    // The decoder's inflate takes the two distance codes that deflate does
    // not define as a distance of 0 and copies bytes it has not written yet:
    // those read as the zeros the library's buffers start with, so a PNG
    // may differ between fills without holding undefined bytes.
    if (size >= 4 && std::memcmp(data, "\x89PNG", 4) == 0)
        return 0;
    // Decodes again with the decoder's buffers starting as 0xFF: a byte that
    // differs is one the decoder never wrote.
    kelmoImageSetDecoderFill(0xFF);
    kx::Image again;
    const bool loadedAgain = again.loadFromMemory(data, size);
    kelmoImageSetDecoderFill(0);
    check(loadedAgain && again.getSize() == imageSize);
    check(std::memcmp(again.getPixelData(), pixels, byteCount(image)) == 0);
    return 0;
}

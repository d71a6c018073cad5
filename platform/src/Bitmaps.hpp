// The GDI bitmaps as the icon code reads and makes them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace standin::priv
{

// A bitmap's pixels with its rows from the top, whatever order it keeps them
// in: 1 bit a pixel (rows padded to 16 bits) or 4 bytes a pixel (blue, green,
// red, alpha).
struct BitmapPixels
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // 1 or 32
    std::vector<std::uint8_t> rows;
};

// The pixels of a bitmap of 1, 24 or 32 bits a pixel (24 read as opaque
// 32); false for an unknown handle or another depth.
bool readBitmap(HBITMAP bitmap, BitmapPixels& pixels);
// A device-dependent bitmap holding the pixels.
HBITMAP makeBitmap(const BitmapPixels& pixels);

} // namespace standin::priv

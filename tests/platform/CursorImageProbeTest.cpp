// Icons and cursors made from bitmaps, and what the system says of them
// afterwards, on the stand-in and under Wine alike.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace kxtest;

namespace
{
// A top-down 32-bit bitmap of `width` by `height` pixels, each pixel's bytes
// filled from `pixel(x, y)`.
HBITMAP colourBitmap(int width, int height, std::uint32_t (*pixel)(int, int))
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    // A negative height stores the rows from the top down, so that row y begins at `y * width` in
    // the loop below.
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    // The four masks lay each pixel out as 0xAARRGGBB, the form `gradient` returns.
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !bits)
        return nullptr;
    // The memory belongs to the bitmap and goes with it. At 32 bits a pixel the rows need no
    // padding, so the width alone is the stride.
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[y * width + x] = pixel(x, y);
    return bitmap;
}

// Half-transparent pixels whose red grows with x and blue with y, so that swapped axes or flipped
// rows show up. Pixel (3, 5) is 0x80300050. Coordinates up to 15 keep each product within its own
// byte.
std::uint32_t gradient(int x, int y)
{
    return 0x80000000u | static_cast<std::uint32_t>(x * 16) << 16 |
           static_cast<std::uint32_t>(y * 16);
}
} // namespace

TEST(CursorImageProbe, ACursorFromBitmapsKeepsItsHotspotAndSize)
{
    HBITMAP colour = colourBitmap(16, 8, gradient);
    ASSERT_NE(colour, nullptr);
    // Without initial bits the mask's contents are undefined, so the test looks only at its
    // format.
    HBITMAP mask = CreateBitmap(16, 8, 1, 1, nullptr);
    ASSERT_NE(mask, nullptr);
    BITMAP described{};
    ASSERT_EQ(GetObjectW(colour, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.bmWidth, 16);
    EXPECT_EQ(described.bmHeight, 8);
    EXPECT_EQ(described.bmBitsPixel, 32);
    EXPECT_EQ(described.bmPlanes, 1);
    ASSERT_EQ(GetObjectW(mask, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.bmBitsPixel, 1);
    // Sixteen pixels of one bit take 2 bytes, and rows of such a bitmap are aligned to 2 bytes.
    EXPECT_EQ(described.bmWidthBytes, 2);

    ICONINFO info{};
    info.fIcon = FALSE;
    // The two values differ from each other and from the centre (8, 4), so neither a swap nor a
    // default could pass for them.
    info.xHotspot = 3;
    info.yHotspot = 5;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HCURSOR cursor = CreateIconIndirect(&info);
    ASSERT_NE(cursor, nullptr);
    // The cursor has copies: the bitmaps may go.
    EXPECT_TRUE(DeleteObject(colour));
    EXPECT_TRUE(DeleteObject(mask));

    ICONINFO read{};
    // GetIconInfo makes new bitmaps for its caller, who has to delete them, as is done after the
    // pixels are compared.
    ASSERT_TRUE(GetIconInfo(cursor, &read));
    EXPECT_FALSE(read.fIcon);
    EXPECT_EQ(read.xHotspot, 3u);
    EXPECT_EQ(read.yHotspot, 5u);
    ASSERT_NE(read.hbmColor, nullptr);
    ASSERT_NE(read.hbmMask, nullptr);
    EXPECT_NE(read.hbmColor, colour);
    ASSERT_EQ(GetObjectW(read.hbmColor, sizeof described, &described),
              static_cast<int>(sizeof described));
    EXPECT_EQ(described.bmWidth, 16);
    EXPECT_EQ(described.bmHeight, 8);
    // Its pixels are the ones given, alpha and all, rows from the top.
    ASSERT_EQ(described.bmBitsPixel, 32);
    std::uint32_t pixels[16 * 8] = {};
    // The call returns the number of bytes copied, here 16 * 8 * 4 = 512.
    ASSERT_EQ(GetBitmapBits(read.hbmColor, sizeof pixels, pixels),
              static_cast<LONG>(sizeof pixels));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(pixels[y * 16 + x], gradient(x, y)) << x << ", " << y;
    EXPECT_TRUE(DeleteObject(read.hbmColor));
    EXPECT_TRUE(DeleteObject(read.hbmMask));

    const HCURSOR before = GetCursor();
    EXPECT_EQ(SetCursor(cursor), before);
    EXPECT_EQ(GetCursor(), cursor);
    // Another cursor is set first, because a cursor must not be destroyed while it is in use.
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
    EXPECT_TRUE(DestroyCursor(cursor));
}

TEST(CursorImageProbe, AnIconsHotspotIsItsCentre)
{
    HBITMAP colour = colourBitmap(32, 32, gradient);
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    // The hotspot of (0, 0) is ignored for an icon: what is read back is half of 32 each way, (16,
    // 16).
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    ICONINFO read{};
    ASSERT_TRUE(GetIconInfo(icon, &read));
    EXPECT_TRUE(read.fIcon);
    EXPECT_EQ(read.xHotspot, 16u);
    EXPECT_EQ(read.yHotspot, 16u);
    DeleteObject(read.hbmColor);
    DeleteObject(read.hbmMask);
    DeleteObject(colour);
    DeleteObject(mask);
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST(CursorImageProbe, RefusedAndOddRequests)
{
    ICONINFO read{};
    EXPECT_FALSE(GetIconInfo(nullptr, &read));
    EXPECT_FALSE(DeleteObject(nullptr));
    // A mask alone is a monochrome icon twice as high as it looks: the AND
    // half above the XOR half.
    HBITMAP mask = CreateBitmap(16, 32, 1, 1, nullptr);
    // With no colour bitmap the mask carries both halves, so a mask of 16 by 32 makes a cursor of
    // 16 by 16. GetIconInfo gives back the full height of 32 and a null colour bitmap.
    ICONINFO masked{FALSE, 0, 0, mask, nullptr};
    HCURSOR monochrome = CreateIconIndirect(&masked);
    ASSERT_NE(monochrome, nullptr);
    ASSERT_TRUE(GetIconInfo(monochrome, &read));
    EXPECT_EQ(read.hbmColor, nullptr);
    BITMAP described{};
    ASSERT_EQ(GetObjectW(read.hbmMask, sizeof described, &described),
              static_cast<int>(sizeof described));
    EXPECT_EQ(described.bmHeight, 32);
    DeleteObject(read.hbmMask);
    DestroyCursor(monochrome);
    DeleteObject(mask);

    // No size is made the 1 by 1 that CreateBitmap makes of it.
    const BYTE bits[4] = {};
    // Width and height are both zero, yet the call succeeds and the mask read back measures 1 by
    // 1.
    HICON empty = CreateIcon(nullptr, 0, 0, 1, 1, bits, bits);
    ASSERT_NE(empty, nullptr);
    ICONINFO emptyInfo{};
    ASSERT_TRUE(GetIconInfo(empty, &emptyInfo));
    BITMAP emptyMask{};
    ASSERT_EQ(GetObjectW(emptyInfo.hbmMask, sizeof emptyMask, &emptyMask),
              static_cast<int>(sizeof emptyMask));
    EXPECT_EQ(emptyMask.bmWidth, 1);
    EXPECT_EQ(emptyMask.bmHeight, 1);
    DeleteObject(emptyInfo.hbmMask);
    // A monochrome icon has no colour bitmap; DeleteObject then just returns FALSE, as checked for
    // null above.
    DeleteObject(emptyInfo.hbmColor);
    EXPECT_TRUE(DestroyIcon(empty));
}

// Cursors shown by the library's windows, seen through the Win32 API after
// the pointer moved over the client area. Runs over the stand-in and, in the
// MinGW build, under Wine.
#include "ErrCapture.hpp"
#include "OwnWindowSupport.hpp"

#include <kelmo/window/Cursor.hpp>
#include <kelmo/window/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

using namespace owntest;
using testsupport::ErrCapture;

namespace
{

HCURSOR systemCursor(WORD id)
{
    return LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
}

// Moves the pointer into the window's client area and keeps its messages
// flowing until the shown cursor is `expected` or ten seconds pass.
bool showsAfterMove(kx::Window& window, HCURSOR expected)
{
    const RECT client = clientOnScreen(window.getSystemHandle());
    SetCursorPos(client.left + 20, client.top + 20);
    sendMouse(MOUSEEVENTF_MOVE, 1, 1);
    const DWORD start = GetTickCount();
    while (GetCursor() != expected && GetTickCount() - start < 10000)
        pollFor(window, 10);
    return GetCursor() == expected;
}

struct SystemCase
{
    const char* name;
    kx::Cursor::Type type;
    WORD id;
};

const SystemCase systemCases[] = {
    {"arrow", kx::Cursor::Type::Arrow, 32512},
    {"text", kx::Cursor::Type::Text, 32513},
    {"hand", kx::Cursor::Type::Hand, 32649},
    {"wait", kx::Cursor::Type::Wait, 32514},
    {"crosshair", kx::Cursor::Type::Crosshair, 32515},
    {"size horizontal", kx::Cursor::Type::SizeHorizontal, 32644},
    {"size vertical", kx::Cursor::Type::SizeVertical, 32645},
    {"size top left to bottom right", kx::Cursor::Type::SizeTopLeftBottomRight, 32642},
    {"size bottom left to top right", kx::Cursor::Type::SizeBottomLeftTopRight, 32643},
    {"not allowed", kx::Cursor::Type::NotAllowed, 32648},
    {"help", kx::Cursor::Type::Help, 32651},
};

// 16 by 8 pixels, each different, half transparent.
std::vector<std::uint8_t> customPixels()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 16),
                                         static_cast<std::uint8_t>(y * 32), 200, 128});
    return pixels;
}

} // namespace

// A new window shows the arrow at once, before any message or move: the
// program's cursor before it (here none) is not kept.
TEST(Cursor, ANewWindowShowsTheArrowAtOnce)
{
    SetCursor(nullptr);
    kx::Window window(kx::VideoMode(200, 150, 32), "new");
    EXPECT_EQ(GetCursor(), systemCursor(32512));
}

TEST(Cursor, EachSystemCursorIsTheOneShownOverTheClientArea)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(200, 150, 32), "cursors");
    window.requestFocus();
    // Another cursor first, so that every case is a change.
    kx::Cursor hand, arrow;
    ASSERT_TRUE(hand.loadFromSystem(kx::Cursor::Type::Hand));
    ASSERT_TRUE(arrow.loadFromSystem(kx::Cursor::Type::Arrow));
    for (const SystemCase& entry : systemCases)
    {
        SCOPED_TRACE(entry.name);
        const bool isHand = entry.type == kx::Cursor::Type::Hand;
        window.setMouseCursor(isHand ? arrow : hand);
        ASSERT_TRUE(showsAfterMove(window, systemCursor(isHand ? 32512 : 32649)));
        kx::Cursor cursor;
        ASSERT_TRUE(cursor.loadFromSystem(entry.type));
        window.setMouseCursor(cursor);
        EXPECT_TRUE(showsAfterMove(window, systemCursor(entry.id)));
    }
    EXPECT_EQ(errors.text(), "");
}

TEST(Cursor, ACustomCursorKeepsItsPixelsAndHotspotAndGoesBackToTheArrowWhenDestroyed)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(200, 150, 32), "custom cursor");
    window.requestFocus();
    HCURSOR shown = nullptr;
    {
        kx::Cursor cursor;
        const std::vector<std::uint8_t> pixels = customPixels();
        ASSERT_TRUE(cursor.loadFromPixels(pixels.data(), kx::Vector2u(16, 8), kx::Vector2u(3, 5)));
        window.setMouseCursor(cursor);
        const RECT client = clientOnScreen(window.getSystemHandle());
        SetCursorPos(client.left + 30, client.top + 30);
        sendMouse(MOUSEEVENTF_MOVE, 1, 1);
        const DWORD start = GetTickCount();
        while ((GetCursor() == nullptr || GetCursor() == systemCursor(32512)) &&
               GetTickCount() - start < 10000)
            pollFor(window, 10);
        shown = GetCursor();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown, systemCursor(32512));

        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(shown, &info));
        EXPECT_EQ(info.fIcon, FALSE);
        EXPECT_EQ(info.xHotspot, 3u);
        EXPECT_EQ(info.yHotspot, 5u);
        ASSERT_NE(info.hbmColor, nullptr);
        BITMAP colour{};
        ASSERT_EQ(GetObjectW(info.hbmColor, sizeof colour, &colour),
                  static_cast<int>(sizeof colour));
        EXPECT_EQ(colour.bmWidth, 16);
        EXPECT_EQ(colour.bmHeight, 8);
        ASSERT_EQ(colour.bmBitsPixel, 32);
        // Each pixel given in R, G, B, A order, kept as 0xAARRGGBB.
        std::uint32_t shownPixels[16 * 8] = {};
        ASSERT_EQ(GetBitmapBits(info.hbmColor, sizeof shownPixels, shownPixels),
                  static_cast<LONG>(sizeof shownPixels));
        for (std::size_t i = 0; i < 16 * 8; ++i)
        {
            const std::uint8_t* rgba = &pixels[4 * i];
            const std::uint32_t expected = std::uint32_t(rgba[3]) << 24 |
                                           std::uint32_t(rgba[0]) << 16 |
                                           std::uint32_t(rgba[1]) << 8 | rgba[2];
            ASSERT_EQ(shownPixels[i], expected) << "pixel " << i;
        }
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    // The cursor went while shown: the arrow is back at once and stays.
    EXPECT_EQ(GetCursor(), systemCursor(32512));
    EXPECT_TRUE(showsAfterMove(window, systemCursor(32512)));
    EXPECT_EQ(errors.text(), "");
}

struct RefusedCase
{
    const char* name;
    bool withPixels;
    kx::Vector2u size;
    kx::Vector2u hotspot;
};

const RefusedCase refusedCases[] = {
    {"no pixels", false, {4, 4}, {0, 0}},       {"no width", true, {0, 4}, {0, 0}},
    {"no height", true, {4, 0}, {0, 0}},        {"hotspot right of it", true, {4, 4}, {4, 0}},
    {"hotspot below it", true, {4, 4}, {0, 4}}, {"too wide", true, {1025, 1}, {0, 0}},
    {"too tall", true, {1, 1025}, {0, 0}},
};

TEST(Cursor, BadPixelsAreRefusedWithOneLineAndShowTheArrow)
{
    kx::Window window(kx::VideoMode(200, 150, 32), "refused cursor");
    window.requestFocus();
    const std::vector<std::uint8_t> pixels(1025 * 4 * 4, 255);
    for (const RefusedCase& entry : refusedCases)
    {
        SCOPED_TRACE(entry.name);
        // A cursor that had a picture before: the failed load leaves it none.
        kx::Cursor cursor;
        ASSERT_TRUE(cursor.loadFromSystem(kx::Cursor::Type::Hand));
        ErrCapture errors;
        EXPECT_FALSE(cursor.loadFromPixels(entry.withPixels ? pixels.data() : nullptr, entry.size,
                                           entry.hotspot));
        EXPECT_EQ(errors.text(), "Failed to create a cursor from pixels\n");
        window.setMouseCursor(cursor);
        EXPECT_TRUE(showsAfterMove(window, systemCursor(32512)));
    }
}

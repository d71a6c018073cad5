// The clipboard's text through the library and through Win32 beside it: what
// the library sets is CF_UNICODETEXT for other windows, and what they set the
// library reads. Runs over the stand-in and, in the MinGW build, under Wine.
#include "ErrCapture.hpp"
#include "OwnWindowSupport.hpp"

#include <kelmo/window/Clipboard.hpp>
#include <kelmo/window/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using testsupport::ErrCapture;

namespace
{
using Units = std::vector<WCHAR>;

// The text as a Win32 program writes it in wide units: UTF-16 on Windows,
// one unit per code point where WCHAR is wider (the stand-in's).
Units unitsOf(const kx::String& text)
{
    Units units;
    if (sizeof(WCHAR) == 2)
        for (char16_t unit : text.toUtf16())
            units.push_back(static_cast<WCHAR>(unit));
    else
        for (char32_t point : text.data())
            units.push_back(static_cast<WCHAR>(point));
    return units;
}

// The clipboard's CF_UNICODETEXT as another window reads it, up to its null.
Units readThroughWin32(HWND reader)
{
    Units units;
    if (!OpenClipboard(reader))
        return {0xDEAD};
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    const auto* text = memory ? static_cast<const WCHAR*>(GlobalLock(memory)) : nullptr;
    if (text)
    {
        const SIZE_T count = GlobalSize(memory) / sizeof(WCHAR);
        for (SIZE_T i = 0; i < count && text[i] != 0; ++i)
            units.push_back(text[i]);
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return units;
}

// Another window puts `units` on the clipboard; `terminated` false leaves the
// null out, so that only the block's size ends the text.
bool writeThroughWin32(HWND writer, const Units& units, bool terminated = true)
{
    if (!OpenClipboard(writer))
        return false;
    EmptyClipboard();
    const SIZE_T count = units.size() + (terminated ? 1 : 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count * sizeof(WCHAR));
    if (memory && !units.empty())
    {
        std::memcpy(GlobalLock(memory), units.data(), units.size() * sizeof(WCHAR));
        GlobalUnlock(memory);
    }
    const bool set = memory && SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return set;
}

bool emptyThroughWin32(HWND window)
{
    if (!OpenClipboard(window))
        return false;
    const bool emptied = EmptyClipboard();
    CloseClipboard();
    return emptied;
}

const kx::String texts[] = {
    kx::String::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                         "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\xAE"),
    kx::String::fromUtf8("plain ASCII"), kx::String::fromUtf8("two\r\nlines\tand a tab"),
    kx::String::fromUtf8("\xF0\x9D\x84\x9E"), // one character beyond the basic plane alone
};

// Two library windows, as a program with a main and a tool window has.
struct TwoWindows : ::testing::Test
{
    kx::Window first{kx::VideoMode(160, 120, 32), "first"};
    kx::Window second{kx::VideoMode(160, 120, 32), "second"};
};
} // namespace

TEST_F(TwoWindows, TextSetWithOneWindowFocusedIsReadWithTheOtherAndByWin32)
{
    ErrCapture errors;
    for (const kx::String& text : texts)
    {
        SCOPED_TRACE(text.toUtf8());
        first.requestFocus();
        owntest::pollFor(first, 1);
        kx::Clipboard::setString(text);
        second.requestFocus();
        owntest::pollFor(second, 1);
        EXPECT_EQ(kx::Clipboard::getString(), text);
        EXPECT_EQ(readThroughWin32(second.getSystemHandle()), unitsOf(text));
    }
    EXPECT_EQ(errors.text(), "");
}

TEST_F(TwoWindows, TextAnotherWindowSetIsRead)
{
    ErrCapture errors;
    const HWND writer = first.getSystemHandle();
    for (const kx::String& text : texts)
    {
        SCOPED_TRACE(text.toUtf8());
        ASSERT_TRUE(writeThroughWin32(writer, unitsOf(text)));
        EXPECT_EQ(kx::Clipboard::getString(), text);
    }
    // UTF-16 pairs and a lone surrogate, whichever the unit's width.
    ASSERT_TRUE(writeThroughWin32(writer, {0x41, 0xD83C, 0xDFAE, 0xDC00, 0x42}));
    EXPECT_EQ(kx::Clipboard::getString(), kx::String::fromUtf8("A\xF0\x9F\x8E\xAE\xEF\xBF\xBD"
                                                               "B"));
    // Without a null the system puts one in the block's last unit.
    ASSERT_TRUE(writeThroughWin32(writer, {0x78, 0x79}, false));
    EXPECT_EQ(kx::Clipboard::getString(), kx::String::fromUtf8("x"));
    EXPECT_EQ(errors.text(), "");
}

TEST_F(TwoWindows, AnEmptyClipboardOrOneWithoutTextReadsAsEmpty)
{
    ErrCapture errors;
    kx::Clipboard::setString(texts[0]);
    ASSERT_TRUE(emptyThroughWin32(first.getSystemHandle()));
    EXPECT_EQ(kx::Clipboard::getString(), kx::String());
    // An empty text is set as one: no units, but text all the same.
    kx::Clipboard::setString(kx::String());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(kx::Clipboard::getString(), kx::String());
    EXPECT_EQ(errors.text(), "");
}

TEST_F(TwoWindows, SettingReplacesTheTextAndTheLibraryKeepsNoOwnerWindow)
{
    ErrCapture errors;
    kx::Clipboard::setString(texts[0]);
    kx::Clipboard::setString(texts[1]);
    EXPECT_EQ(kx::Clipboard::getString(), texts[1]);
    EXPECT_EQ(readThroughWin32(second.getSystemHandle()), unitsOf(texts[1]));
    // The hidden window that opened the clipboard went with the call; the
    // text stays.
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(errors.text(), "");
}

// Another thread (as another program would) keeps the clipboard open.
TEST_F(TwoWindows, AClipboardHeldOpenIsWaitedForThenReported)
{
    ErrCapture errors;
    kx::Clipboard::setString(texts[1]);
    std::atomic<bool> opened{false};
    std::atomic<bool> release{false};
    std::thread holder(
        [&]
        {
            opened = OpenClipboard(nullptr) != FALSE;
            while (!release)
                Sleep(1);
            if (opened)
                CloseClipboard();
        });
    while (!opened)
        Sleep(1);
    kx::Clipboard::setString(texts[0]);
    EXPECT_EQ(errors.text(), "Failed to open the clipboard: another program keeps it open\n");
    release = true;
    holder.join();
    EXPECT_EQ(kx::Clipboard::getString(), texts[1]);

    // Let go well within the second the library waits: it gets through.
    errors.clear();
    opened = false;
    std::thread briefHolder(
        [&]
        {
            opened = OpenClipboard(nullptr) != FALSE;
            Sleep(100);
            CloseClipboard();
        });
    while (!opened)
        Sleep(1);
    kx::Clipboard::setString(texts[0]);
    briefHolder.join();
    EXPECT_EQ(kx::Clipboard::getString(), texts[0]);
    EXPECT_EQ(errors.text(), "");
}

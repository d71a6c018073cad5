// The clipboard and the global memory it carries, on the stand-in and under
// Wine alike.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace kxtest;

namespace
{
// "Grüße ✓" and a character beyond the basic plane, as UTF-16 units.
const std::vector<WCHAR> sample = {0x47, 0x72, 0xFC, 0xDF, 0x65, 0x20, 0x2713, 0xD834, 0xDD1E, 0};

// Copies the units as they are into a new moveable block and adds no null, so a caller may make
// unterminated text on purpose. The ten units of `sample`, its null among them, make a block of 20
// bytes. The caller owns the block until SetClipboardData accepts it.
HGLOBAL globalText(const std::vector<WCHAR>& text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() * sizeof(WCHAR));
    if (!memory)
        return nullptr;
    void* bytes = GlobalLock(memory);
    std::memcpy(bytes, text.data(), text.size() * sizeof(WCHAR));
    // Balances the lock above, so the block is handed on with a lock count of zero.
    GlobalUnlock(memory);
    return memory;
}

// Reads the text back up to and including its first null, so the result can be compared directly
// with `sample`, which holds its null too. A handle that cannot be locked gives an empty vector.
std::vector<WCHAR> textOf(HANDLE memory)
{
    std::vector<WCHAR> text;
    const auto* units = static_cast<const WCHAR*>(GlobalLock(memory));
    if (!units)
        return text;
    // GlobalSize may report more than was asked for, so the count is only an upper bound; the null
    // ends the text, and the bound stops a block that has none.
    const SIZE_T count = GlobalSize(memory) / sizeof(WCHAR);
    for (SIZE_T i = 0; i < count; ++i)
    {
        text.push_back(units[i]);
        if (units[i] == 0)
            break;
    }
    GlobalUnlock(memory);
    return text;
}

// Shared by both windows of the fixture, since a window procedure is a free function with no
// access to the test object.
int destroyClipboardCount = 0;
LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROYCLIPBOARD)
        ++destroyClipboardCount;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Gives each test two hidden windows of one class to act as rival openers and owners. The
// clipboard itself outlives a test, so a test that sets data empties it first.
class ClipboardProbe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ownerProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KelmoClipboardOwner";
        RegisterClassW(&windowClass);
        for (HWND& window : windows)
            window =
                CreateWindowExW(0, L"KelmoClipboardOwner", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Reset once the windows exist, so that a test counts just the messages it causes itself.
        destroyClipboardCount = 0;
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body early, perhaps with the clipboard still open, which
        // would block the next test. When it is already closed the call fails harmlessly.
        CloseClipboard();
        for (HWND window : windows)
            DestroyWindow(window);
        // A class can only be unregistered once its windows are gone, hence after the loop.
        UnregisterClassW(L"KelmoClipboardOwner", GetModuleHandleW(nullptr));
    }
    HWND windows[2] = {};
};
} // namespace

TEST(GlobalMemoryProbe, MoveableMemoryIsLockedAndUnlockedByCount)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 10);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GlobalSize(memory), 10u);
    auto* first = static_cast<unsigned char*>(GlobalLock(memory));
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(first[i], 0) << i;
    // The second lock gives the same address and raises the count to two, which the unlocks below
    // take down again.
    EXPECT_EQ(GlobalLock(memory), first);
    EXPECT_TRUE(GlobalUnlock(memory));
    // The count goes 2, 1, 0. The unlock that reaches zero returns FALSE just as a failure does,
    // and only the last error tells them apart. A non-zero value set beforehand shows that the
    // call itself stored NO_ERROR; one unlock more gives ERROR_NOT_LOCKED.
    SetLastError(0xDEAD);
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(memory), nullptr);

    // Fixed memory is its own pointer.
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(GlobalLock(fixed), static_cast<void*>(fixed));
    EXPECT_EQ(GlobalSize(fixed), 4u);
    EXPECT_EQ(GlobalFree(fixed), nullptr);
}

// A moveable block of no bytes is discarded; handles freed or null are
// refused with ERROR_INVALID_HANDLE.
TEST(GlobalMemoryProbe, DiscardedBlocksAndBadHandles)
{
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, nullptr);
    SetLastError(0);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalFree(empty), nullptr);

    // A locked block may be freed; freed, its handle is no more.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(GlobalLock(memory), nullptr);
    EXPECT_EQ(GlobalFree(memory), nullptr);
    SetLastError(0);
    // GlobalFree returns null on success and the handle it was given on failure.
    EXPECT_EQ(GlobalFree(memory), memory);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // Fixed memory is never locked: unlocking it succeeds.
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4);
    EXPECT_TRUE(GlobalUnlock(fixed));
    GlobalFree(fixed);
}

TEST_F(ClipboardProbe, TextTravelsBetweenWindowsWithItsUnitsIntact)
{
    ASSERT_TRUE(OpenClipboard(windows[0]));
    // Emptying makes the window that opened the clipboard its owner, so it has to come between
    // opening and setting data.
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL memory = globalText(sample);
    // Success returns the same handle and passes the block to the system, so the test must not
    // free it afterwards.
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, memory), memory);
    EXPECT_EQ(GetClipboardOwner(), windows[0]);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // Only CF_UNICODETEXT was set; the system offers CF_TEXT by conversion.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

    ASSERT_TRUE(OpenClipboard(windows[1]));
    HANDLE read = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(read, nullptr);
    // The handle still belongs to the clipboard. It is copied out here, before EmptyClipboard
    // frees the data, and is never freed by the reader.
    EXPECT_EQ(textOf(read), sample);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    // Emptied by another window, the owner is told.
    ASSERT_TRUE(EmptyClipboard());
    // The message is sent, not posted, so the count has changed by the time EmptyClipboard returns
    // and no messages need pumping.
    EXPECT_EQ(destroyClipboardCount, 1);
    EXPECT_EQ(GetClipboardOwner(), windows[1]);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(CloseClipboard());
}

TEST_F(ClipboardProbe, CallsThatNeedTheClipboardOpen)
{
    HGLOBAL memory = globalText(sample);
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    SetLastError(0);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    SetLastError(0);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    SetLastError(0);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    // The refused SetClipboardData left the block with the test, which therefore frees it.
    GlobalFree(memory);
}

TEST_F(ClipboardProbe, OneOpenerAtATime)
{
    ASSERT_TRUE(OpenClipboard(windows[0]));
    SetLastError(0);
    // Results and errors are stored before anything is checked, as the checks could themselves
    // change the last error.
    const BOOL again = OpenClipboard(windows[0]);
    const DWORD againError = GetLastError();
    SetLastError(0);
    const BOOL otherWindow = OpenClipboard(windows[1]);
    const DWORD otherWindowError = GetLastError();
    // The same window may open it again; no other window may.
    EXPECT_TRUE(again);
    EXPECT_EQ(againError, static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(otherWindow);
    EXPECT_EQ(otherWindowError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Starts as true so that the check after the join can pass only if the thread stored a
    // refusal.
    bool otherThreadOpened = true;
    DWORD otherThreadError = 0;
    std::thread other(
        [&]
        {
            otherThreadOpened = OpenClipboard(nullptr) != FALSE;
            // The last error is kept per thread, so it must be read here and not after the join.
            otherThreadError = GetLastError();
            if (otherThreadOpened)
                CloseClipboard();
        });
    other.join();
    EXPECT_FALSE(otherThreadOpened);
    EXPECT_EQ(otherThreadError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetOpenClipboardWindow(), windows[0]);
    // Opens are not counted: one close undoes both successful opens by the first window, and the
    // second thread can then get in.
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    std::thread later(
        [&]
        {
            otherThreadOpened = OpenClipboard(nullptr) != FALSE;
            if (otherThreadOpened)
                CloseClipboard();
        });
    later.join();
    EXPECT_TRUE(otherThreadOpened);
}

// A text block without its null gets one in place of its last unit as it is
// set, so that a reader stops inside the block.
TEST_F(ClipboardProbe, TextWithoutItsNullEndsInsideItsBlock)
{
    ASSERT_TRUE(OpenClipboard(windows[0]));
    ASSERT_TRUE(EmptyClipboard());
    // Three units and no null, so the last, 0x7A, is the one that must give way.
    HGLOBAL wide = globalText({0x78, 0x79, 0x7A});
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, wide), wide);
    const auto* units = static_cast<const WCHAR*>(GlobalLock(wide));
    // The block is changed in place and keeps its length: 0x78, 0x79, 0x7A becomes 0x78, 0x79, 0.
    EXPECT_EQ(std::vector<WCHAR>(units, units + 3), (std::vector<WCHAR>{0x78, 0x79, 0}));
    GlobalUnlock(wide);

    HGLOBAL narrow = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(narrow), "abc", 3);
    GlobalUnlock(narrow);
    ASSERT_EQ(SetClipboardData(CF_TEXT, narrow), narrow);
    const auto* bytes = static_cast<const char*>(GlobalLock(narrow));
    // Both strings are built with an explicit length, since one built from a plain pointer would
    // stop at the null being checked.
    EXPECT_EQ(std::string(bytes, 3), std::string("ab\0", 3));
    GlobalUnlock(narrow);
    ASSERT_TRUE(CloseClipboard());

    // Another window reads the same block.
    ASSERT_TRUE(OpenClipboard(windows[1]));
    HANDLE read = GetClipboardData(CF_UNICODETEXT);
    EXPECT_EQ(read, wide);
    EXPECT_EQ(GlobalSize(read), 3 * sizeof(WCHAR));
    ASSERT_TRUE(CloseClipboard());
}

// The library opens the clipboard with a message-only window made for the
// call: it owns what it sets until it is destroyed, and the text stays.
TEST_F(ClipboardProbe, TextOutlivesTheMessageWindowThatSetIt)
{
    HWND message = CreateWindowExW(0, L"KelmoClipboardOwner", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(OpenClipboard(message));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL memory = globalText(sample);
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, memory), memory);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), message);
    // Destroyed after the clipboard is closed, and before TearDown unregisters the class it shares
    // with the fixture's windows.
    ASSERT_TRUE(DestroyWindow(message));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(windows[0]));
    EXPECT_EQ(textOf(GetClipboardData(CF_UNICODETEXT)), sample);
    ASSERT_TRUE(CloseClipboard());
}

// Opened without a window, the clipboard has no owner once emptied, and the
// documentation has SetClipboardData fail then, as on the stand-in; Wine 8
// takes the data, which the probe accepts too.
TEST_F(ClipboardProbe, OpenedWithoutAWindowTheClipboardHasNoOwner)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    HGLOBAL memory = globalText(sample);
    HANDLE set = SetClipboardData(CF_UNICODETEXT, memory);
    // Ownership follows the result: refused, the block is still the test's to free; accepted, it
    // belongs to the clipboard and freeing it would destroy the data there.
    if (set == nullptr)
        GlobalFree(memory);
    else
        EXPECT_EQ(set, memory);
    ASSERT_TRUE(CloseClipboard());
}

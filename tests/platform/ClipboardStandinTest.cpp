// Where the stand-in keeps the clipboard's documented behaviour and Wine 8
// does not (platform/DIFFERENCES.md).
#include <gtest/gtest.h>

#include <windows.h>

TEST(ClipboardStandin, DataSetWithoutAnOwnerIsRefused)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * sizeof(WCHAR));
    SetLastError(0);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    GlobalFree(memory);
    EXPECT_TRUE(CloseClipboard());
}

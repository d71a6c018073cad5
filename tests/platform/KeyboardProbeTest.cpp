// The keyboard layout's tables on the stand-in and under Wine alike (a US
// layout): scan codes and virtual keys both ways, extended codes in the
// 0xE0 form of the _EX mappings, and the keys' names.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace
{

bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// No departure of Wine's in a case.
constexpr UINT same = 0xFFFFFFFF;

// The documentation has the _EX mappings take and give the 0xE0 prefix of
// extended codes; Wine 8 ignores it on the way in and leaves it out on the
// way out, and maps no keypad digit to its code: `wine` is what it gives
// where it departs, asserted under Wine.
TEST(KeyboardProbe, ScanCodesAndVirtualKeysBothWays)
{
    struct Case
    {
        UINT code;
        UINT mapType;
        UINT expected;
        UINT wine = same;
    };
    const Case cases[] = {
        {0x1E, MAPVK_VSC_TO_VK_EX, 'A'},
        {0x10, MAPVK_VSC_TO_VK_EX, 'Q'},
        {0x2A, MAPVK_VSC_TO_VK_EX, VK_LSHIFT},
        {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
        {0x1D, MAPVK_VSC_TO_VK_EX, VK_LCONTROL},
        {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL, VK_LCONTROL},
        {0x38, MAPVK_VSC_TO_VK_EX, VK_LMENU},
        {0xE038, MAPVK_VSC_TO_VK_EX, VK_RMENU, VK_LMENU},
        {0xE047, MAPVK_VSC_TO_VK_EX, VK_HOME},
        {0xE04B, MAPVK_VSC_TO_VK_EX, VK_LEFT},
        {0xE052, MAPVK_VSC_TO_VK_EX, VK_INSERT},
        {0xE053, MAPVK_VSC_TO_VK_EX, VK_DELETE},
        {0xE035, MAPVK_VSC_TO_VK_EX, VK_DIVIDE, VK_OEM_2},
        {0x1C, MAPVK_VSC_TO_VK_EX, VK_RETURN},
        {0x4A, MAPVK_VSC_TO_VK_EX, VK_SUBTRACT},
        {0x1D, MAPVK_VSC_TO_VK, VK_CONTROL},
        {'A', MAPVK_VK_TO_VSC_EX, 0x1E},
        {VK_RCONTROL, MAPVK_VK_TO_VSC_EX, 0xE01D},
        {VK_RMENU, MAPVK_VK_TO_VSC_EX, 0xE038},
        {VK_LSHIFT, MAPVK_VK_TO_VSC_EX, 0x2A},
        {VK_RSHIFT, MAPVK_VK_TO_VSC_EX, 0x36},
        {VK_HOME, MAPVK_VK_TO_VSC_EX, 0xE047, 0x47},
        {VK_DELETE, MAPVK_VK_TO_VSC_EX, 0xE053, 0x53},
        {VK_DIVIDE, MAPVK_VK_TO_VSC_EX, 0xE035, 0x35},
        {VK_NUMPAD7, MAPVK_VK_TO_VSC_EX, 0x47, 0},
        {VK_RETURN, MAPVK_VK_TO_VSC_EX, 0x1C},
        {VK_OEM_1, MAPVK_VK_TO_VSC_EX, 0x27},
        {VK_HOME, MAPVK_VK_TO_VSC, 0x47},
    };
    const bool wine = underWine();
    for (const Case& c : cases)
        EXPECT_EQ(wine && c.wine != same ? c.wine : c.expected, MapVirtualKeyW(c.code, c.mapType))
            << "code 0x" << std::hex << c.code << " map type " << c.mapType;
}

std::wstring keyName(LONG lParam, int size = 64)
{
    wchar_t buffer[64];
    for (wchar_t& c : buffer)
        c = L'#';
    const int length = GetKeyNameTextW(lParam, buffer, size);
    return length >= 0 && length < 64 ? std::wstring(buffer, static_cast<std::size_t>(length))
                                      : L"(length out of range)";
}

LONG nameParam(UINT scanCode, bool extended)
{
    return static_cast<LONG>((scanCode << 16) | (extended ? 1u << 24 : 0u));
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The names are the layout's; Windows's US layout has words of its own,
// Wine names most keys by their X key symbol (`wine`, asserted under Wine).
TEST(KeyboardProbe, KeyNamesOfTheUsLayout)
{
    struct Case
    {
        UINT scanCode;
        bool extended;
        const char* name;
        const char* wine;
    };
    const Case cases[] = {
        {0x1E, false, "A", "A"},
        {0x10, false, "Q", "Q"},
        {0x02, false, "1", "1"},
        {0x27, false, ";", ";"},
        {0x35, false, "/", "/"},
        {0x01, false, "Esc", "Escape"},
        {0x1C, false, "Enter", "Return"},
        {0x39, false, "Space", "space"},
        {0x0E, false, "Backspace", "BackSpace"},
        {0x0F, false, "Tab", "Tab"},
        {0x3F, false, "F5", "F5"},
        {0x58, false, "F12", "F12"},
        {0x2A, false, "Shift", "Shift"},
        {0x36, false, "Right Shift", "Shift"},
        {0x1D, false, "Ctrl", "Control"},
        {0x1D, true, "Right Ctrl", "Control"},
        {0x38, false, "Alt", "Alt"},
        {0x38, true, "Right Alt", "Alt"},
        {0x52, true, "Insert", "Insert"},
        {0x53, true, "Delete", "Delete"},
        {0x47, true, "Home", "Home"},
        {0x51, true, "Page Down", "Next"},
        {0x4B, true, "Left", "Left"},
        {0x48, true, "Up", "Up"},
        {0x1C, true, "Num Enter", "KP_Enter"},
        {0x35, true, "Num /", "KP_Divide"},
        {0x37, false, "Num *", "KP_Multiply"},
        {0x4A, false, "Num -", "KP_Subtract"},
        {0x4E, false, "Num +", "KP_Add"},
        {0x47, false, "Num 7", "KP_Home"},
        {0x52, false, "Num 0", "KP_Insert"},
        {0x45, false, "Pause", "Pause"},
    };
    for (const Case& c : cases)
    {
        const std::string seen = narrow(keyName(nameParam(c.scanCode, c.extended)));
        EXPECT_TRUE(seen == c.name || seen == c.wine) << "scan code 0x" << std::hex << c.scanCode
                                                      << " extended " << c.extended << ": " << seen;
    }
}

// The buffer's size counts the terminating zero. Bit 25 names Shift and Ctrl
// of either side alike; Wine 8 names the right Ctrl "Control_R" with it (and
// "Control" without), and the right Shift not at all.
TEST(KeyboardProbe, KeyNamesCutToTheBufferAndWithoutSides)
{
    const bool wine = underWine();
    EXPECT_EQ(wine ? "spa" : "Spa", narrow(keyName(nameParam(0x39, false), 4)));
    EXPECT_EQ(wine ? "" : "Shift", narrow(keyName(nameParam(0x36, false) | (1 << 25))));
    EXPECT_EQ(wine ? "Control_R" : "Ctrl", narrow(keyName(nameParam(0x1D, true) | (1 << 25))));
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(0, GetKeyNameTextW(nameParam(0x39, false), buffer, 0));
    EXPECT_EQ(L'#', buffer[0]);
}

} // namespace

// The DPI calls the library makes, as Windows documents them and Wine shows
// them: the awareness a process chooses once, the DPI a window reads by the
// awareness it was made with, the device context's logical inch. The newer
// calls are looked up by name, as the library does. Runs at the DPI that
// KELMO_PROBE_DPI names (96 without it), which the stand-in gets through
// KELMO_STANDIN_DPI and Wine through its LogPixels setting.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

namespace
{
using SetContextFunction = BOOL(WINAPI*)(HANDLE);
using GetDpiFunction = UINT(WINAPI*)(HWND);
using SetAwarenessFunction = HRESULT(WINAPI*)(int);

HANDLE awarenessContext(LONG_PTR value)
{
    return reinterpret_cast<HANDLE>(value);
}

template <typename Function> Function lookUp(const wchar_t* module, const char* name)
{
    const HMODULE handle = LoadLibraryW(module);
    const FARPROC address = handle ? GetProcAddress(handle, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

UINT expectedDpi()
{
    const char* text = std::getenv("KELMO_PROBE_DPI");
    return text ? static_cast<UINT>(std::strtoul(text, nullptr, 10)) : 96;
}

HWND makeWindow()
{
    return CreateWindowExW(0, L"STATIC", L"dpi", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

int logicalInch(HWND window, int index)
{
    const HDC dc = GetDC(window);
    const int value = GetDeviceCaps(dc, index);
    ReleaseDC(window, dc);
    return value;
}

// Wine 8 departs from the documentation twice (platform/DIFFERENCES.md): a
// process without a manifest starts DPI aware, not unaware, and per-monitor
// v2 is an unknown value, as before Windows 10 1703.
#ifdef _WIN32
constexpr bool underWine = true;
#else
constexpr bool underWine = false;
#endif

// One test: the process's awareness is chosen once, so the steps build on
// each other.
TEST(DpiProbe, TheAwarenessIsChosenOnceAndDecidesWhatAWindowReads)
{
    const auto setContext =
        lookUp<SetContextFunction>(L"user32.dll", "SetProcessDpiAwarenessContext");
    const auto getDpi = lookUp<GetDpiFunction>(L"user32.dll", "GetDpiForWindow");
    const auto setAwareness = lookUp<SetAwarenessFunction>(L"shcore.dll", "SetProcessDpiAwareness");
    ASSERT_NE(setContext, nullptr);
    ASSERT_NE(getDpi, nullptr);
    ASSERT_NE(setAwareness, nullptr);
    const UINT dpi = expectedDpi();
    // What a window made before any choice reads.
    const UINT unawareDpi = underWine ? dpi : 96;

    HWND unaware = makeWindow();
    ASSERT_NE(unaware, nullptr);
    {
        SCOPED_TRACE("no awareness chosen yet");
        EXPECT_EQ(getDpi(unaware), unawareDpi);
        EXPECT_EQ(logicalInch(unaware, LOGPIXELSX), static_cast<int>(unawareDpi));
        EXPECT_EQ(logicalInch(unaware, LOGPIXELSY), static_cast<int>(unawareDpi));
    }
    {
        SCOPED_TRACE("refusals");
        SetLastError(0);
        EXPECT_EQ(setContext(awarenessContext(-7)), FALSE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        SetLastError(0);
        EXPECT_EQ(setContext(nullptr), FALSE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(setAwareness(3), E_INVALIDARG);
        SetLastError(0);
        EXPECT_EQ(getDpi(nullptr), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
    {
        SCOPED_TRACE("per-monitor v2, then every other choice refused");
        SetLastError(0);
        const BOOL chosen = setContext(awarenessContext(-4));
        if (underWine)
        {
            EXPECT_EQ(chosen, FALSE);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
        else
        {
            EXPECT_NE(chosen, FALSE);
        }
        for (const LONG_PTR context : {-3, -2, -1})
        {
            SetLastError(0);
            EXPECT_EQ(setContext(awarenessContext(context)), FALSE) << context;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << context;
        }
        EXPECT_EQ(setAwareness(1), E_ACCESSDENIED);
        EXPECT_NE(SetProcessDPIAware(), FALSE);
    }
    HWND aware = makeWindow();
    ASSERT_NE(aware, nullptr);
    {
        SCOPED_TRACE("aware");
        EXPECT_EQ(getDpi(aware), dpi);
        EXPECT_EQ(getDpi(unaware), unawareDpi); // a window keeps the awareness it was made with
        EXPECT_EQ(logicalInch(aware, LOGPIXELSX), static_cast<int>(dpi));
        EXPECT_EQ(logicalInch(nullptr, LOGPIXELSY), static_cast<int>(dpi));
    }
    DestroyWindow(aware);
    DestroyWindow(unaware);
    EXPECT_EQ(getDpi(aware), 0u);
}

} // namespace

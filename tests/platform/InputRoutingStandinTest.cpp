// Input given at screen level through the stand-in's control, routed as
// Windows routes it: to the window under the cursor (passing transparent
// ones), to the capture window, keys to the focus window, with the message
// parameters Windows gives them.
#include "TestWindows.hpp"

#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace kxtest;

namespace
{
class InputRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        standin::resetInput();
        log().clear();
        windows = createDemoWindows();
        pumpMessages();
        log().clear();
    }

    void TearDown() override
    {
        if (IsWindow(windows.main))
            DestroyWindow(windows.main);
        pumpMessages();
        standin::resetInput();
    }

    std::vector<SeenMessage> seenOf(const std::string& window, UINT message) const
    {
        std::vector<SeenMessage> result;
        for (const SeenMessage& entry : log().seen())
            if (entry.window == window && entry.message == message)
                result.push_back(entry);
        return result;
    }

    RecordingClass windowClass;
    DemoWindows windows;
};

TEST_F(InputRouting, ClickOverAViewReachesTheMainWindowBeneathIt)
{
    recordSubclass(windows.view1, "view1");
    standin::clickAt(203 + 100, 222 + 50);
    pumpMessages();
    const std::vector<UINT> hitTestsOnly{WM_NCHITTEST, WM_NCHITTEST, WM_NCHITTEST};
    EXPECT_EQ(hitTestsOnly, log().messagesOf("view1")) << describe(log().seen());
    const auto downs = seenOf("main", WM_LBUTTONDOWN);
    ASSERT_EQ(1u, downs.size());
    EXPECT_EQ(MAKELPARAM(100, 50), downs[0].lParam) << "main's client coordinates";
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), downs[0].wParam);
}

TEST_F(InputRouting, StaticWithNotifyTakesTheClickItself)
{
    HWND notifying = CreateWindowExA(0, "STATIC", "n", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 20, 440,
                                     50, 30, windows.main, reinterpret_cast<HMENU>(7),
                                     GetModuleHandleW(nullptr), nullptr);
    log().clear();
    standin::clickAt(203 + 30, 222 + 450);
    pumpMessages();
    EXPECT_FALSE(log().contains("main", WM_LBUTTONDOWN));
    const auto commands = seenOf("main", WM_COMMAND);
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(MAKEWPARAM(7, STN_CLICKED), commands[0].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(notifying), commands[0].lParam);
}

TEST_F(InputRouting, ButtonHoldsTheCaptureWhilePressedAndClicksOnlyWhenReleasedInside)
{
    standin::moveMouse(803, 682);
    standin::pressMouseButton(standin::MouseButton::Left);
    pumpMessages();
    EXPECT_EQ(windows.button, GetCapture());
    EXPECT_EQ(BST_PUSHED, SendMessageW(windows.button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    standin::moveMouse(100, 100);
    pumpMessages();
    EXPECT_EQ(0, SendMessageW(windows.button, BM_GETSTATE, 0, 0) & BST_PUSHED)
        << "pushed only while the cursor is over it";
    standin::releaseMouseButton(standin::MouseButton::Left);
    pumpMessages();
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_FALSE(log().contains("main", WM_COMMAND));
}

TEST_F(InputRouting, CaptureWindowGetsMovesOutsideInItsClientCoordinates)
{
    recordSubclass(windows.view1, "view1");
    SetCapture(windows.view1);
    standin::moveMouse(203 + 5, 222 + 5);
    pumpMessages();
    const auto moves = seenOf("view1", WM_MOUSEMOVE);
    ASSERT_EQ(1u, moves.size());
    EXPECT_EQ(-15, GET_X_LPARAM(moves[0].lParam));
    EXPECT_EQ(-15, GET_Y_LPARAM(moves[0].lParam));
    EXPECT_FALSE(log().contains("view1", WM_SETCURSOR)) << "no WM_SETCURSOR while captured";
    ReleaseCapture();
}

TEST_F(InputRouting, DestroyedWindowLosesFocusAndCapture)
{
    SetFocus(windows.button);
    SetCapture(windows.button);
    DestroyWindow(windows.main);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(nullptr, GetFocus());
    EXPECT_EQ(nullptr, GetForegroundWindow());
}

TEST_F(InputRouting, MouseLeaveFollowsTrackingAndOnlyTheNamedKindIsCancelled)
{
    standin::moveMouse(203 + 5, 222 + 470);
    pumpMessages();
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, windows.main, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    TRACKMOUSEEVENT cancelAlone{sizeof(TRACKMOUSEEVENT), TME_CANCEL, windows.main, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&cancelAlone));
    EXPECT_EQ(windows.main, standin::trackedWindow()) << "TME_CANCEL alone cancels nothing";
    standin::moveMouse(50, 50);
    pumpMessages();
    EXPECT_EQ(1u, seenOf("main", WM_MOUSELEAVE).size());
    EXPECT_EQ(nullptr, standin::trackedWindow());

    standin::moveMouse(203 + 5, 222 + 470);
    pumpMessages();
    ASSERT_TRUE(TrackMouseEvent(&track));
    TRACKMOUSEEVENT cancelLeave{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, windows.main,
                                HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&cancelLeave));
    standin::moveMouse(50, 50);
    pumpMessages();
    EXPECT_EQ(1u, seenOf("main", WM_MOUSELEAVE).size());
}

struct KeyCase
{
    const char* name;
    unsigned virtualKey;
    bool extended;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class KeyParameters : public InputRouting, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyParameters, KeyDownCarriesScanCodeAndExtendedBit)
{
    const KeyCase& c = GetParam();
    standin::pressKey(c.virtualKey, 0, c.extended);
    standin::releaseKey(c.virtualKey, 0, c.extended);
    pumpMessages();
    ASSERT_FALSE(log().seen().empty());
    const SeenMessage& first = log().seen().front();
    EXPECT_EQ(c.message, first.message) << messageName(first.message);
    EXPECT_EQ(c.wParam, first.wParam);
    EXPECT_EQ(c.lParam, first.lParam);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyParameters,
    ::testing::Values(
        KeyCase{"LeftControl", VK_LCONTROL, false, WM_KEYDOWN, VK_CONTROL, 0x001D0001},
        KeyCase{"RightControl", VK_RCONTROL, false, WM_KEYDOWN, VK_CONTROL, 0x011D0001},
        KeyCase{"RightShift", VK_RSHIFT, false, WM_KEYDOWN, VK_SHIFT, 0x00360001},
        KeyCase{"LeftArrow", VK_LEFT, false, WM_KEYDOWN, VK_LEFT, 0x014B0001},
        KeyCase{"Alt", VK_LMENU, false, WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        KeyCase{"F10", VK_F10, false, WM_SYSKEYDOWN, VK_F10, 0x00440001}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A generic modifier given as input is one side of it: the left one, or the
// right one by its scan code or extended bit. The generic state is down while
// either side is.
struct GenericKeyCase
{
    const char* name;
    unsigned virtualKey;
    unsigned scanCode;
    bool extended;
    int side; // the left or right virtual key that is down
    int otherSide;
};

TEST_F(InputRouting, GenericModifiersPressOneSide)
{
    const GenericKeyCase cases[] = {
        {"Shift", VK_SHIFT, 0, false, VK_LSHIFT, VK_RSHIFT},
        {"Shift by the right scan code", VK_SHIFT, 0x36, false, VK_RSHIFT, VK_LSHIFT},
        {"Control", VK_CONTROL, 0, false, VK_LCONTROL, VK_RCONTROL},
        {"extended Control", VK_CONTROL, 0, true, VK_RCONTROL, VK_LCONTROL},
        {"Alt", VK_MENU, 0, false, VK_LMENU, VK_RMENU},
        {"extended Alt", VK_MENU, 0, true, VK_RMENU, VK_LMENU},
    };
    for (const GenericKeyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        standin::pressKey(c.virtualKey, c.scanCode, c.extended);
        EXPECT_NE(0, GetAsyncKeyState(static_cast<int>(c.virtualKey)) & 0x8000);
        EXPECT_NE(0, GetAsyncKeyState(c.side) & 0x8000);
        EXPECT_EQ(0, GetAsyncKeyState(c.otherSide) & 0x8000);
        standin::releaseKey(c.virtualKey, c.scanCode, c.extended);
        EXPECT_EQ(0, GetAsyncKeyState(static_cast<int>(c.virtualKey)) & 0x8000);
        EXPECT_EQ(0, GetAsyncKeyState(c.side) & 0x8000);
        pumpMessages();
    }
}

TEST_F(InputRouting, HeldKeyRepeatsWithThePreviousStateBit)
{
    standin::pressKey('Q');
    standin::pressKey('Q');
    standin::releaseKey('Q');
    pumpMessages();
    const auto downs = seenOf("main", WM_KEYDOWN);
    ASSERT_EQ(2u, downs.size());
    EXPECT_EQ(0, downs[0].lParam & (1 << 30));
    EXPECT_NE(0, downs[1].lParam & (1 << 30));
    EXPECT_EQ(2u, seenOf("main", WM_CHAR).size());
    EXPECT_EQ(static_cast<WPARAM>('q'), seenOf("main", WM_CHAR)[0].wParam);
}

TEST_F(InputRouting, AltWithAKeyIsASystemKeyWithItsCharacter)
{
    standin::pressKey(VK_LMENU);
    standin::pressKey('X');
    EXPECT_NE(0, GetAsyncKeyState(VK_MENU) & 0x8000) << "the key state changes at once";
    standin::releaseKey('X');
    standin::releaseKey(VK_LMENU);
    pumpMessages();
    const auto downs = seenOf("main", WM_SYSKEYDOWN);
    ASSERT_EQ(2u, downs.size());
    EXPECT_EQ(static_cast<WPARAM>('X'), downs[1].wParam);
    EXPECT_NE(0, downs[1].lParam & (1 << 29)) << "context bit: Alt is down";
    const auto chars = seenOf("main", WM_SYSCHAR);
    ASSERT_EQ(1u, chars.size());
    EXPECT_EQ(static_cast<WPARAM>('x'), chars[0].wParam);
    EXPECT_EQ(0, GetAsyncKeyState(VK_MENU));
}

TEST_F(InputRouting, WithoutAFocusWindowKeysGoToTheActiveWindowAsSystemKeys)
{
    SetFocus(nullptr);
    standin::pressKey('K');
    pumpMessages();
    EXPECT_TRUE(log().contains("main", WM_SYSKEYDOWN));
    EXPECT_FALSE(log().contains("main", WM_KEYDOWN));
}

TEST_F(InputRouting, TypedUnitsBecomeCharactersIncludingSurrogatePairs)
{
    standin::typeUnit(0xD83D);
    standin::typeUnit(0xDE00);
    pumpMessages();
    const auto chars = seenOf("main", WM_CHAR);
    ASSERT_EQ(2u, chars.size());
    EXPECT_EQ(0xD83Du, chars[0].wParam);
    EXPECT_EQ(0xDE00u, chars[1].wParam);
}

TEST_F(InputRouting, WheelOverATransparentViewGoesToTheWindowBeneath)
{
    standin::moveMouse(400, 400);
    standin::turnWheel(-120);
    pumpMessages();
    const auto wheels = seenOf("main", WM_MOUSEWHEEL);
    ASSERT_EQ(1u, wheels.size());
    EXPECT_EQ(-120, GET_WHEEL_DELTA_WPARAM(wheels[0].wParam));
    EXPECT_EQ(MAKELPARAM(400, 400), wheels[0].lParam);
}

TEST_F(InputRouting, CloseBoxClickEndsInCloseAndTheDefaultDestroysTheWindow)
{
    standin::closeTopLevelWindowsAfter(0);
    pumpMessages();
    EXPECT_TRUE(log().contains("main", WM_NCLBUTTONDOWN));
    const auto commands = seenOf("main", WM_SYSCOMMAND);
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(static_cast<WPARAM>(SC_CLOSE), commands[0].wParam & 0xFFF0);
    EXPECT_TRUE(log().contains("main", WM_CLOSE));
    EXPECT_FALSE(IsWindow(windows.main));
}

// The user switching to another application and back: deactivation, the
// application's deactivation and the focus going, then the same coming back;
// a switch to the window that has the foreground already changes nothing.
TEST_F(InputRouting, SwitchingToAnotherApplicationAndBackActivatesOnlyOnChange)
{
    log().keepOnly({WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    standin::switchApplication(windows.main);
    pumpMessages();
    EXPECT_TRUE(log().seen().empty()) << describe(log().seen());

    standin::switchApplication(nullptr);
    pumpMessages();
    EXPECT_TRUE(matchesSequence(
        log().seen(), {msgW("main", WM_NCACTIVATE, FALSE), msgW("main", WM_ACTIVATE, WA_INACTIVE),
                       msgW("main", WM_ACTIVATEAPP, FALSE), msg("main", WM_KILLFOCUS)}));
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_EQ(nullptr, GetForegroundWindow());
    EXPECT_EQ(nullptr, GetFocus());

    log().clear();
    standin::switchApplication(windows.main);
    pumpMessages();
    EXPECT_TRUE(matchesSequence(
        log().seen(), {msgW("main", WM_ACTIVATEAPP, TRUE), msgW("main", WM_NCACTIVATE, TRUE),
                       msgW("main", WM_ACTIVATE, WA_ACTIVE), msg("main", WM_SETFOCUS)}));
    EXPECT_EQ(windows.main, GetForegroundWindow());
    EXPECT_EQ(windows.main, GetFocus());
}

TEST(WindowSystemStandin, DeviceContextsAndIconsAreCountedAndReleased)
{
    RecordingClass windowClass;
    HWND window = CreateWindowExA(0, RecordingClass::name(), "dc", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    const int before = standin::liveDeviceContexts();
    HDC dc = GetDC(window);
    EXPECT_EQ(window, WindowFromDC(dc));
    EXPECT_EQ(before + 1, standin::liveDeviceContexts());
    EXPECT_EQ(1, ReleaseDC(window, dc));
    EXPECT_EQ(before, standin::liveDeviceContexts());
    HDC kept = GetDC(window);
    DestroyWindow(window);
    EXPECT_EQ(nullptr, WindowFromDC(kept)) << "a window's DCs go with it";
    EXPECT_EQ(before, standin::liveDeviceContexts());

    const BYTE pixels[4 * 4] = {};
    HICON icon = CreateIcon(GetModuleHandleW(nullptr), 2, 2, 1, 32, nullptr, pixels);
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(1, standin::liveIcons());
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(0, standin::liveIcons());
}

TEST(WindowSystemStandin, DpiEntryPointsAreFoundByNameAndRecordTheAwareness)
{
    standin::resetDpiAwareness();
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    ASSERT_NE(nullptr, shcore);
    using SetAwareness = HRESULT(WINAPI*)(int);
    auto setAwareness = reinterpret_cast<SetAwareness>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
    ASSERT_NE(nullptr, setAwareness);
    EXPECT_EQ(E_INVALIDARG, setAwareness(7));
    EXPECT_EQ(S_OK, setAwareness(1));
    EXPECT_EQ(E_ACCESSDENIED, setAwareness(1)) << "set once per process";
    EXPECT_EQ(1, standin::processDpiAwareness());
    FreeLibrary(shcore);
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    EXPECT_NE(nullptr, GetProcAddress(user32, "SetProcessDPIAware"));
    FreeLibrary(user32);
    standin::resetDpiAwareness();
}

namespace
{
struct DpiMessage
{
    HWND window;
    WPARAM wParam;
    RECT suggested;
};
std::vector<DpiMessage> dpiMessages;

LRESULT CALLBACK dpiRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DPICHANGED)
        dpiMessages.push_back({window, wParam, *reinterpret_cast<const RECT*>(lParam)});
    return DefWindowProcW(window, message, wParam, lParam);
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}
} // namespace

// The display's DPI changing reaches the per-monitor aware top-level windows
// alone, when their thread looks for messages, with the outer rectangle
// scaled from its corner; the windows made unaware keep reading 96.
TEST(WindowSystemStandin, DisplayDpiChangesAreSentToPerMonitorAwareTopLevelWindows)
{
    standin::resetDpiAwareness();
    WNDCLASSW description{};
    description.lpfnWndProc = dpiRecorder;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = L"KelmoDpiRecorder";
    ASSERT_NE(0, RegisterClassW(&description));
    const auto make = [](HWND parent, DWORD style)
    {
        return CreateWindowExW(0, L"KelmoDpiRecorder", L"dpi", style, 100, 100, 300, 200, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    };
    HWND unaware = make(nullptr, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(FALSE, SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    HWND aware = make(nullptr, WS_OVERLAPPEDWINDOW);
    HWND child = make(aware, WS_CHILD);
    const UINT start = standin::systemDpi();
    dpiMessages.clear();

    standin::setDisplayDpi(start * 3 / 2);
    EXPECT_TRUE(dpiMessages.empty()) << "sent when the thread looks for messages";
    pumpMessages();
    ASSERT_EQ(dpiMessages.size(), 1u);
    EXPECT_EQ(dpiMessages[0].window, aware);
    EXPECT_EQ(dpiMessages[0].wParam, MAKEWPARAM(start * 3 / 2, start * 3 / 2));
    EXPECT_EQ(dpiMessages[0].suggested.left, 100);
    EXPECT_EQ(dpiMessages[0].suggested.top, 100);
    EXPECT_EQ(dpiMessages[0].suggested.right - dpiMessages[0].suggested.left, 450);
    EXPECT_EQ(dpiMessages[0].suggested.bottom - dpiMessages[0].suggested.top, 300);
    EXPECT_EQ(GetDpiForWindow(aware), start * 3 / 2);
    EXPECT_EQ(GetDpiForWindow(child), start * 3 / 2);
    EXPECT_EQ(GetDpiForWindow(unaware), 96u);
    RECT outer{};
    GetWindowRect(aware, &outer);
    EXPECT_EQ(outer.right - outer.left, 300) << "the default procedure does not resize";

    standin::setDisplayDpi(start * 3 / 2);
    pumpMessages();
    EXPECT_EQ(dpiMessages.size(), 1u) << "no change, no message";
    standin::setDisplayDpi(start);
    pumpMessages();
    ASSERT_EQ(dpiMessages.size(), 2u);
    EXPECT_EQ(dpiMessages[1].wParam, MAKEWPARAM(start, start));
    // Scaled from the window as it is: it kept its 300 pixels.
    EXPECT_EQ(dpiMessages[1].suggested.right - dpiMessages[1].suggested.left, 200);

    DestroyWindow(aware);
    DestroyWindow(unaware);
    UnregisterClassW(L"KelmoDpiRecorder", GetModuleHandleW(nullptr));
    standin::resetDpiAwareness();
}

TEST(WindowSystemStandin, AnotherThreadsWindowAnswersSentMessagesAndOwnsTheForeground)
{
    RecordingClass windowClass;
    HWND mine =
        CreateWindowExA(0, RecordingClass::name(), "mine", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND theirs = nullptr;
    bool done = false;
    std::thread other(
        [&]
        {
            theirs = CreateWindowExA(0, RecordingClass::name(), "theirs",
                                     WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
            MSG message;
            while (!done)
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&message);
            DestroyWindow(theirs);
        });
    while (!theirs)
        std::this_thread::yield();
    EXPECT_NE(GetWindowThreadProcessId(mine, nullptr), GetWindowThreadProcessId(theirs, nullptr));
    EXPECT_EQ(theirs, GetForegroundWindow());
    EXPECT_TRUE(SendMessageW(theirs, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed")));
    FLASHWINFO flash{sizeof(FLASHWINFO), mine, FLASHW_TRAY, 3, 0};
    FlashWindowEx(&flash);
    EXPECT_EQ(3u, standin::lastFlash(mine).count);
    EXPECT_EQ(static_cast<DWORD>(FLASHW_TRAY), standin::lastFlash(mine).flags);
    done = true;
    other.join();
    DestroyWindow(mine);
}
} // namespace

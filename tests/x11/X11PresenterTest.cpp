// The X11 presenter with windows of the test's own, on a private X display
// (with_private_x.sh): the X window shows exactly what the stand-in's capture
// shows and follows the window's title, position, size and life; keys and
// pointer input given with xdotool reach the window procedure as the Win32
// messages of the stand-in's own input; the window manager's close request
// and its resize reach it as the close box and a drag of the frame.
#include "XDisplay.hpp"

#include <windows.h>

#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Switched on before the stand-in first looks at the setting.
const bool presenterOn = setenv("KELMO_STANDIN_X11", "1", 1) == 0;

// One message as the window procedure got it. No window handle is kept, so the messages of two
// windows of the test class can't be told apart in the list.
struct Seen
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Filled by the window procedure on the thread that pumps and read by the tests on that same
// thread, so it has no lock. Tests clear it before a step so that the first match is one that step
// caused.
std::vector<Seen> seen;

// Records each message before handling it, so messages that the default handling sends in turn
// come after their cause in the list.
LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen.push_back(Seen{message, wParam, lParam});
    // The default handling of WM_CLOSE would destroy the window.
    if (message == WM_CLOSE)
        return 0; // the test decides when the window goes
    if (message == WM_PAINT)
    {
        // BeginPaint validates the update region; without it WM_PAINT would keep coming and the
        // inner loop of pumpFor would not run dry. The picture is the same at each repaint: a
        // plain ground with a box of 70 × 40 at (20, 30), as FillRect leaves out the right and
        // bottom edges.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_HIGHLIGHT));
        RECT box{20, 30, 90, 70};
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Handles messages until the time is up, even when the queue is empty, so that what another thread
// or the X server causes in the meantime is handled too.
void pumpFor(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
    {
        MSG msg;
        // Empties the queue before the clock is read again, so a long run of messages can stretch
        // the wait beyond `time`.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // Makes the WM_CHAR messages out of the key messages; the key tests depend on it.
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Pumps the thread's messages until `done` holds, for at most five seconds.
bool pumpUntil(const std::function<bool()>& done)
{
    // 500 rounds of 10 ms make the five seconds; the time spent in `done` itself comes on top. The
    // condition is tested before the first pump, so one that already holds returns without
    // handling a message.
    for (int i = 0; i < 500; ++i)
    {
        if (done())
            return true;
        pumpFor(std::chrono::milliseconds(10));
    }
    // The last round pumped after its test, so the condition gets one more look.
    return done();
}

// Gives a pointer into `seen`, or null when the message did not come. Another recorded message or
// a clear can leave the pointer dangling, so don't pump between getting and using it.
const Seen* firstSeen(UINT message)
{
    for (const Seen& entry : seen)
        if (entry.message == message)
            return &entry;
    return nullptr;
}

long count(UINT message)
{
    return std::count_if(seen.begin(), seen.end(),
                         [message](const Seen& entry) { return entry.message == message; });
}

// Stops at the first WM_KEYUP and keeps the latest WM_KEYDOWN before it. With downs A, B and then
// ups B, A it gives B, the key pressed inside the other one. Null when no key went down before the
// first release.
const Seen* lastDownBeforeRelease()
{
    const Seen* down = nullptr;
    for (const Seen& entry : seen)
    {
        if (entry.message == WM_KEYUP)
            break;
        if (entry.message == WM_KEYDOWN)
            down = &entry;
    }
    return down;
}

// Gives each test a fresh visible window and the X window that shows it, found on the X display by
// a title that holds the test's name. The message list starts empty once the window has settled.
class X11Presenter : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(presenterOn);
        ASSERT_TRUE(x.open()) << "no X display: run under with_private_x.sh";
        // SetUp runs for each test, but a class name can be registered only once in a process, so
        // the static keeps the first result.
        static const ATOM atom = []
        {
            WNDCLASSEXW type{};
            type.cbSize = sizeof(type);
            type.lpfnWndProc = recordingProcedure;
            type.hInstance = GetModuleHandleW(nullptr);
            type.lpszClassName = L"PresenterTestWindow";
            return RegisterClassExW(&type);
        }();
        ASSERT_NE(atom, 0);
        // The name serves three uses: the window's caption, the key for finding its X window, and
        // the file name of the capture. Widening it character by character works because the names
        // are plain ASCII.
        title = std::string("presenter ") +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        // Tests rely on this place and size: the frame covers x 100 to 500 and y 80 to 380 on the
        // screen.
        window = CreateWindowExW(0, L"PresenterTestWindow",
                                 std::wstring(title.begin(), title.end()).c_str(),
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 400, 300, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        // The search stores its result in `shown` on each try; 0 means the X window is not there
        // yet.
        ASSERT_TRUE(pumpUntil([&] { return (shown = x.find(title)) != 0; }));
        // Lets the messages of creation and activation arrive before the list is cleared, so that
        // they don't count as a test's own.
        pumpFor(std::chrono::milliseconds(50));
        seen.clear();
    }

    void TearDown() override
    {
        // Some tests destroy the window themselves, and a failed SetUp may not have made one.
        if (IsWindow(window))
            DestroyWindow(window);
        // Input state belongs to the process, not to the window, so a key or button left over from
        // one test could reach the next.
        standin::resetInput();
        pumpFor(std::chrono::milliseconds(20));
    }

    // Distance from the frame's corner to the client area's corner. The X window shows the whole
    // frame, so a client point needs this added before it goes to `xdotool --window`.
    POINT clientOffset() const
    {
        RECT frame;
        GetWindowRect(window, &frame);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        return POINT{origin.x - frame.left, origin.y - frame.top};
    }

    // Goes through a PNG file in the current directory, named after the test. The picture is empty
    // when the capture fails.
    kxtest::XPicture standinCapture()
    {
        const std::string file = title + ".png";
        if (!standin::captureWindow(window, file))
            return {};
        return kxtest::pngPicture(file);
    }

    kxtest::XDisplay x;
    std::string title;
    HWND window = nullptr;
    // The X window's id, 0 until it is found.
    kxtest::XWindowId shown = 0;
};

TEST_F(X11Presenter, XWindowShowsTheCaptureAtTheWindowsPlaceAndSize)
{
    const kxtest::XPlace place = x.place(shown);
    EXPECT_EQ(place.x, 100);
    EXPECT_EQ(place.y, 80);
    EXPECT_EQ(place.width, 400);
    EXPECT_EQ(place.height, 300);
    const kxtest::XPicture capture = standinCapture();
    // Also fails for an empty capture, before it is compared with anything.
    ASSERT_EQ(capture.width, 400);
    // The X picture is fetched anew on each try, because the presenter draws in its own time.
    EXPECT_TRUE(pumpUntil([&] { return kxtest::differingPixels(x.picture(shown), capture) == 0; }))
        << kxtest::differingPixels(x.picture(shown), capture) << " pixels differ";
}

TEST_F(X11Presenter, UncoveredXWindowIsRepaintedFromTheStandinsCopy)
{
    const kxtest::XPicture capture = standinCapture();
    // Makes sure the first picture has arrived, so that the match after the cover goes can't be a
    // late first drawing.
    ASSERT_TRUE(pumpUntil([&] { return kxtest::differingPixels(x.picture(shown), capture) == 0; }));
    // The X server keeps nothing of a covered window: what shows after the
    // cover goes is what the presenter puts there again.
    const kxtest::XWindowId cover = x.cover(x.place(shown), 0xFF00FF);
    x.destroy(cover);
    EXPECT_TRUE(pumpUntil([&] { return kxtest::differingPixels(x.picture(shown), capture) == 0; }))
        << kxtest::differingPixels(x.picture(shown), capture) << " pixels differ";
}

// A repaint of one window sends that window alone: another window keeps what
// another client drew over it.
TEST_F(X11Presenter, OnlyTheChangedWindowIsSent)
{
    // Spans x 600 to 900, clear of the first window's right edge at 500, so neither hides the
    // other.
    HWND other = CreateWindowExW(0, L"PresenterTestWindow", L"presenter other",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 80, 300, 200, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    kxtest::XWindowId otherShown = 0;
    ASSERT_TRUE(pumpUntil([&] { return (otherShown = x.find("presenter other")) != 0; }));
    pumpFor(std::chrono::milliseconds(100)); // activation has changed both captions
    // Drawn over a connection of the test's own, behind the presenter's back: sending this window
    // again would wipe the colour out.
    x.paint(otherShown, 0xFF00FF);
    const kxtest::XPicture painted = x.picture(otherShown);

    InvalidateRect(window, nullptr, TRUE);
    // Sends WM_PAINT at once, so the capture below is of the repainted window.
    UpdateWindow(window);
    const kxtest::XPicture capture = standinCapture();
    EXPECT_TRUE(pumpUntil([&] { return kxtest::differingPixels(x.picture(shown), capture) == 0; }));
    // Gives an unwanted send of the other window time to show itself before the check.
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(kxtest::differingPixels(x.picture(otherShown), painted), 0);
    // TearDown destroys only the fixture's own window.
    DestroyWindow(other);
}

TEST_F(X11Presenter, XWindowFollowsTitlePositionSizeAndVisibility)
{
    SetWindowTextW(window, L"presenter renamed");
    // The id must stay the same: the X window is renamed, not replaced.
    EXPECT_TRUE(pumpUntil([&] { return x.find("presenter renamed") == shown; }));

    SetWindowPos(window, nullptr, 300, 250, 320, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(pumpUntil(
        [&]
        {
            const kxtest::XPlace place = x.place(shown);
            return place.x == 300 && place.y == 250 && place.width == 320 && place.height == 200;
        }));
    // Taken after the resize, so the comparison is between pictures of 320 × 200.
    const kxtest::XPicture capture = standinCapture();
    EXPECT_TRUE(pumpUntil([&] { return kxtest::differingPixels(x.picture(shown), capture) == 0; }));
    // Moving and sizing the X window was the presenter's doing: the window
    // procedure saw no modal loop.
    EXPECT_EQ(firstSeen(WM_ENTERSIZEMOVE), nullptr);

    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(pumpUntil([&] { return x.find("presenter renamed") == 0; }));
    ShowWindow(window, SW_SHOWNA);
    // Only some window of that title is asked for here, not the earlier id.
    EXPECT_TRUE(pumpUntil([&] { return x.find("presenter renamed") != 0; }));
    DestroyWindow(window);
    EXPECT_TRUE(pumpUntil([&] { return x.find("presenter renamed") == 0; }));
}

// One key as xdotool names it and what WM_KEYDOWN must carry for it: the virtual key in wParam,
// the scan code in bits 16 to 23 of lParam and the extended flag in bit 24.
struct KeyCase
{
    const char* xKey;
    UINT virtualKey;
    UINT scanCode;
    bool extended;
    wchar_t character; // 0: no WM_CHAR
};

// Some rows differ in little: Return and KP_Enter share virtual key, scan code and character, and
// only the extended bit tells them apart. The right Control key is expected as the general
// VK_CONTROL, with the extended bit marking the side.
const KeyCase keyCases[] = {
    {"a", 'A', 0x1E, false, L'a'},
    {"7", '7', 0x08, false, L'7'},
    {"Return", VK_RETURN, 0x1C, false, L'\r'},
    {"KP_Enter", VK_RETURN, 0x1C, true, L'\r'},
    {"Left", VK_LEFT, 0x4B, true, 0},
    {"Delete", VK_DELETE, 0x53, true, 0},
    {"Control_R", VK_CONTROL, 0x1D, true, 0},
    {"F5", VK_F5, 0x3F, false, 0},
    {"space", VK_SPACE, 0x39, false, L' '},
    {"minus", VK_OEM_MINUS, 0x0C, false, L'-'},
    {"Escape", VK_ESCAPE, 0x01, false, L'\x1B'},
    {"BackSpace", VK_BACK, 0x0E, false, L'\b'},
    {"Tab", VK_TAB, 0x0F, false, L'\t'},
    {"Home", VK_HOME, 0x47, true, 0},
    {"Next", VK_NEXT, 0x51, true, 0},
    {"KP_Divide", VK_DIVIDE, 0x35, true, L'/'},
    {"KP_Subtract", VK_SUBTRACT, 0x4A, false, L'-'},
    {"F11", VK_F11, 0x57, false, 0},
    {"Super_L", VK_LWIN, 0x5B, true, 0},
    {"Menu", VK_APPS, 0x5D, true, 0},
};

TEST_F(X11Presenter, KeysArriveWithVirtualKeyScanCodeExtendedBitAndCharacter)
{
    // X gives key events to the window that has the focus, and xdotool is called here without a
    // window.
    x.focus(shown);
    for (const KeyCase& key : keyCases)
    {
        SCOPED_TRACE(key.xKey);
        seen.clear();
        ASSERT_TRUE(kxtest::xdotool(std::string("key ") + key.xKey));
        // xdotool may hold another key around it (Control_L around Control_R):
        // the key is the last one down before the first release.
        ASSERT_TRUE(
            pumpUntil([] { return count(WM_KEYUP) > 0 && count(WM_KEYUP) == count(WM_KEYDOWN); }));
        // For "Left" the two shifts below must give 0x4B and 1.
        const Seen* down = lastDownBeforeRelease();
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->wParam, key.virtualKey);
        EXPECT_EQ((down->lParam >> 16) & 0xFF, static_cast<LPARAM>(key.scanCode));
        EXPECT_EQ(((down->lParam >> 24) & 1) != 0, key.extended);
        EXPECT_EQ(firstSeen(WM_KEYUP)->wParam, key.virtualKey);
        const Seen* character = firstSeen(WM_CHAR);
        if (key.character)
        {
            ASSERT_NE(character, nullptr);
            EXPECT_EQ(character->wParam, static_cast<WPARAM>(key.character));
        }
        else
            EXPECT_EQ(character, nullptr);
    }
}

TEST_F(X11Presenter, ShiftedKeyGivesTheLayoutsCapitalAndTextWithoutAKeyComesAsAPacket)
{
    x.focus(shown);
    ASSERT_TRUE(kxtest::xdotool("key shift+b"));
    ASSERT_TRUE(pumpUntil([] { return firstSeen(WM_CHAR) != nullptr; }));
    // Shift goes down first, so the first WM_KEYDOWN is its own and not that of B.
    EXPECT_EQ(firstSeen(WM_KEYDOWN)->wParam, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_EQ(firstSeen(WM_CHAR)->wParam, static_cast<WPARAM>(L'B'));
    // Both Shift and B must be up before the list is cleared, or a late release would fall into
    // the next step.
    ASSERT_TRUE(pumpUntil([] { return count(WM_KEYUP) == 2; }));

    seen.clear();
    ASSERT_TRUE(kxtest::xdotool("key eacute"));
    ASSERT_TRUE(pumpUntil([] { return firstSeen(WM_CHAR) != nullptr; }));
    EXPECT_EQ(firstSeen(WM_KEYDOWN)->wParam, static_cast<WPARAM>(VK_PACKET));
    // 0xE9 is the UTF-16 code of é.
    EXPECT_EQ(firstSeen(WM_CHAR)->wParam, static_cast<WPARAM>(0xE9));
}

// X repeats a held key as presses alone (the presenter asks for detectable
// repeats), which the stand-in gives as WM_KEYDOWN with the previous-state
// bit, and one WM_KEYUP at the end.
TEST_F(X11Presenter, HeldKeyRepeatsAsKeyDownsWithThePreviousStateBit)
{
    x.focus(shown);
    // One command holds the key for a second, long enough for the X server's own repeat to set in.
    ASSERT_TRUE(kxtest::xdotool("keydown x sleep 1 keyup x"));
    ASSERT_TRUE(pumpUntil([] { return count(WM_KEYUP) == 1; }));
    // The first press and at least two repeats.
    ASSERT_GE(count(WM_KEYDOWN), 3);
    // Bit 30 tells whether the key was already down: clear for the first press, set for repeats.
    EXPECT_EQ(firstSeen(WM_KEYDOWN)->lParam & (1 << 30), 0);
    // The entry before the final release belongs to a repeat, either its WM_KEYDOWN or the WM_CHAR
    // made from it, which carries the same bit. Four or more entries are certain here, so the
    // index is in range.
    EXPECT_NE(seen[seen.size() - 2].lParam & (1 << 30), 0);
    for (const Seen& entry : seen)
    {
        if (entry.message == WM_KEYDOWN || entry.message == WM_KEYUP)
        {
            EXPECT_EQ(entry.wParam, static_cast<WPARAM>('X'));
        }
    }
}

// The keyboard focus going to another client's window is a switch to another
// application: the window is deactivated and loses the focus, and a key held
// down is let go; the focus coming back activates it again.
TEST_F(X11Presenter, FocusLeavingAndComingBackDeactivatesAndReactivates)
{
    x.focus(shown);
    ASSERT_TRUE(kxtest::xdotool("keydown a"));
    ASSERT_TRUE(pumpUntil([] { return firstSeen(WM_KEYDOWN) != nullptr; }));
    // Lies clear of the test window; it is here to take the focus, not to hide anything.
    const kxtest::XWindowId other = x.cover(kxtest::XPlace{700, 600, 60, 40, false}, 0x00FF00);
    x.focus(other);
    EXPECT_TRUE(pumpUntil([] { return firstSeen(WM_KILLFOCUS) != nullptr; }));
    ASSERT_NE(firstSeen(WM_ACTIVATEAPP), nullptr);
    EXPECT_EQ(firstSeen(WM_ACTIVATEAPP)->wParam, static_cast<WPARAM>(FALSE));
    // The key is still held on the X side, as xdotool lets it go only further down. This release
    // therefore comes from the loss of focus.
    ASSERT_NE(firstSeen(WM_KEYUP), nullptr);
    EXPECT_EQ(firstSeen(WM_KEYUP)->wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(GetAsyncKeyState('A') & 0x8000, 0);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    // The X server outlives the window, so the key must not stay down there. The release goes to
    // the other client's window, which has the focus.
    ASSERT_TRUE(kxtest::xdotool("keyup a"));

    seen.clear();
    x.focus(shown);
    EXPECT_TRUE(pumpUntil([] { return firstSeen(WM_SETFOCUS) != nullptr; }));
    ASSERT_NE(firstSeen(WM_ACTIVATE), nullptr);
    // WA_ACTIVE and not WA_CLICKACTIVE, since no mouse click brought the window back.
    EXPECT_EQ(LOWORD(firstSeen(WM_ACTIVATE)->wParam), WA_ACTIVE);
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    x.destroy(other);
}

TEST_F(X11Presenter, PointerMotionButtonsAndWheelArriveAtClientCoordinates)
{
    const POINT client = clientOffset();
    // Mouse messages pack the client point into lParam, x = 120 in the low word and y = 90 in the
    // high word.
    const LPARAM at = MAKELPARAM(120, 90);
    ASSERT_TRUE(kxtest::xdotool("mousemove --window " + std::to_string(shown) + " " +
                                std::to_string(client.x + 120) + " " +
                                std::to_string(client.y + 90)));
    ASSERT_TRUE(pumpUntil([] { return firstSeen(WM_MOUSEMOVE) != nullptr; }));
    // Takes the newest message if it is a move, otherwise the first move recorded.
    EXPECT_EQ(seen.back().message == WM_MOUSEMOVE ? seen.back().lParam
                                                  : firstSeen(WM_MOUSEMOVE)->lParam,
              at);

    struct ButtonCase
    {
        const char* xButton;
        UINT down, up;
    };
    // X counts the middle button as 2 and the right one as 3. The pointer stays put between
    // clicks, so each message must carry the same point.
    for (const ButtonCase& button : {ButtonCase{"1", WM_LBUTTONDOWN, WM_LBUTTONUP},
                                     ButtonCase{"3", WM_RBUTTONDOWN, WM_RBUTTONUP},
                                     ButtonCase{"2", WM_MBUTTONDOWN, WM_MBUTTONUP}})
    {
        SCOPED_TRACE(button.xButton);
        seen.clear();
        ASSERT_TRUE(kxtest::xdotool(std::string("click ") + button.xButton));
        ASSERT_TRUE(pumpUntil([&] { return firstSeen(button.up) != nullptr; }));
        ASSERT_NE(firstSeen(button.down), nullptr);
        EXPECT_EQ(firstSeen(button.down)->lParam, at);
        EXPECT_EQ(firstSeen(button.up)->lParam, at);
    }

    // X buttons 4 and 5 turn the wheel away and towards, 6 and 7 tilt it
    // left and right.
    struct WheelCase
    {
        const char* xButton;
        // `message` is the wheel message expected, `other` the one for the other axis, which must
        // not come.
        UINT message, other;
        int delta;
    };
    for (const WheelCase& wheel : {WheelCase{"4", WM_MOUSEWHEEL, WM_MOUSEHWHEEL, 120},
                                   WheelCase{"5", WM_MOUSEWHEEL, WM_MOUSEHWHEEL, -120},
                                   WheelCase{"6", WM_MOUSEHWHEEL, WM_MOUSEWHEEL, -120},
                                   WheelCase{"7", WM_MOUSEHWHEEL, WM_MOUSEWHEEL, 120}})
    {
        SCOPED_TRACE(wheel.xButton);
        seen.clear();
        ASSERT_TRUE(kxtest::xdotool(std::string("click ") + wheel.xButton));
        ASSERT_TRUE(pumpUntil([&] { return firstSeen(wheel.message) != nullptr; }));
        // The delta is the signed high word of wParam: 120 for one notch, negative towards the
        // user or to the left.
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(firstSeen(wheel.message)->wParam), wheel.delta);
        EXPECT_EQ(firstSeen(wheel.other), nullptr);
    }
}

// The pointer leaving the X window takes the stand-in's cursor off the
// window too, so that a tracked window hears WM_MOUSELEAVE.
TEST_F(X11Presenter, PointerLeavingTheXWindowEndsInMouseLeave)
{
    const POINT client = clientOffset();
    ASSERT_TRUE(kxtest::xdotool("mousemove --window " + std::to_string(shown) + " " +
                                std::to_string(client.x + 50) + " " +
                                std::to_string(client.y + 50)));
    // The pointer must be known to be inside first: tracking asked for with the pointer outside
    // gives WM_MOUSELEAVE at once, and the test would prove nothing.
    ASSERT_TRUE(pumpUntil([] { return firstSeen(WM_MOUSEMOVE) != nullptr; }));
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    // Without a window these are screen coordinates, far outside the frame, which ends at (500,
    // 380).
    ASSERT_TRUE(kxtest::xdotool("mousemove 1500 900"));
    EXPECT_TRUE(pumpUntil([] { return firstSeen(WM_MOUSELEAVE) != nullptr; }));
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_FALSE(cursor.x >= frame.left && cursor.x < frame.right && cursor.y >= frame.top &&
                 cursor.y < frame.bottom)
        << cursor.x << ", " << cursor.y;
}

// The program minimising its window hides the X window (no window manager
// keeps an icon here); restoring shows it again with the window's picture.
TEST_F(X11Presenter, MinimisedWindowIsHiddenAndComesBackWhenRestored)
{
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(pumpUntil([&] { return !x.place(shown).mapped; }));
    // Minimising only unmaps the X window, which can still be found under the same id, whereas
    // hiding the window makes the search by title give 0.
    EXPECT_EQ(x.find(title), shown);
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(pumpUntil([&] { return x.place(shown).mapped; }));
    const kxtest::XPicture capture = standinCapture();
    EXPECT_TRUE(pumpUntil([&] { return kxtest::differingPixels(x.picture(shown), capture) == 0; }));
}

// The window manager iconifying the X window and giving it back are the
// minimise and restore commands its buttons give.
TEST_F(X11Presenter, WindowManagersIconifyAndRestoreAreTheMinimiseAndRestoreCommands)
{
    // The test's own client plays the window manager's part.
    x.unmap(shown);
    EXPECT_TRUE(pumpUntil([&] { return IsIconic(window) != FALSE; }));
    ASSERT_NE(firstSeen(WM_SYSCOMMAND), nullptr);
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam for itself, so they are masked off
    // before comparing.
    EXPECT_EQ(firstSeen(WM_SYSCOMMAND)->wParam & 0xFFF0, static_cast<WPARAM>(SC_MINIMIZE));
    // Leaves time for any answer of the presenter, which must not map the X window again.
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(x.place(shown).mapped);

    seen.clear();
    x.map(shown);
    EXPECT_TRUE(pumpUntil([&] { return IsIconic(window) == FALSE; }));
    ASSERT_NE(firstSeen(WM_SYSCOMMAND), nullptr);
    EXPECT_EQ(firstSeen(WM_SYSCOMMAND)->wParam & 0xFFF0, static_cast<WPARAM>(SC_RESTORE));
    // The same wait the other way round: the X window must stay mapped.
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(x.place(shown).mapped);
    const kxtest::XPicture capture = standinCapture();
    EXPECT_TRUE(pumpUntil([&] { return kxtest::differingPixels(x.picture(shown), capture) == 0; }));
}

TEST_F(X11Presenter, WindowManagersCloseRequestIsTheCloseBox)
{
    // The request must arrive as a press on the frame's close box, which then leads to WM_CLOSE.
    // The window itself survives, as the recording procedure does not pass WM_CLOSE on, and
    // TearDown destroys it.
    x.requestClose(shown);
    EXPECT_TRUE(pumpUntil([] { return firstSeen(WM_CLOSE) != nullptr; }));
    EXPECT_NE(firstSeen(WM_NCLBUTTONDOWN), nullptr);
    EXPECT_EQ(firstSeen(WM_NCLBUTTONDOWN)->wParam, static_cast<WPARAM>(HTCLOSE));
}

TEST_F(X11Presenter, XWindowDestroyedByAnotherClientClosesTheWindowAndStaysGone)
{
    x.destroy(shown);
    EXPECT_TRUE(pumpUntil([] { return firstSeen(WM_CLOSE) != nullptr; }));
    // The Win32 window still exists because its procedure ignored WM_CLOSE, so there is time here
    // for a new X window to appear; none may.
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(x.find(title), 0u);
}

// A place the window manager gives the whole frame. Right and bottom are exclusive, so {160, 120,
// 640, 450} is 480 × 330.
struct FrameCase
{
    const char* what;
    RECT frame; // on the screen
};

// One after the other, from the window's first place (100, 80, 400 × 300).
const FrameCase frameCases[] = {
    {"grown and moved", {160, 120, 640, 450}},
    {"shrunk and moved", {300, 260, 550, 460}},
    {"moved only", {320, 240, 570, 440}},
    {"sized only", {320, 240, 620, 460}},
};

TEST_F(X11Presenter, WindowManagersResizeAndMoveDragTheFrame)
{
    // Past the time in which configure notices answer the presenter's own requests.
    pumpFor(std::chrono::milliseconds(400));
    // The frame before each change, carried on from case to case; it starts as the 400 × 300
    // window made in SetUp.
    RECT before{100, 80, 500, 380};
    for (const FrameCase& change : frameCases)
    {
        SCOPED_TRACE(change.what);
        seen.clear();
        const RECT& to = change.frame;
        x.moveResize(shown, to.left, to.top, to.right - to.left, to.bottom - to.top);
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                RECT rect;
                GetWindowRect(window, &rect);
                return rect.left == to.left && rect.top == to.top && rect.right == to.right &&
                       rect.bottom == to.bottom;
            }));
        // Worked out from the rectangles and not from the case's name. From {300, 260, 550, 460}
        // to {320, 240, 570, 440} the size stays 250 × 200, so only WM_MOVING may come; the last
        // case keeps the corner (320, 240), so only WM_SIZING may.
        const bool sized = to.right - to.left != before.right - before.left ||
                           to.bottom - to.top != before.bottom - before.top;
        const bool moved = to.left != before.left || to.top != before.top;
        EXPECT_NE(firstSeen(WM_ENTERSIZEMOVE), nullptr);
        EXPECT_EQ(firstSeen(WM_SIZING) != nullptr, sized);
        EXPECT_EQ(firstSeen(WM_MOVING) != nullptr, moved);
        // The drag must be over before the next case clears the list, or its last messages would
        // count there.
        EXPECT_TRUE(pumpUntil([] { return firstSeen(WM_EXITSIZEMOVE) != nullptr; }));
        // A drag may give several WM_SIZE messages; the last one has to carry the final client
        // size.
        const Seen* size = nullptr;
        for (const Seen& entry : seen)
            if (entry.message == WM_SIZE)
                size = &entry;
        RECT client;
        GetClientRect(window, &client);
        if (sized)
        {
            ASSERT_NE(size, nullptr);
            // A client rectangle starts at (0, 0), so its right and bottom are the width and
            // height that WM_SIZE packs into lParam.
            EXPECT_EQ(size->lParam, MAKELPARAM(client.right, client.bottom));
        }
        // The X window stays where the window manager put it.
        pumpFor(std::chrono::milliseconds(50));
        const kxtest::XPlace place = x.place(shown);
        EXPECT_EQ(place.x, to.left);
        EXPECT_EQ(place.y, to.top);
        EXPECT_EQ(place.width, to.right - to.left);
        EXPECT_EQ(place.height, to.bottom - to.top);
        before = to;
    }
}

} // namespace

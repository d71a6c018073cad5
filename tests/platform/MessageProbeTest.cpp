// The message sequences the library and the demo rely on, checked against
// tables on the stand-in and under Wine alike. Each scenario prints what the
// procedures saw; a mismatch prints the table beside it.
//
// Entries marked optional are messages Wine sends that the stand-in does not,
// because nothing here depends on them:
// - WM_GETICON: Wine's X11 driver asks for the icons to hand them to a
//   window manager.
// - WM_QUERYNEWPALETTE (0x30F): for palette displays.
// - WM_GETTEXT during activation: Wine paints the caption with the title.
// - WM_IME_SETCONTEXT, WM_IME_SELECT (0x285), WM_IME_NOTIFY: input methods.
// - WM_NCPAINT and WM_ERASEBKGND while showing, WM_ERASEBKGND of a parent
//   that a shrinking child uncovers, WM_CTLCOLORSTATIC and WM_CTLCOLORBTN on
//   state changes: Wine paints at once; the stand-in paints frames when it
//   composes the desktop and clients on WM_PAINT, whose WM_PAINT,
//   WM_ERASEBKGND and WM_CTLCOLOR* come later and are optional too.
//
// Where Wine and Windows differ in what the stand-in answers: Wine gives
// ERROR_CLASS_DOES_NOT_EXIST for an unknown class in CreateWindowEx (the
// stand-in follows it), and ERROR_ACCESS_DENIED from DestroyWindow and from
// SetWindowLongPtrW(GWLP_WNDPROC) on a dead handle (the stand-in names the
// bad handle, ERROR_INVALID_WINDOW_HANDLE, as Windows does).
//
// platform/DIFFERENCES.md lists every case in which the probe lets the two
// platforms differ, with the reason.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

using namespace kxtest;

namespace
{
// These two are known here by number, and messageName has no entry for them: in the printed
// sequences they show up as 0x30f and 0x285.
const UINT queryNewPalette = 0x030F;
const UINT imeSelect = 0x0285;

// Messages carry a window in either parameter: WM_PARENTNOTIFY has the child in lParam,
// WM_SETFOCUS the other window in wParam. Hence one conversion for each.
LPARAM handleParam(HWND window)
{
    return reinterpret_cast<LPARAM>(window);
}

WPARAM handleWParam(HWND window)
{
    return reinterpret_cast<WPARAM>(window);
}

// A window procedure has no parameter for its predecessor, so it is kept here. There is one slot,
// so restoringProcedure can serve one window at a time.
WNDPROC restoredProcedure = nullptr;

// Records, and puts its predecessor back when the window is destroyed.
LRESULT CALLBACK restoringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    log().record(window, message, wParam, lParam);
    // The predecessor goes back while WM_DESTROY is still being handled, and this message is then
    // passed on to it as usual. The WM_NCDESTROY that follows goes straight to the predecessor and
    // is not recorded here.
    if (message == WM_DESTROY)
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(restoredProcedure));
    return CallWindowProcW(restoredProcedure, window, message, wParam, lParam);
}

// Gives each scenario an empty log at the start and a drained queue at the end. A test usually
// creates the demo windows, subclasses the children it wants to hear from, acts, and compares
// through check; children that are not subclassed add nothing under a name of their own. The log
// outlives the fixture object, so a test that narrows it with keepOnly has to widen it again.
class MessageProbe : public ::testing::Test
{
protected:
    void SetUp() override { log().clear(); }

    void TearDown() override
    {
        // Tests that destroy the main window themselves set the handle to null, since the system
        // may give a dead handle's value to a new window. Destroying the main window takes its
        // children along.
        if (windows.main && IsWindow(windows.main))
            DestroyWindow(windows.main);
        // Takes leftovers such as posted messages off the thread's queue, which the next test
        // would otherwise receive.
        pumpMessages();
    }

    // Shows the windows and then throws away the messages of creation, activation and first
    // painting, so that a scenario's table starts with its own first action.
    void createAndSettle()
    {
        windows = createDemoWindows();
        pumpMessages();
        log().clear();
    }

    // The seen sequence is printed even when it matches. The expectation is not fatal, so the
    // checks after it still run.
    void check(const char* scenario, const std::vector<ExpectedMessage>& expected)
    {
        std::printf("--- %s\n%s", scenario, describe(log().seen()).c_str());
        EXPECT_TRUE(matchesSequence(log().seen(), expected)) << scenario;
    }

    // Sends the inputs from another thread, one every 150 ms as a hand would,
    // while this thread pumps until the move or size loop has ended.
    void runLoopWithHand(std::vector<INPUT> inputs)
    {
        // The thread works on its own copy of the inputs, which is mutable because SendInput takes
        // a pointer to non-const. With four inputs the last one leaves after about 600 ms.
        std::thread hand(
            [inputs]() mutable
            {
                for (INPUT& input : inputs)
                {
                    Sleep(150);
                    SendInput(1, &input, sizeof(INPUT));
                }
            });
        // The move or size loop runs inside one dispatch, so the condition is looked at after that
        // loop has returned. WM_EXITSIZEMOVE has to pass the log's filter, or this waits out its
        // full ten seconds.
        pumpUntil([] { return log().contains("top", WM_EXITSIZEMOVE); });
        // Inputs left over when the loop ends are still sent during the join, but this thread does
        // not pump meanwhile: they stay queued for the caller. A std::thread destroyed without the
        // join would end the program.
        hand.join();
    }

    RecordingClass windowClass;
    DemoWindows windows;
};

// Each of the three may be absent, but those that come must keep this order and come once. For a
// change of focus between two windows the list is appended for both.
std::vector<ExpectedMessage> imeOptional(const std::string& window)
{
    return {optionalMsg(window, imeSelect), optionalMsg(window, WM_IME_SETCONTEXT),
            optionalMsg(window, WM_IME_NOTIFY)};
}

void append(std::vector<ExpectedMessage>& to, const std::vector<ExpectedMessage>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// What a window receives when it loses activation and focus for good, shared by the scenarios that
// destroy the main window. The frame and the activation state change before the focus goes.
std::vector<ExpectedMessage> deactivation(const std::string& window)
{
    std::vector<ExpectedMessage> sequence{
        msgW(window, WM_NCACTIVATE, FALSE),
        msgW(window, WM_ACTIVATE, WA_INACTIVE),
        msgW(window, WM_ACTIVATEAPP, FALSE),
        msg(window, WM_KILLFOCUS),
    };
    append(sequence, imeOptional(window));
    return sequence;
}

TEST_F(MessageProbe, CreatingTheDemoWindows)
{
    // Does not go through createAndSettle, which would throw away the messages wanted here. The
    // table follows the call because it needs the handles of the children.
    windows = createDemoWindows();
    std::vector<ExpectedMessage> expected{
        msg("main", WM_GETMINMAXINFO),        msg("main", WM_NCCREATE),
        msgW("main", WM_NCCALCSIZE, FALSE),   msg("main", WM_CREATE),
        msgW("main", WM_SHOWWINDOW, TRUE),    msg("main", WM_WINDOWPOSCHANGING),
        optionalMsg("main", WM_GETICON),      optionalMsg("main", WM_GETICON),
        optionalMsg("main", queryNewPalette), msgW("main", WM_ACTIVATEAPP, TRUE),
        msgW("main", WM_NCACTIVATE, TRUE),    optionalMsg("main", WM_GETTEXT),
        msgW("main", WM_ACTIVATE, WA_ACTIVE),
    };
    append(expected, imeOptional("main"));
    // The size and position are those of the client area: 654 by 495, with its origin at (203,
    // 222) on the screen. Other tests use the same origin to turn client points into screen
    // points. The three notifications fix the order in which the children are created.
    append(expected, {
                         msgW("main", WM_SETFOCUS, 0),
                         optionalMsg("main", WM_NCPAINT),
                         optionalMsg("main", WM_GETTEXT),
                         optionalMsg("main", WM_ERASEBKGND),
                         msg("main", WM_WINDOWPOSCHANGED),
                         msgWL("main", WM_SIZE, SIZE_RESTORED, MAKELPARAM(654, 495)),
                         msgWL("main", WM_MOVE, 0, MAKELPARAM(203, 222)),
                         msgWL("main", WM_PARENTNOTIFY, WM_CREATE, handleParam(windows.button)),
                         msgWL("main", WM_PARENTNOTIFY, WM_CREATE, handleParam(windows.view1)),
                         msgWL("main", WM_PARENTNOTIFY, WM_CREATE, handleParam(windows.view2)),
                     });
    check("creating the demo's windows", expected);
    // The table proves which messages came; these two confirm that the system's own state agrees
    // with them.
    EXPECT_EQ(windows.main, GetForegroundWindow());
    EXPECT_EQ(windows.main, GetFocus());
}

TEST_F(MessageProbe, SubclassedViewForwardsThroughCallWindowProc)
{
    createAndSettle();
    recordSubclass(windows.view1, "view1");
    EXPECT_TRUE(SetWindowTextW(windows.view1, L"text"));
    // WM_NCHITTEST takes screen coordinates. The point is (30, 30) in the main window's client
    // area, which lies 10 pixels inside the view at (20, 20).
    const LRESULT hit =
        SendMessageW(windows.view1, WM_NCHITTEST, 0, MAKELPARAM(203 + 30, 222 + 30));
    check("subclassed view", {
                                 msg("view1", WM_SETTEXT),
                                 optionalMsg("main", WM_CTLCOLORSTATIC),
                                 msg("view1", WM_NCHITTEST),
                             });
    EXPECT_EQ(HTTRANSPARENT, hit) << "a STATIC without SS_NOTIFY lets the mouse through";
    wchar_t text[16] = {};
    // Read after the check, because reading the text sends the view a WM_GETTEXT that the table
    // does not list.
    GetWindowTextW(windows.view1, text, 16);
    EXPECT_STREQ(L"text", text);
}

TEST_F(MessageProbe, SetWindowLongPtrReturnsThePreviousValue)
{
    createAndSettle();
    // Each call returns what the one before stored: 0 at first, then 42, and the final read gives
    // 7. A zero here is the initial value and not a sign of failure.
    EXPECT_EQ(0, SetWindowLongPtrW(windows.view1, GWLP_USERDATA, 42));
    EXPECT_EQ(42, SetWindowLongPtrW(windows.view1, GWLP_USERDATA, 7));
    EXPECT_EQ(7, GetWindowLongPtrW(windows.view1, GWLP_USERDATA));
    const LONG_PTR original = GetWindowLongPtrW(windows.view1, GWLP_WNDPROC);
    EXPECT_NE(0, original);
    recordSubclass(windows.view1, "view1");
    const LONG_PTR installed = GetWindowLongPtrW(windows.view1, GWLP_WNDPROC);
    EXPECT_NE(original, installed);
    // Putting the original back returns the procedure that recordSubclass installed, so the slot
    // for the procedure follows the same rule as the one for user data.
    EXPECT_EQ(installed, SetWindowLongPtrW(windows.view1, GWLP_WNDPROC, original));
    EXPECT_EQ(original, GetWindowLongPtrW(windows.view1, GWLP_WNDPROC));
}

TEST_F(MessageProbe, DestroyingTheParentWithSubclassedChildren)
{
    createAndSettle();
    // The children are subclassed so that their part in the destruction is logged next to the
    // parent's.
    recordSubclass(windows.button, "button");
    recordSubclass(windows.view1, "view1");
    recordSubclass(windows.view2, "view2");
    EXPECT_TRUE(DestroyWindow(windows.main));
    std::vector<ExpectedMessage> expected{
        msg("main", WM_WINDOWPOSCHANGING),
        msg("main", WM_WINDOWPOSCHANGED),
    };
    append(expected, deactivation("main"));
    // WM_DESTROY goes down, to the parent and then the children in the order of their creation.
    // WM_NCDESTROY comes back up, with the parent last, so a parent's procedure still gets a
    // message after its children are gone.
    append(expected, {
                         msg("main", WM_DESTROY),
                         msg("button", WM_DESTROY),
                         msg("view1", WM_DESTROY),
                         msg("view2", WM_DESTROY),
                         msg("button", WM_NCDESTROY),
                         msg("view1", WM_NCDESTROY),
                         msg("view2", WM_NCDESTROY),
                         msg("main", WM_NCDESTROY),
                     });
    check("destroying the parent", expected);
    for (HWND window : {windows.main, windows.button, windows.view1, windows.view2})
        EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, GetFocus());
    windows.main = nullptr;
}

TEST_F(MessageProbe, ProceduresPutBackDuringAndAfterDestruction)
{
    createAndSettle();
    log().name(windows.view1, "view1");
    // Installed directly and not through recordSubclass, so the view has to be named by hand. The
    // return value is the predecessor that restoringProcedure forwards to and later puts back.
    restoredProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        windows.view1, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(restoringProcedure)));
    recordSubclass(windows.view2, "view2");
    const LONG_PTR view2Original = GetWindowLongPtrW(windows.view2, GWLP_WNDPROC);
    DestroyWindow(windows.main);
    std::vector<SeenMessage> views;
    // The main window's deactivation and destruction are covered by another test; leaving them out
    // keeps the table to the two views.
    for (const SeenMessage& entry : log().seen())
        if (entry.window != "main")
            views.push_back(entry);
    std::printf("--- procedures put back during destruction\n%s", describe(views).c_str());
    // view1 lacks WM_NCDESTROY because its procedure was exchanged during WM_DESTROY. view2 kept
    // its recording procedure to the end and shows both.
    EXPECT_TRUE(matchesSequence(views, {
                                           msg("view1", WM_DESTROY),
                                           msg("view2", WM_DESTROY),
                                           msg("view2", WM_NCDESTROY),
                                       }));
    // A window implementation that outlives its window puts its predecessor
    // back on a dead handle: that fails quietly.
    SetLastError(0);
    // Zero can be a previous value as well as a failure, which is why the last error was cleared
    // first and is examined afterwards.
    EXPECT_EQ(0, SetWindowLongPtrW(windows.view2, GWLP_WNDPROC, view2Original));
    // Wine refuses a procedure for a window it cannot find with
    // ERROR_ACCESS_DENIED; Windows and the stand-in name the bad handle.
    const DWORD error = GetLastError();
    EXPECT_TRUE(error == static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE) ||
                error == static_cast<DWORD>(ERROR_ACCESS_DENIED))
        << error;
    windows.main = nullptr;
}

TEST_F(MessageProbe, SentRunsAtOncePostedInOrderQuitBeforePaint)
{
    createAndSettle();
    // Asks for the quit before anything is posted, to show that its place in the code does not
    // decide when it arrives: WM_QUIT is handed out once no posted message is left.
    PostQuitMessage(3);
    PostMessageW(windows.main, WM_USER + 1, 0, 0);
    // Sent on the window's own thread, this calls the procedure directly, so it is logged before
    // the message posted a line earlier.
    SendMessageW(windows.main, WM_USER + 2, 0, 0);
    PostMessageW(windows.main, WM_USER + 3, 0, 0);
    InvalidateRect(windows.main, nullptr, TRUE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            // WM_QUIT belongs to no window, so the test enters it in the log itself. The null
            // handle has no name at this moment and the entry reads "0x0", as in the table. The
            // exit code 3 arrives in wParam.
            log().record(nullptr, WM_QUIT, message.wParam, 0);
            // Stopping here leaves the invalidated area unpainted, since WM_PAINT is produced
            // after the quit. The last expectation of the test depends on that.
            break;
        }
        DispatchMessageW(&message);
    }
    log().name(nullptr, "thread");
    check("sent and posted", {
                                 msg("main", WM_USER + 2),
                                 msg("main", WM_USER + 1),
                                 msg("main", WM_USER + 3),
                                 msgW("0x0", WM_QUIT, 3),
                             });
    EXPECT_TRUE(GetUpdateRect(windows.main, nullptr, FALSE)) << "the paint is still pending";
}

TEST_F(MessageProbe, ClickOnTheButton)
{
    createAndSettle();
    recordSubclass(windows.button, "button");
    // In the main window's client area this is (600, 460), from 803 - 203 and 682 - 222, which is
    // what WM_PARENTNOTIFY reports. The button sees the same spot as (40, 20), so its corner is at
    // (560, 440).
    SetCursorPos(803, 682);
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // Press and release go in with one call, so no other input can come between them.
    SendInput(2, inputs, sizeof(INPUT));
    // WM_COMMAND is a good sign to wait for, as it is the last required message of the click. The
    // optional painting behind it may or may not have arrived by then.
    pumpUntil([] { return log().contains("main", WM_COMMAND); });
    const LPARAM inButton = MAKELPARAM(40, 20);
    // First the cursor's arrival, then the press. WM_SETCURSOR and WM_MOUSEACTIVATE reach the
    // button and are passed on to the parent; WM_SETCURSOR carries the hit test in the low word of
    // lParam and the mouse message in the high word.
    std::vector<ExpectedMessage> expected{
        msg("button", WM_NCHITTEST),
        msgWL("button", WM_SETCURSOR, handleWParam(windows.button),
              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
        msg("main", WM_SETCURSOR),
        msgWL("button", WM_MOUSEMOVE, 0, inButton),
        msg("button", WM_NCHITTEST),
        msgWL("main", WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(600, 460)),
        msgW("button", WM_MOUSEACTIVATE, handleWParam(windows.main)),
        msg("main", WM_MOUSEACTIVATE),
        msgWL("button", WM_SETCURSOR, handleWParam(windows.button),
              MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
        msg("main", WM_SETCURSOR),
        msgWL("button", WM_LBUTTONDOWN, MK_LBUTTON, inButton),
        msgW("main", WM_KILLFOCUS, handleWParam(windows.button)),
    };
    append(expected, imeOptional("main"));
    append(expected, imeOptional("button"));
    // The button takes the focus, draws itself pressed, and is released. It gives up the capture
    // before it reports the click, so the parent handles WM_COMMAND with the mouse already free.
    append(expected,
           {
               msgW("button", WM_SETFOCUS, handleWParam(windows.main)),
               optionalMsg("main", WM_CTLCOLORBTN),
               msgW("button", BM_SETSTATE, TRUE),
               optionalMsg("main", WM_CTLCOLORBTN),
               msgWL("button", WM_LBUTTONUP, 0, inButton),
               msgW("button", BM_SETSTATE, FALSE),
               optionalMsg("main", WM_CTLCOLORBTN),
               msgWL("button", WM_CAPTURECHANGED, 0, 0),
               msgWL("main", WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), handleParam(windows.button)),
               optionalMsg("button", WM_PAINT),
               optionalMsg("button", WM_ERASEBKGND),
               optionalMsg("main", WM_CTLCOLORBTN),
           });
    check("click on the button", expected);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(windows.button, GetFocus());
}

TEST_F(MessageProbe, KeysToTheFocusWindowWithTheirCharacter)
{
    createAndSettle();
    // Keyboard input goes to the focus window. Without the focus on the main window the rest would
    // prove nothing, so this one is fatal.
    ASSERT_EQ(windows.main, GetFocus());
    INPUT inputs[4] = {};
    // The first two entries are presses and the last two releases, which gives Shift down, A down,
    // A up, Shift up.
    const WORD keys[4] = {VK_SHIFT, 'A', 'A', VK_SHIFT};
    for (int i = 0; i < 4; ++i)
    {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        // SendInput does not derive the scan code from the virtual key, and the expected lParam
        // values contain it, for example 0x1E for A.
        inputs[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(keys[i], MAPVK_VK_TO_VSC));
        inputs[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, inputs, sizeof(INPUT));
    // Five messages for four inputs: the press of A also yields a WM_CHAR.
    pumpUntil([] { return log().messagesOf("main").size() >= 5; });
    // The low word of lParam is the repeat count, bits 16 to 23 the scan code. A release adds bit
    // 30, key was down before, and bit 31, key is going up: 0x001E0001 becomes 0xC01E0001. WM_CHAR
    // repeats the lParam of its key press, and its 'A' is a capital because Shift is held.
    check("shift+A to the focus window",
          {
              msgWL("main", WM_KEYDOWN, VK_SHIFT, 0x002A0001),
              msgWL("main", WM_KEYDOWN, 'A', 0x001E0001),
              msgWL("main", WM_CHAR, 'A', 0x001E0001),
              msgWL("main", WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u)),
              msgWL("main", WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC02A0001u)),
          });
}

TEST_F(MessageProbe, WheelGoesToTheWindowUnderTheCursorAndOnToItsParent)
{
    createAndSettle();
    recordSubclass(windows.button, "button");
    SetCursorPos(803, 682);
    // Lets the messages of the cursor's movement arrive and discards them, so that the table holds
    // the wheel's alone.
    pumpMessages();
    log().clear();
    INPUT wheel = {};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // A negative amount turns the wheel towards the user; the field is unsigned, hence the cast.
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    SendInput(1, &wheel, sizeof(INPUT));
    pumpUntil([] { return !log().seen().empty(); });
    // The turn is in the high word, where -120 is 0xFF88. The low word is zero, as no button or
    // modifier key is down.
    const WPARAM turned = MAKEWPARAM(0, -WHEEL_DELTA);
    const LPARAM onScreen = MAKELPARAM(803, 682);
    // The button gets the wheel although the main window has the focus. It does not use the
    // message, which goes on to the parent with the same parameters; the position stays in screen
    // coordinates and is not converted for either window.
    check("wheel over the button with the focus on the main window",
          {
              msg("button", WM_NCHITTEST),
              msgWL("button", WM_SETCURSOR, handleWParam(windows.button),
                    MAKELPARAM(HTCLIENT, WM_MOUSEWHEEL)),
              msg("main", WM_SETCURSOR),
              msgWL("button", WM_MOUSEWHEEL, turned, onScreen),
              msgWL("main", WM_MOUSEWHEEL, turned, onScreen),
          });
}

TEST_F(MessageProbe, MouseLeaveAfterCancelWithoutTheLeaveFlag)
{
    createAndSettle();
    // The client point (5, 470), inside the main window's area of 654 by 495. Tracking has to
    // start with the cursor over the window, or the leave would be reported at once.
    SetCursorPos(203 + 5, 222 + 470);
    pumpMessages();
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, windows.main, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    TRACKMOUSEEVENT cancelAlone{sizeof(TRACKMOUSEEVENT), TME_CANCEL, windows.main, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&cancelAlone));
    // A query fills in the structure for the tracking in progress, so the window is passed as null
    // and read back afterwards.
    TRACKMOUSEEVENT query{sizeof(TRACKMOUSEEVENT), TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(windows.main, query.hwndTrack);
    EXPECT_EQ(static_cast<DWORD>(TME_LEAVE), query.dwFlags & TME_LEAVE)
        << "TME_CANCEL alone cancels no kind of tracking";
    log().clear();
    // Narrowed to the one message, so the wait ends with the leave itself and not with some other
    // message on the way.
    log().keepOnly({WM_MOUSELEAVE});
    // The point lies outside the main window, whose client area starts at (203, 222).
    SetCursorPos(50, 50);
    pumpUntil([] { return !log().seen().empty(); });
    check("leaving after TME_CANCEL alone", {msg("main", WM_MOUSELEAVE)});
    // Lifts the filter for the tests that follow, because SetUp clears entries and not filters.
    log().keepOnly({});
}

TEST_F(MessageProbe, HeldKeyRepeatsWithThePreviousStateBit)
{
    createAndSettle();
    INPUT inputs[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = 'Q';
        inputs[i].ki.wScan = 0x10;
        // Two presses without a release between them are what a held key looks like; the third
        // input lets go.
        inputs[i].ki.dwFlags = i == 2 ? KEYEVENTF_KEYUP : 0;
    }
    // Leaves out the WM_CHAR of each press, so three inputs give the three entries waited for
    // below.
    log().keepOnly({WM_KEYDOWN, WM_KEYUP});
    SendInput(3, inputs, sizeof(INPUT));
    pumpUntil([] { return log().seen().size() >= 3; });
    // Bit 30 tells a repeat from a first press: 0x00100001 becomes 0x40100001, with the count
    // still 1 in each message. The release sets bit 31 as well, which gives 0xC0100001.
    check("a held key", {
                            msgWL("main", WM_KEYDOWN, 'Q', 0x00100001),
                            msgWL("main", WM_KEYDOWN, 'Q', 0x40100001),
                            msgWL("main", WM_KEYUP, 'Q', static_cast<LPARAM>(0xC0100001u)),
                        });
    log().keepOnly({});
}

TEST_F(MessageProbe, ShowingAVisibleViewAndMovingItInPlace)
{
    createAndSettle();
    recordSubclass(windows.view1, "view1");
    // The view is visible already and stays at (20, 20), so neither WM_SHOWWINDOW nor
    // WM_WINDOWPOSCHANGED may appear. Code that repeats such calls can count on no size or move
    // message from them.
    ShowWindow(windows.view1, SW_SHOW);
    SetWindowPos(windows.view1, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    check("library calls on a view",
          {msg("view1", WM_WINDOWPOSCHANGING), msg("view1", WM_CHILDACTIVATE)});
}

TEST_F(MessageProbe, ResizingAViewAndTakingTheCapture)
{
    createAndSettle();
    recordSubclass(windows.view1, "view1");
    recordSubclass(windows.view2, "view2");
    SetWindowPos(windows.view1, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    // Gaining the capture sends nothing, losing it does. view1 is told that view2 took over, with
    // the new owner in lParam, and view2 gets a zero when the capture is released.
    SetCapture(windows.view1);
    SetCapture(windows.view2);
    ReleaseCapture();
    check("resizing a view and taking the capture",
          {
              msg("view1", WM_WINDOWPOSCHANGING),
              msgW("view1", WM_NCCALCSIZE, TRUE),
              msg("view1", WM_CHILDACTIVATE),
              optionalMsg("main", WM_ERASEBKGND),
              msg("view1", WM_WINDOWPOSCHANGED),
              msgWL("view1", WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100)),
              msgWL("view1", WM_CAPTURECHANGED, 0, handleParam(windows.view2)),
              msgWL("view2", WM_CAPTURECHANGED, 0, 0),
              optionalMsg("view1", WM_PAINT),
          });
    // A view has no frame, so its client area is as large as the window itself: 200 by 100.
    RECT client;
    GetClientRect(windows.view1, &client);
    EXPECT_EQ(200, client.right);
    EXPECT_EQ(100, client.bottom);
}

TEST_F(MessageProbe, HiddenWindowAndChild)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The first messages arrive inside CreateWindowExA, before the handle is returned, so the name
    // must be set in advance for them to be logged under it.
    nameNextWindow("hidden");
    HWND hidden = CreateWindowExA(0, RecordingClass::name(), "hidden", WS_OVERLAPPEDWINDOW, 10, 10,
                                  200, 100, nullptr, nullptr, instance, nullptr);
    nameNextWindow("child");
    HWND child = CreateWindowExA(0, RecordingClass::name(), "child", WS_CHILD | WS_VISIBLE, 5, 5,
                                 50, 40, hidden, nullptr, instance, nullptr);
    // The child is told its size, its position and that it is shown although its parent is hidden.
    // The hidden window has no WM_SIZE, WM_MOVE or WM_SHOWWINDOW in this list.
    check("creating a hidden window and a visible child",
          {
              msg("hidden", WM_GETMINMAXINFO),
              msg("hidden", WM_NCCREATE),
              msg("hidden", WM_NCCALCSIZE),
              msg("hidden", WM_CREATE),
              msg("child", WM_NCCREATE),
              msg("child", WM_NCCALCSIZE),
              msg("child", WM_CREATE),
              msgWL("child", WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 40)),
              msgWL("child", WM_MOVE, 0, MAKELPARAM(5, 5)),
              msgWL("hidden", WM_PARENTNOTIFY, WM_CREATE, handleParam(child)),
              msgW("child", WM_SHOWWINDOW, TRUE),
          });
    log().clear();
    // The visible state belongs to the child itself: both changes are reported while nothing can
    // be seen on the screen.
    ShowWindow(child, SW_HIDE);
    ShowWindow(child, SW_SHOW);
    check("hiding and showing the child of a hidden window",
          {msgW("child", WM_SHOWWINDOW, FALSE), msgW("child", WM_SHOWWINDOW, TRUE)});
    log().clear();
    // The first call changes the size and runs the whole sequence; the client area is 292 by 173,
    // the frame taking 8 and 27 pixels of 300 by 200. The second finds the size in place and ends
    // after WM_GETMINMAXINFO.
    SetWindowPos(hidden, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(hidden, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    check("resizing the hidden window twice to the same size",
          {
              msg("hidden", WM_WINDOWPOSCHANGING),
              msg("hidden", WM_GETMINMAXINFO),
              msgW("hidden", WM_NCCALCSIZE, TRUE),
              msg("hidden", WM_WINDOWPOSCHANGED),
              msgWL("hidden", WM_SIZE, SIZE_RESTORED, MAKELPARAM(292, 173)),
              msg("hidden", WM_WINDOWPOSCHANGING),
              msg("hidden", WM_GETMINMAXINFO),
          });
    log().clear();
    DestroyWindow(hidden);
    check("destroying the hidden window", {
                                              msg("hidden", WM_DESTROY),
                                              msg("child", WM_DESTROY),
                                              msg("child", WM_NCDESTROY),
                                              msg("hidden", WM_NCDESTROY),
                                          });
}

TEST_F(MessageProbe, CloseThroughTheDefaultProcedureDestroysTheWindow)
{
    createAndSettle();
    // Runs at once, so the window is gone when the call returns and no pumping is needed. The
    // children are not subclassed here, which leaves the main window's messages alone in the
    // table.
    SendMessageW(windows.main, WM_CLOSE, 0, 0);
    std::vector<ExpectedMessage> expected{
        msg("main", WM_CLOSE),
        msg("main", WM_WINDOWPOSCHANGING),
        msg("main", WM_WINDOWPOSCHANGED),
    };
    append(expected, deactivation("main"));
    append(expected, {msg("main", WM_DESTROY), msg("main", WM_NCDESTROY)});
    check("WM_CLOSE through DefWindowProc", expected);
    EXPECT_FALSE(IsWindow(windows.main));
    windows.main = nullptr;
}

// Without MOUSEEVENTF_ABSOLUTE, dx and dy are a relative movement, which the system may
// accelerate. The empty initialiser leaves the remaining fields zero.
INPUT mouseInput(DWORD flags, int dx = 0, int dy = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.dx = dx;
    input.mi.dy = dy;
    return input;
}

// A visible, sizable top-level window of the recording class in front.
HWND createFramedWindow()
{
    // The outer rectangle runs from (100, 100) to (500, 400), and the cursor positions in the
    // tests rely on it. The caller names the window beforehand, checks the handle for null and
    // destroys the window.
    HWND window =
        CreateWindowExA(0, RecordingClass::name(), "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                        100, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    return window;
}

// A press on the bottom-right corner of a sizable window, two movements and
// the release: the default procedure's sizing loop runs inside the dispatch of
// the press. The input comes from another thread while the loop runs; Wine's
// loop does not see movements that were queued before it started.
TEST_F(MessageProbe, SizingByTheFrame)
{
    nameNextWindow("top");
    HWND top = createFramedWindow();
    ASSERT_NE(top, nullptr);
    // The last pixel inside the bottom-right corner, as the right and bottom edges at 500 and 400
    // lie just outside the window.
    SetCursorPos(499, 399);
    // Waits until the cursor's arrival has been handled. This has to come before the filter, which
    // leaves out WM_SETCURSOR and would make the wait run to its limit.
    pumpUntil([] { return log().contains("top", WM_SETCURSOR); });
    pumpMessages();
    // Lists more than the table expects on purpose: a WM_MOUSEMOVE, WM_MOVING or WM_LBUTTONUP that
    // got through to the window would be logged and fail the comparison.
    log().keepOnly({WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_SIZING,
                    WM_MOVING, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE,
                    WM_SIZE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP,
                    WM_NCLBUTTONUP});
    log().clear();
    // A person's hand, one event at a time.
    runLoopWithHand({mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_MOVE, 20, 10),
                     mouseInput(MOUSEEVENTF_MOVE, 20, 20), mouseInput(MOUSEEVENTF_LEFTUP)});
    std::vector<ExpectedMessage> expected{
        msgW("top", WM_NCLBUTTONDOWN, HTBOTTOMRIGHT),
        msgW("top", WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT),
        msg("top", WM_GETMINMAXINFO),
        msg("top", WM_ENTERSIZEMOVE),
    };
    // One round for each of the two movements. Every one proposes a rectangle through WM_SIZING
    // and then applies it, with a WM_SIZE at its end.
    for (int i = 0; i < 2; ++i)
        append(expected,
               {msgW("top", WM_SIZING, WMSZ_BOTTOMRIGHT), msg("top", WM_WINDOWPOSCHANGING),
                msg("top", WM_GETMINMAXINFO), msg("top", WM_NCCALCSIZE),
                msg("top", WM_WINDOWPOSCHANGED), msgW("top", WM_SIZE, SIZE_RESTORED)});
    append(expected, {msgWL("top", WM_CAPTURECHANGED, 0, 0), msg("top", WM_EXITSIZEMOVE)});
    check("sizing by the frame", expected);
    log().keepOnly({});
    // The corner follows the cursor, however far the system's acceleration
    // took it.
    RECT rect{};
    GetWindowRect(top, &rect);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_GT(cursor.x, 499);
    // The corner keeps its distance from the cursor, one pixel in each direction as at the press.
    // With the cursor at x = 539 the right edge has to be at 540.
    EXPECT_EQ(500 + cursor.x - 499, rect.right);
    EXPECT_EQ(400 + cursor.y - 399, rect.bottom);
    DestroyWindow(top);
}

// The scan code stays zero, which is enough here, as the table checks the virtual key of the
// release and leaves lParam open.
INPUT keyInput(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Moving by the caption and giving up with Escape: the window goes back.
TEST_F(MessageProbe, MovingByTheCaptionAndEscape)
{
    nameNextWindow("top");
    HWND top = createFramedWindow();
    ASSERT_NE(top, nullptr);
    // Ten pixels below the window's top edge and so in the caption; the client area of a window of
    // this size and place starts at y = 123.
    SetCursorPos(300, 110);
    pumpUntil([] { return log().contains("top", WM_SETCURSOR); });
    pumpMessages();
    log().keepOnly({WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_SIZING,
                    WM_MOVING, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE,
                    WM_SIZE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE, WM_MOUSEMOVE, WM_KEYDOWN,
                    WM_KEYUP});
    log().clear();
    // The press of Escape ends the loop, so its release and that of the button find the window
    // back in normal dispatch. WM_KEYDOWN passes the filter but is not in the table, because the
    // loop consumes the press.
    runLoopWithHand({mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_MOVE, 20, 10),
                     keyInput(VK_ESCAPE, false), keyInput(VK_ESCAPE, true),
                     mouseInput(MOUSEEVENTF_LEFTUP)});
    // The release comes after the loop, wherever the cursor is then.
    pumpUntil([] { return log().contains("top", WM_KEYUP); });
    pumpMessages();
    // The window moves once with the mouse and once more after WM_EXITSIZEMOVE, when it returns to
    // where it started. That second round is the undoing, and the position checked below confirms
    // it.
    check("moving by the caption and Escape", {
                                                  msgW("top", WM_NCLBUTTONDOWN, HTCAPTION),
                                                  msgW("top", WM_SYSCOMMAND, SC_MOVE + HTCAPTION),
                                                  msg("top", WM_GETMINMAXINFO),
                                                  msg("top", WM_ENTERSIZEMOVE),
                                                  msgW("top", WM_MOVING, 0),
                                                  msg("top", WM_WINDOWPOSCHANGING),
                                                  msg("top", WM_WINDOWPOSCHANGED),
                                                  msg("top", WM_MOVE),
                                                  msgWL("top", WM_CAPTURECHANGED, 0, 0),
                                                  msg("top", WM_EXITSIZEMOVE),
                                                  msg("top", WM_WINDOWPOSCHANGING),
                                                  msg("top", WM_WINDOWPOSCHANGED),
                                                  msg("top", WM_MOVE),
                                                  msgW("top", WM_KEYUP, VK_ESCAPE),
                                              });
    log().keepOnly({});
    RECT rect{};
    GetWindowRect(top, &rect);
    EXPECT_EQ(100, rect.left);
    EXPECT_EQ(100, rect.top);
    DestroyWindow(top);
}

// Where the minimised window goes differs: Windows puts it out of sight at
// (-32000, -32000), as the stand-in does; Wine lines it up at the bottom left
// of the screen.
TEST_F(MessageProbe, MinimiseAndRestore)
{
    nameNextWindow("top");
    HWND top =
        CreateWindowExA(0, RecordingClass::name(), "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                        100, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(top, nullptr);
    // Creation and first showing are handled here, before the filter and the clear, so the log
    // starts with the minimising.
    pumpMessages();
    log().keepOnly({WM_QUERYOPEN, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCCALCSIZE, WM_MOVE,
                    WM_SIZE, WM_GETMINMAXINFO, WM_SHOWWINDOW});
    log().clear();
    ShowWindow(top, SW_MINIMIZE);
    // The client area shrinks to nothing, so WM_SIZE carries zero for both sides. The lParam of
    // WM_MOVE is left open because the place depends on the platform.
    check("minimise", {
                          msg("top", WM_WINDOWPOSCHANGING),
                          msg("top", WM_GETMINMAXINFO),
                          msgW("top", WM_NCCALCSIZE, TRUE),
                          msg("top", WM_WINDOWPOSCHANGED),
                          msgW("top", WM_MOVE, 0),
                          msgWL("top", WM_SIZE, SIZE_MINIMIZED, 0),
                      });
    EXPECT_TRUE(IsIconic(top));
    // Starts out as ones, so the zeros below show that the call has written them.
    RECT client{1, 1, 1, 1};
    GetClientRect(top, &client);
    EXPECT_EQ(0, client.right);
    EXPECT_EQ(0, client.bottom);
    log().clear();
    ShowWindow(top, SW_RESTORE);
    // WM_QUERYOPEN comes first, since the window may refuse to be restored. Afterwards the old
    // place is back: a client origin of (104, 123) and a size of 392 by 273, which is 400 by 300
    // less the frame's 8 and 27 pixels.
    check("restore", {
                         msg("top", WM_QUERYOPEN),
                         msg("top", WM_WINDOWPOSCHANGING),
                         msg("top", WM_GETMINMAXINFO),
                         msgW("top", WM_NCCALCSIZE, TRUE),
                         msg("top", WM_WINDOWPOSCHANGED),
                         msgWL("top", WM_MOVE, 0, MAKELPARAM(104, 123)),
                         msgWL("top", WM_SIZE, SIZE_RESTORED, MAKELPARAM(392, 273)),
                     });
    log().keepOnly({});
    DestroyWindow(top);
}
} // namespace

// Input as a person gives it, through the stand-in's injection: the window
// system routes it, and the translation sees the key state of the moment.
#include "ErrCapture.hpp"
#include "EventTestSupport.hpp"

#include <standin/failure_control.hpp>
#include <standin/joystick_control.hpp>
#include <standin/kernel_control.hpp>
#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace eventtest;
using kx::EventType;
using kx::Key;
using kx::MouseWheel;
using testsupport::ErrCapture;

namespace
{

// Injects keyboard, mouse and window activity and compares the events the library queues with an
// expected list. The Injected fixture starts each of its tests with a window that is taken over,
// focused and drained of events. Injection changes the input state at once, but messages are
// translated only when TestWindow::pump runs, so the place of each pump decides what an event
// reports; drain or only then empties the queue. The plain tests at the end create WindowImpl
// objects themselves and put back the process-wide settings they change.
class Injected : public ::testing::Test
{
protected:
    Injected()
    {
        // The input state outlives a single test, so held keys and buttons are cleared before the
        // window gets the focus.
        standin::resetInput();
        SetForegroundWindow(window.handle());
        SetFocus(window.handle());
        TestWindow::pump();
        // Activation can queue events of its own; dropping them lets a test compare the whole
        // queue.
        drain(impl);
        POINT origin{0, 0};
        // Converts the point in place: client (0, 0) becomes its screen position, the base for
        // moveTo.
        ClientToScreen(window.handle(), &origin);
        clientOrigin = origin;
    }
    // Runs before the members are destroyed, so input is reset while the window object still
    // exists.
    ~Injected() override { standin::resetInput(); }

    // Moves the cursor to a client position and lets the window see it.
    void moveTo(int x, int y)
    {
        // Injection works in screen coordinates. Positions outside the client area are allowed:
        // with a 300 x 200 area, (-25, 230) lies 25 pixels to the left and beyond the bottom edge.
        standin::moveMouse(clientOrigin.x + x, clientOrigin.y + y);
        TestWindow::pump();
    }

    // The queued events of the given kinds; the others are dropped.
    std::vector<kx::Event> only(std::initializer_list<EventType> types)
    {
        // Draining empties the whole queue, so a second call for other kinds finds nothing of the
        // same input. The order of the kept events is unchanged.
        std::vector<kx::Event> kept;
        for (const kx::Event& event : drain(impl))
            for (EventType type : types)
                if (event.type == type)
                    kept.push_back(event);
        return kept;
    }
    std::vector<kx::Event> keyEvents()
    {
        return only({EventType::KeyPressed, EventType::KeyReleased});
    }
    std::vector<kx::Event> textEvents() { return only({EventType::TextEntered}); }

    TestWindow window;
    // The initialiser calls into window, so window must stay declared above this member.
    kx::priv::WindowImpl& impl = window.takeOver();
    POINT clientOrigin{};
};

TEST_F(Injected, ModifiersAreTheKeyStateWhenTheMessageIsTranslated)
{
    // Each press is pumped on its own to fix the state it is translated with: Control alone, then
    // Control and Shift, then both for A. The three releases share one later pump, so even A's
    // release, injected first, carries no modifiers.
    standin::pressKey(VK_RCONTROL);
    TestWindow::pump();
    standin::pressKey(VK_RSHIFT);
    TestWindow::pump();
    standin::pressKey('A');
    TestWindow::pump();
    standin::releaseKey('A');
    standin::releaseKey(VK_RSHIFT);
    standin::releaseKey(VK_RCONTROL);
    // Translated only now: the releases are all in the key state already.
    TestWindow::pump();

    Modifiers control;
    control.control = true;
    Modifiers controlShift = control;
    controlShift.shift = true;
    EXPECT_TRUE(
        sameEvents({pressed(Key::RightControl, control), pressed(Key::RightShift, controlShift),
                    pressed(Key::A, controlShift), released(Key::A), released(Key::RightShift),
                    released(Key::RightControl)},
                   keyEvents()));
}

TEST_F(Injected, ModifierKeysOfBothSidesAndWindowsKeys)
{
    for (UINT key :
         {VK_LCONTROL, VK_LMENU, VK_LSHIFT, VK_LWIN, VK_RCONTROL, VK_RMENU, VK_RSHIFT, VK_RWIN})
    {
        // The pump between press and release matters: if both were queued first, the key would
        // already be up when its press is translated and the modifier flag would be missing.
        standin::pressKey(key);
        TestWindow::pump();
        standin::releaseKey(key);
        TestWindow::pump();
    }
    Modifiers alt;
    alt.alt = true;
    Modifiers control;
    control.control = true;
    Modifiers shift;
    shift.shift = true;
    Modifiers system;
    system.system = true;
    EXPECT_TRUE(sameEvents(
        {pressed(Key::LeftControl, control), released(Key::LeftControl), pressed(Key::LeftAlt, alt),
         released(Key::LeftAlt), pressed(Key::LeftShift, shift), released(Key::LeftShift),
         pressed(Key::LeftSystem, system), released(Key::LeftSystem),
         pressed(Key::RightControl, control), released(Key::RightControl),
         pressed(Key::RightAlt, alt), released(Key::RightAlt), pressed(Key::RightShift, shift),
         released(Key::RightShift), pressed(Key::RightSystem, system), released(Key::RightSystem)},
        keyEvents()));
}

// A keyboard's keys carry their scan codes, the extended ones with the
// prefix bit: the events name the physical key, and its state follows it.
TEST_F(Injected, KeysCarryThePhysicalKeyAndItsState)
{
    using Scancode = kx::Keyboard::Scancode;
    // The virtual key to inject and the two names expected for it. The scancode is always a real
    // one, while the key may be Unknown, as for VK_F20 and VK_OEM_102.
    struct Case
    {
        UINT virtualKey;
        Scancode scancode;
        Key key;
    };
    const Case cases[] = {
        {'Q', Scancode::Q, Key::Q},
        {VK_RCONTROL, Scancode::RightControl, Key::RightControl},
        {VK_RSHIFT, Scancode::RightShift, Key::RightShift},
        {VK_RMENU, Scancode::RightAlt, Key::RightAlt},
        {VK_UP, Scancode::Up, Key::Up},
        {VK_INSERT, Scancode::Insert, Key::Insert},
        {VK_DELETE, Scancode::Delete, Key::Delete},
        {VK_DIVIDE, Scancode::NumpadDivide, Key::Divide},
        {VK_NUMPAD3, Scancode::Numpad3, Key::Numpad3},
        {VK_F20, Scancode::F20, Key::Unknown},
        {VK_OEM_102, Scancode::NonUsBackslash, Key::Unknown},
    };
    for (const Case& c : cases)
    {
        standin::pressKey(c.virtualKey);
        TestWindow::pump();
        // The state has to be asked between the two injections, while the key is still held.
        EXPECT_TRUE(kx::Keyboard::isKeyPressed(c.scancode)) << c.virtualKey;
        standin::releaseKey(c.virtualKey);
        TestWindow::pump();
        EXPECT_FALSE(kx::Keyboard::isKeyPressed(c.scancode)) << c.virtualKey;
        // Drops the text that a key such as Q also produces and empties the queue for the next
        // case, so exactly one press and one release remain.
        const std::vector<kx::Event> events = keyEvents();
        ASSERT_EQ(events.size(), 2u) << c.virtualKey;
        for (const kx::Event& event : events)
        {
            EXPECT_EQ(event.key.scancode, c.scancode) << c.virtualKey;
            EXPECT_EQ(event.key.code, c.key) << c.virtualKey;
        }
    }
    // Without Num Lock the keypad's 7 is Home without the prefix: still the
    // keypad's key.
    standin::pressKey(VK_HOME, 0x47, false);
    TestWindow::pump();
    EXPECT_TRUE(kx::Keyboard::isKeyPressed(Scancode::Numpad7));
    standin::releaseKey(VK_HOME, 0x47, false);
    TestWindow::pump();
    EXPECT_FALSE(kx::Keyboard::isKeyPressed(Scancode::Numpad7));
    // Throws away the keypad 7 events, which would otherwise be counted with those of Enter below.
    keyEvents();
    // The keypad's Enter is the prefixed Enter.
    standin::pressKey(VK_RETURN, 0x1C, true);
    TestWindow::pump();
    EXPECT_TRUE(kx::Keyboard::isKeyPressed(Scancode::NumpadEnter));
    standin::releaseKey(VK_RETURN, 0x1C, true);
    TestWindow::pump();
    const std::vector<kx::Event> enter = keyEvents();
    // Stops the test here if events are missing, since the next lines index into the vector.
    ASSERT_EQ(enter.size(), 2u);
    EXPECT_EQ(enter[0].key.scancode, Scancode::NumpadEnter);
    EXPECT_EQ(enter[0].key.code, Key::Enter);
}

TEST_F(Injected, HeldKeyRepeatsOnlyWhenRepeatIsEnabled)
{
    for (bool repeat : {true, false})
    {
        SCOPED_TRACE(repeat ? "repeat on" : "repeat off");
        // Set in both rounds, so the result does not rest on the default setting.
        impl.setKeyRepeatEnabled(repeat);
        for (int i = 0; i < 3; ++i)
            standin::pressKey('Q'); // the second and third are auto-repeats
        standin::releaseKey('Q');
        TestWindow::pump();
        std::vector<kx::Event> expected = {pressed(Key::Q), text('q')};
        // With repeat on, three presses give three pairs of key and text. With it off only the
        // first pair is left, so repeated text is held back along with the repeated key. Either
        // way there is one release.
        if (repeat)
            expected = {pressed(Key::Q), text('q'),       pressed(Key::Q),
                        text('q'),       pressed(Key::Q), text('q')};
        expected.push_back(released(Key::Q));
        EXPECT_TRUE(sameEvents(expected, only({EventType::KeyPressed, EventType::KeyReleased,
                                               EventType::TextEntered})));
    }
}

TEST_F(Injected, TypedTextOutsideTheBasicPlaneIsOneCharacter)
{
    standin::typeUnit(L'\xE9');
    // This unit and the next are the two halves of one character: 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    standin::typeUnit(static_cast<wchar_t>(0xD83D));
    standin::typeUnit(static_cast<wchar_t>(0xDE00));
    standin::typeUnit(static_cast<wchar_t>(0xDC01)); // a low half alone
    TestWindow::pump();
    // Four units give three events. The first half of the pair queues nothing by itself, and the
    // low half without a partner is reported as character 0.
    EXPECT_TRUE(sameEvents({text(0xE9), text(0x1F600), text(0)}, textEvents()));
}

TEST_F(Injected, DragFromInsideToOutsideAndReleaseThere)
{
    const HWND handle = window.handle();
    // Entering the client area yields MouseEntered before the first MouseMoved.
    moveTo(150, 100);
    EXPECT_EQ(standin::trackedWindow(), handle) << "leave tracking asked on entering";
    standin::pressMouseButton(standin::MouseButton::Left);
    TestWindow::pump();
    moveTo(150, 110);
    // The capture is what keeps mouse messages coming once the cursor is outside the window.
    EXPECT_EQ(GetCapture(), handle);
    // Leaving with the button held reports MouseLeft once and then goes on reporting positions.
    // The negative x also shows that coordinates are read as signed.
    moveTo(-25, 230);
    EXPECT_EQ(GetCapture(), handle) << "the capture is kept outside";
    standin::releaseMouseButton(standin::MouseButton::Left);
    TestWindow::pump();
    // This move still arrives although the button is already up, and the capture is gone after it.
    // Hence the expected list ends with (-26, 231) and has nothing for (-40, 240).
    moveTo(-26, 231);
    EXPECT_EQ(GetCapture(), nullptr);
    moveTo(-40, 240); // no capture any more: this one goes elsewhere

    // Takes every kind of event, so an extra MouseLeft or a stray move would fail the comparison.
    const std::vector<kx::Event> events = drain(impl);
    EXPECT_TRUE(sameEvents({plain(EventType::MouseEntered), moved(150, 100),
                            button(EventType::MouseButtonPressed, kx::MouseButton::Left, 150, 100),
                            moved(150, 110), plain(EventType::MouseLeft), moved(-25, 230),
                            button(EventType::MouseButtonReleased, kx::MouseButton::Left, -25, 230),
                            moved(-26, 231)},
                           events));
}

TEST_F(Injected, CursorLeavingWithoutButtonsIsReportedOnce)
{
    // A neighbour to the right of the client area to move onto.
    const HWND neighbour = CreateWindowExW(
        0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, clientOrigin.x + TestWindow::clientWidth + 30,
        clientOrigin.y, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Showing another window may cause messages for ours; they are dispatched and dropped before
    // the cursor moves.
    TestWindow::pump();
    drain(impl);
    moveTo(10, 10);
    // The neighbour covers client x from 330 to 429, so 340 is inside it and the cursor has left
    // our window. The second move, to 345, must add nothing.
    moveTo(TestWindow::clientWidth + 40, 10);
    moveTo(TestWindow::clientWidth + 45, 10);
    // Row 199 is the last one of the client area and still counts as inside, so the cursor enters
    // anew.
    moveTo(20, TestWindow::clientHeight - 1);
    EXPECT_TRUE(
        sameEvents({plain(EventType::MouseEntered), moved(10, 10), plain(EventType::MouseLeft),
                    plain(EventType::MouseEntered), moved(20, TestWindow::clientHeight - 1)},
                   drain(impl)));
    DestroyWindow(neighbour);
}

TEST_F(Injected, WheelAtTheCursorInClientCoordinates)
{
    moveTo(30, 40);
    // Drops the enter and move events caused by placing the cursor.
    drain(impl);
    // A full wheel notch is 120. The turn of 60 gives 60 / 120 = 0 whole steps but a scroll of
    // 0.5. The horizontal turn has no stepped event, and its sign is reversed: 120 becomes -1.
    standin::turnWheel(120);
    standin::turnWheel(60);
    standin::turnWheel(120, true);
    TestWindow::pump();
    EXPECT_TRUE(sameEvents({stepped(1, 30, 40), scrolled(MouseWheel::Vertical, 1.0f, 30, 40),
                            stepped(0, 30, 40), scrolled(MouseWheel::Vertical, 0.5f, 30, 40),
                            scrolled(MouseWheel::Horizontal, -1.0f, 30, 40)},
                           drain(impl)));
}

TEST_F(Injected, HiddenCursorAndTrackingEndWithTheWindow)
{
    impl.setMouseCursorVisible(false);
    // Hiding takes effect at once, without a mouse move or a pump.
    EXPECT_EQ(standin::currentCursor(), nullptr);
    moveTo(50, 50);
    EXPECT_EQ(standin::trackedWindow(), window.handle());
    standin::pressMouseButton(standin::MouseButton::Right);
    TestWindow::pump();
    moveTo(51, 50);
    // The capture must really be held here, or finding none after the window is destroyed would
    // prove nothing.
    ASSERT_EQ(GetCapture(), window.handle());

    // Destroys the window directly, with the button down, the cursor hidden and leave tracking
    // active, so all three have to be undone by the destruction itself.
    DestroyWindow(window.handle());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(standin::trackedWindow(), nullptr);
    EXPECT_NE(standin::currentCursor(), nullptr) << "the arrow is back";
}

// The icon's pixels come in red, green, blue, alpha order; Windows takes
// blue, green, red, alpha.
TEST_F(Injected, IconPixelsAreHandedOverInTheSystemsOrder)
{
    // Two pixels of four bytes in one row. The first, 10 20 30 40, must come out as 30 20 10 40:
    // red and blue change places, green and alpha stay.
    const std::uint8_t pixels[] = {10, 20, 30, 40, 50, 60, 70, 80};
    impl.setIcon(2, 1, pixels);
    const auto icon =
        reinterpret_cast<HICON>(SendMessageW(window.handle(), WM_GETICON, ICON_BIG, 0));
    EXPECT_EQ(standin::iconPixels(icon),
              (std::vector<std::uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
    // One icon serves both sizes, which is why setting an icon raises the live count by one in the
    // next test.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window.handle(), WM_GETICON, ICON_SMALL, 0)),
              icon);
}

TEST_F(Injected, IconsAreReleasedWhenReplacedAndAtTheEnd)
{
    // Compared against a starting count, so icons that exist already do not matter.
    const int before = standin::liveIcons();
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 200);
    impl.setIcon(8, 8, pixels.data());
    EXPECT_EQ(standin::liveIcons(), before + 1);
    impl.setIcon(8, 8, pixels.data());
    EXPECT_EQ(standin::liveIcons(), before + 1) << "the first icon is gone";
    // Gives the takeover up while the fixture is still alive; impl is not used after this.
    window.release();
    EXPECT_EQ(standin::liveIcons(), before);
}

TEST_F(Injected, FocusRequestWhileAnotherThreadIsInFrontFlashesTheTaskbar)
{
    // Both values cross threads: other passes the window's handle to the test, and done tells the
    // thread to finish.
    std::atomic<HWND> other{nullptr};
    std::atomic<bool> done{false};
    std::thread foreground(
        [&]
        {
            // A window of another thread, in front of ours.
            const HWND front =
                CreateWindowExW(0, L"STATIC", L"front", WS_POPUP | WS_VISIBLE, 500, 500, 50, 50,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            SetForegroundWindow(front);
            // Stored only after the window was asked to the front, so the waiting test does not go
            // on too early.
            other = front;
            while (!done)
            {
                // Messages go to the thread that created the window, so that thread has to pump
                // them, and only it may destroy the window.
                TestWindow::pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            DestroyWindow(front);
        });
    while (!other)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(GetForegroundWindow(), other.load());

    impl.requestFocus();
    // The record and the foreground window are read while the other window still exists; once it
    // is destroyed the foreground may change.
    const standin::FlashRecord flash = standin::lastFlash(window.handle());
    EXPECT_EQ(GetForegroundWindow(), other.load()) << "the focus stays where it is";
    // Must come before join, which would otherwise wait for ever. No ASSERT is used while the
    // thread runs, because returning early would destroy a joinable thread and end the process.
    done = true;
    foreground.join();
    EXPECT_EQ(flash.calls, 1);
    EXPECT_EQ(flash.flags, DWORD(FLASHW_TRAY));
    EXPECT_EQ(flash.count, 3u);
    EXPECT_EQ(flash.timeout, 0u);
}

// A press on the bottom-right corner of the frame, movements and the release,
// all queued before the window looks for messages: the default procedure's
// sizing loop takes them inside the dispatch of the press.
TEST_F(Injected, FrameDragReportsOneResizeWithTheFinalSize)
{
    RECT frame{};
    GetWindowRect(window.handle(), &frame);
    // The right and bottom edges of a window rectangle lie just outside it, so the last pixel of
    // the frame is one less each way.
    const POINT corner{frame.right - 1, frame.bottom - 1};
    standin::moveMouse(corner.x, corner.y);
    TestWindow::pump();
    drain(impl);
    standin::pressMouseButton(standin::MouseButton::Left);
    // Five moves of 10 by 8 pixels end 50 to the right and 40 down, so the client area grows from
    // 300 x 200 to 350 x 240. The sizes in between must not be reported.
    for (int step = 1; step <= 5; ++step)
        standin::moveMouse(corner.x + 10 * step, corner.y + 8 * step);
    standin::releaseMouseButton(standin::MouseButton::Left);
    TestWindow::pump();

    const unsigned width = TestWindow::clientWidth + 50, height = TestWindow::clientHeight + 40;
    EXPECT_TRUE(sameEvents({resized(width, height)}, only({EventType::Resized})));
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(LONG(width), client.right);
    EXPECT_EQ(LONG(height), client.bottom);
    EXPECT_EQ(GetCapture(), nullptr) << "the loop gives the capture back";
}

// Minimising reports no size; restoring reports one only when the size differs
// from the last one reported.
TEST_F(Injected, MinimiseAndRestoreReportOnlyARealSizeChange)
{
    const HWND handle = window.handle();
    // The message carries a size of 0 x 0, yet 300 x 200 is reported, so the size comes from the
    // window itself. This also sets the last reported size that the later steps are measured
    // against.
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_TRUE(sameEvents({resized(TestWindow::clientWidth, TestWindow::clientHeight)},
                           only({EventType::Resized})));

    ShowWindow(handle, SW_MINIMIZE);
    TestWindow::pump();
    EXPECT_TRUE(IsIconic(handle));
    EXPECT_TRUE(sameEvents({}, only({EventType::Resized})));
    ShowWindow(handle, SW_RESTORE);
    TestWindow::pump();
    EXPECT_FALSE(IsIconic(handle));
    // The window is back at 300 x 200, the size reported last, so nothing is queued.
    EXPECT_TRUE(sameEvents({}, only({EventType::Resized})));

    // Restored to a larger normal position set while minimised.
    ShowWindow(handle, SW_MINIMIZE);
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length filled in beforehand and fails without it.
    placement.length = sizeof placement;
    GetWindowPlacement(handle, &placement);
    // This is the frame's rectangle, but the borders stay as they are, so the client area gains
    // the same 40 and 30 pixels and becomes 340 x 230.
    placement.rcNormalPosition.right += 40;
    placement.rcNormalPosition.bottom += 30;
    // Keeps the window minimised while the new position is stored, so the larger size shows only
    // on restoring.
    placement.showCmd = SW_SHOWMINNOACTIVE;
    SetWindowPlacement(handle, &placement);
    TestWindow::pump();
    EXPECT_TRUE(sameEvents({}, only({EventType::Resized})));
    ShowWindow(handle, SW_RESTORE);
    TestWindow::pump();
    EXPECT_TRUE(sameEvents({resized(TestWindow::clientWidth + 40, TestWindow::clientHeight + 30)},
                           only({EventType::Resized})));
}

// The procedure cannot be replaced (the second SetWindowLongPtrW fails): the
// window keeps the application's user data and procedure, the library adds
// no events and leaves the window alive.
TEST(FailedTakeover, LeavesTheWindowAsTheApplicationHadIt)
{
    TestWindow window;
    const HWND handle = window.handle();
    // A value that is easy to recognise, to show that the user data is put back and not merely
    // cleared.
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0x5A5A);
    ErrCapture errors;
    // Set up after the test's own call just above, so that call is not affected.
    standin::failSystemCall("SetWindowLongPtrW", ERROR_INVALID_PARAMETER, 1, 1);
    std::unique_ptr<kx::priv::WindowImpl> impl(kx::priv::WindowImpl::create(handle));
    // Cleared before the checks, so that the calls they make behave normally.
    standin::resetSystemFailures();
    EXPECT_EQ(errors.text(),
              "Failed to take over the window's messages: The parameter is incorrect.\n");
    EXPECT_EQ(GetWindowLongPtrW(handle, GWLP_USERDATA), 0x5A5A);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC)),
              TestWindow::procedure());
    // A window that was taken over would queue Closed for this message; an empty queue shows that
    // nothing is being translated.
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(impl->queuedEventCount(), 0u);
    // The window belongs to the application and has to outlive the library's object.
    impl.reset();
    EXPECT_TRUE(IsWindow(handle));
}

TEST(DpiAwareness, EveryTakeoverAsksAndReportsOnlyRealRefusals)
{
    // Answers forced on the two entry points; unforced ones behave as Windows
    // does and record the awareness.
    constexpr HRESULT newerAsWindows = 1;
    // Like the value above, this only marks an answer as not forced and is never passed on; the
    // forced answers in the table are FALSE and error codes.
    constexpr BOOL olderAsWindows = 2;
    // One combination of answers, with the error text expected and the awareness recorded, which
    // is -1 where no entry point accepted.
    struct Case
    {
        const char* name;
        bool shcore;
        HRESULT newer;
        BOOL older;
        std::string messages;
        int awareness;
    };
    const std::string line = "Failed to set process DPI awareness\n";
    // The older entry point is asked when the newer is absent or rejects the value, and each such
    // refusal prints a line. So two refusals print two lines, while E_ACCESSDENIED prints none and
    // ends the matter.
    const Case cases[] = {
        {"newer accepts", true, newerAsWindows, FALSE, "", 1},
        {"newer refuses the value, older accepts", true, E_INVALIDARG, olderAsWindows, line, 1},
        {"both refuse", true, E_INVALIDARG, FALSE, line + line, -1},
        {"newer denies: settled, older not asked", true, E_ACCESSDENIED, FALSE, "", -1},
        {"no Shcore: older accepts", false, newerAsWindows, olderAsWindows, "", 1},
        {"no Shcore: older refuses", false, newerAsWindows, FALSE, line, -1},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // The awareness belongs to the whole process, so what the previous case recorded or forced
        // is cleared first.
        standin::resetDpiAwareness();
        standin::setModuleAvailable("shcore.dll", testCase.shcore);
        if (testCase.newer != newerAsWindows)
            standin::setDpiAwarenessResult(testCase.newer);
        if (testCase.older != olderAsWindows)
            standin::setDpiAwareResult(testCase.older);
        ErrCapture messages;
        // Creating the object is enough to trigger the request, even with a null window handle.
        std::unique_ptr<kx::priv::WindowImpl> impl(kx::priv::WindowImpl::create(nullptr));
        EXPECT_EQ(messages.text(), testCase.messages);
        EXPECT_EQ(standin::processDpiAwareness(), testCase.awareness);
    }
    // Leaves the process as other tests expect it, with the library available again.
    standin::resetDpiAwareness();
    standin::setModuleAvailable("shcore.dll", true);
}

TEST(JoystickSnapshot, EachImplementationKeepsTheStatesOfItsConstruction)
{
    // Keeps joysticks plugged into the machine from changing the result.
    standin::useHostJoysticks(false);
    standin::removeFakeJoysticks();
    // Past the connection cache's delay, so the next construction asks.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::unique_ptr<kx::priv::WindowImpl> none(kx::priv::WindowImpl::create(nullptr));
    for (unsigned index = 0; index < kx::priv::Joystick::Count; ++index)
    {
        const kx::priv::JoystickState& state = none->getJoystickState(index);
        EXPECT_FALSE(state.connected) << index;
        // A disconnected joystick must read as centred with no button down, not as leftover
        // values.
        for (float axis : state.axes)
            EXPECT_EQ(axis, 0.0f);
        for (bool pressed : state.buttons)
            EXPECT_FALSE(pressed);
    }
    EXPECT_FLOAT_EQ(none->getJoystickThreshold(), 0.1f);

    standin::FakeJoystick pad;
    // The top of the raw range, expected as 100; the raw 0 set further down is expected as -100.
    pad.axisPosition[0] = 65535;
    // Binary 101: buttons 0 and 2 are down and button 1 is up.
    pad.buttons = 0x5;
    standin::connectFakeJoystick(2, pad);
    standin::connectFakeJoystick(7, pad); // the last number: 8 must not read it
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::unique_ptr<kx::priv::WindowImpl> first(kx::priv::WindowImpl::create(nullptr));
    // Changed between the two constructions, so first must keep 100 while second reads -100. No
    // wait is needed here: the connection is already known and only the axis is read again.
    standin::setFakeJoystickAxis(2, 0, 0);
    std::unique_ptr<kx::priv::WindowImpl> second(kx::priv::WindowImpl::create(nullptr));

    const kx::priv::JoystickState& early = first->getJoystickState(2);
    EXPECT_TRUE(early.connected);
    EXPECT_FLOAT_EQ(early.axes[0], 100.0f);
    EXPECT_TRUE(early.buttons[0]);
    EXPECT_FALSE(early.buttons[1]);
    EXPECT_TRUE(early.buttons[2]);
    EXPECT_FLOAT_EQ(second->getJoystickState(2).axes[0], -100.0f) << "polled again when built";
    // This object was built before any joystick was connected, so it goes on reporting none.
    EXPECT_FALSE(none->getJoystickState(2).connected) << "a snapshot does not change";
    // An index past the last joystick gives a disconnected state and not that of number 7.
    EXPECT_FALSE(first->getJoystickState(8).connected);

    // Removes the joysticks and turns the machine's own back on, as both settings outlast this
    // test.
    standin::removeFakeJoysticks();
    standin::useHostJoysticks(true);
}

} // namespace

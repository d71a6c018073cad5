// Native messages sent to a real window taken over by the library, and the
// events they must produce, in order.
#include "EventTestSupport.hpp"

#include "win32/WindowImplWin32.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <thread>

using namespace eventtest;
using kx::EventType;
using kx::Key;
using kx::MouseButton;
using kx::MouseWheel;

namespace
{

// One message as SendMessageW takes it, without the window: the handle is added when the case
// runs, so the table can be built from constants and packed parameters alone.
struct Message
{
    UINT id;
    // The extra mouse buttons name themselves in the high word, while the low word holds the
    // buttons still down. On their release the low word is 0, so the button can only be told from
    // the high word.
    WPARAM wParam;
    // Key messages pack the scan code and key state here, mouse messages the position as two
    // signed 16-bit halves. The press at (-21, -22) comes back negative only if each half is
    // sign-extended when read.
    LPARAM lParam;
};

// The expected list stands for the whole run of messages and is compared once at the end, so a
// message that must give nothing is tested simply by having no entry in it.
struct MessageCase
{
    const char* name;
    // When false, key-downs marked as repeats and the characters that follow them must vanish. The
    // same six messages for A give six events with repeat on and three with it off: press,
    // character, release.
    bool keyRepeat;
    std::vector<Message> messages;
    // Characters arrive as UTF-16 units, so a high surrogate gives no event until its partner
    // comes. 0xD83D then 0xDE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one event. A low
    // surrogate with no high one before it gives a character of 0 and must not spoil the unit
    // after it.
    std::vector<kx::Event> expected;
};

// The two Shift keys have scan codes of their own. Control and Alt use one code for both sides,
// and there the extended flag, the second argument of keyParam, makes the difference: scanControl
// with true must give RightControl.
constexpr unsigned scanA = 0x1E;
constexpr unsigned scanLeftShift = 0x2A;
constexpr unsigned scanRightShift = 0x36;
constexpr unsigned scanControl = 0x1D;
constexpr unsigned scanAlt = 0x38;

class Translation : public ::testing::Test
{
protected:
    TestWindow window;
    // Bound by calling the member declared above it, so window has to stay first: members are
    // initialised in the order of declaration. GoogleTest builds a new fixture for each test, so
    // capture, cursor and size state start afresh.
    kx::priv::WindowImpl& impl = window.takeOver();
};

TEST_F(Translation, MessagesGiveTheirEventsInOrder)
{
    const LPARAM downA = keyParam(scanA);
    // Differs from the first press only in the flag that says the key was already down, which is
    // how a held key's repeats are recognised.
    const LPARAM repeatA = keyParam(scanA, false, true);
    // A release has both flags set, as Windows sends it: the key was down before the message and
    // is now going up.
    const LPARAM upA = keyParam(scanA, false, true, true);
    // The mouse cases depend on the order of state changes. Crossing the edge queues MouseEntered
    // or MouseLeft before the move that caused it, and moves outside are still reported. So (300,
    // 200) is a plain move, (301, 200) gives MouseLeft and then the move, and (300, 199) gives
    // MouseEntered and then the move. A leave message while already outside adds nothing.
    const std::vector<MessageCase> cases = {
        {"key repeat on: every repeat is a press",
         true,
         {{WM_KEYDOWN, 'A', downA},
          {WM_CHAR, 'a', downA},
          {WM_KEYDOWN, 'A', repeatA},
          {WM_CHAR, 'a', repeatA},
          {WM_KEYDOWN, 'A', repeatA},
          {WM_KEYUP, 'A', upA}},
         {pressed(Key::A), text('a'), pressed(Key::A), text('a'), pressed(Key::A),
          released(Key::A)}},
        {"key repeat off: one press, one character, one release",
         false,
         {{WM_KEYDOWN, 'A', downA},
          {WM_CHAR, 'a', downA},
          {WM_KEYDOWN, 'A', repeatA},
          {WM_CHAR, 'a', repeatA},
          {WM_KEYDOWN, 'A', repeatA},
          {WM_KEYUP, 'A', upA}},
         {pressed(Key::A), text('a'), released(Key::A)}},
        {"left and right modifiers",
         true,
         {{WM_KEYDOWN, VK_CONTROL, keyParam(scanControl)},
          {WM_KEYDOWN, VK_CONTROL, keyParam(scanControl, true)},
          {WM_SYSKEYDOWN, VK_MENU, keyParam(scanAlt)},
          {WM_SYSKEYUP, VK_MENU, keyParam(scanAlt, true, true, true)},
          {WM_KEYDOWN, VK_SHIFT, keyParam(scanLeftShift)},
          {WM_KEYUP, VK_SHIFT, keyParam(scanRightShift, false, true, true)},
          {WM_KEYDOWN, VK_LWIN, keyParam(0x5B, true)},
          {WM_KEYDOWN, VK_RWIN, keyParam(0x5C, true)}},
         {pressed(Key::LeftControl), pressed(Key::RightControl), pressed(Key::LeftAlt),
          released(Key::RightAlt), pressed(Key::LeftShift), released(Key::RightShift),
          pressed(Key::LeftSystem), pressed(Key::RightSystem)}},
        {"keypad with Num Lock on, then off",
         true,
         {{WM_KEYDOWN, VK_NUMPAD0, keyParam(0x52)},
          {WM_KEYDOWN, VK_NUMPAD9, keyParam(0x49)},
          {WM_KEYDOWN, VK_ADD, keyParam(0x4E)},
          {WM_KEYDOWN, VK_DIVIDE, keyParam(0x35, true)},
          {WM_KEYDOWN, VK_DECIMAL, keyParam(0x53)},
          {WM_KEYDOWN, VK_INSERT, keyParam(0x52)},
          {WM_KEYDOWN, VK_PRIOR, keyParam(0x49)},
          {WM_KEYDOWN, VK_RETURN, keyParam(0x1C, true)}},
         {pressed(Key::Numpad0), pressed(Key::Numpad9), pressed(Key::Add), pressed(Key::Divide),
          pressed(Key::Unknown), pressed(Key::Insert), pressed(Key::PageUp), pressed(Key::Enter)}},
        {"characters: BMP, surrogate pair, lone low surrogate",
         true,
         {{WM_CHAR, 0xE9, 1},
          {WM_CHAR, 0xD83D, 1},
          {WM_CHAR, 0xDE00, 1},
          {WM_CHAR, 0xDC00, 1},
          {WM_CHAR, 0xFFFD, 1},
          {WM_CHAR, 0xDBFF, 1},
          {WM_CHAR, 0xDFFF, 1}},
         {text(0xE9), text(0x1F600), text(0), text(0xFFFD), text(0x10FFFF)}},
        {"buttons with their positions",
         true,
         {{WM_LBUTTONDOWN, MK_LBUTTON, point(1, 2)},
          {WM_LBUTTONUP, 0, point(3, 4)},
          {WM_RBUTTONDOWN, MK_RBUTTON, point(5, 6)},
          {WM_RBUTTONUP, 0, point(7, 8)},
          {WM_MBUTTONDOWN, MK_MBUTTON, point(9, 10)},
          {WM_MBUTTONUP, 0, point(11, 12)},
          {WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), point(13, 14)},
          {WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), point(15, 16)},
          {WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON2, XBUTTON2), point(17, 18)},
          {WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), point(19, 20)},
          {WM_LBUTTONDOWN, MK_LBUTTON, point(-21, -22)}},
         {button(EventType::MouseButtonPressed, MouseButton::Left, 1, 2),
          button(EventType::MouseButtonReleased, MouseButton::Left, 3, 4),
          button(EventType::MouseButtonPressed, MouseButton::Right, 5, 6),
          button(EventType::MouseButtonReleased, MouseButton::Right, 7, 8),
          button(EventType::MouseButtonPressed, MouseButton::Middle, 9, 10),
          button(EventType::MouseButtonReleased, MouseButton::Middle, 11, 12),
          button(EventType::MouseButtonPressed, MouseButton::Extra1, 13, 14),
          button(EventType::MouseButtonReleased, MouseButton::Extra1, 15, 16),
          button(EventType::MouseButtonPressed, MouseButton::Extra2, 17, 18),
          button(EventType::MouseButtonReleased, MouseButton::Extra2, 19, 20),
          button(EventType::MouseButtonPressed, MouseButton::Left, -21, -22)}},
        {"close and focus; unrelated messages give nothing",
         true,
         {{WM_CLOSE, 0, 0},
          {WM_SETFOCUS, 0, 0},
          {WM_KILLFOCUS, 0, 0},
          {WM_NULL, 0, 0},
          {WM_USER + 5, 1, 2}},
         {plain(EventType::Closed), plain(EventType::FocusGained), plain(EventType::FocusLost)}},
        {"the right and bottom edges count as inside",
         true,
         {{WM_MOUSEMOVE, 0, point(0, 0)},
          {WM_MOUSEMOVE, 0, point(300, 200)},
          {WM_MOUSEMOVE, 0, point(301, 200)},
          {WM_MOUSEMOVE, 0, point(300, 199)},
          {WM_MOUSEMOVE, 0, point(300, 201)},
          {WM_MOUSEMOVE, 0, point(-1, 0)},
          {WM_MOUSEMOVE, 0, point(299, 0)}},
         {plain(EventType::MouseEntered), moved(0, 0), moved(300, 200), plain(EventType::MouseLeft),
          moved(301, 200), plain(EventType::MouseEntered), moved(300, 199),
          plain(EventType::MouseLeft), moved(300, 201), moved(-1, 0),
          plain(EventType::MouseEntered), moved(299, 0)}},
        {"the platform's leave report ends the inside state once",
         true,
         {{WM_MOUSEMOVE, 0, point(10, 10)},
          {WM_MOUSELEAVE, 0, 0},
          {WM_MOUSELEAVE, 0, 0},
          {WM_MOUSEMOVE, 0, point(11, 10)}},
         {plain(EventType::MouseEntered), moved(10, 10), plain(EventType::MouseLeft),
          plain(EventType::MouseEntered), moved(11, 10)}},
    };

    for (const MessageCase& testCase : cases)
    {
        // One expectation serves every case, so the name is what tells a failing case from the
        // others.
        SCOPED_TRACE(testCase.name);
        // Each case needs a new takeover, because some leave state behind. The edge case ends at
        // (299, 0), inside the window, yet the next one expects MouseEntered on its very first
        // move.
        window.takeOver().setKeyRepeatEnabled(testCase.keyRepeat);
        // Fetched after the takeover above, since the fixture's reference was bound to the result
        // of the first one.
        kx::priv::WindowImpl& current = *window.impl();
        // SendMessageW to a window of the same thread returns after the window procedure has run,
        // so the events are queued when the loop ends and no pumping is needed.
        for (const Message& message : testCase.messages)
            SendMessageW(window.handle(), message.id, message.wParam, message.lParam);
        EXPECT_TRUE(sameEvents(testCase.expected, drain(current)));
    }
}

// A vertical turn gives two events: whole notches, cut towards zero, and the exact fraction of a
// 120-unit notch. So -180 gives -1 step and -1.5, and 60 gives 0 steps and 0.5. A horizontal turn
// gives the fraction alone, with its sign reversed.
TEST_F(Translation, WheelNotchesAndFractionsAtTheClientPosition)
{
    struct Case
    {
        UINT message;
        // Signed, because the direction is in the sign. The cast to WORD below keeps the bits, so
        // -360 travels as 0xFE98 in the high word and must be read back as a signed 16-bit value
        // to give -3 notches.
        short amount;
        std::vector<kx::Event> expected;
    };
    const int x = 40;
    const int y = 25;
    const std::vector<Case> cases = {
        {WM_MOUSEWHEEL, 120, {stepped(1, x, y), scrolled(MouseWheel::Vertical, 1.0f, x, y)}},
        {WM_MOUSEWHEEL, 60, {stepped(0, x, y), scrolled(MouseWheel::Vertical, 0.5f, x, y)}},
        {WM_MOUSEWHEEL, -360, {stepped(-3, x, y), scrolled(MouseWheel::Vertical, -3.0f, x, y)}},
        {WM_MOUSEWHEEL, -180, {stepped(-1, x, y), scrolled(MouseWheel::Vertical, -1.5f, x, y)}},
        // Less than a notch (a fine-grained wheel): no whole step.
        {WM_MOUSEWHEEL,
         100,
         {stepped(0, x, y), scrolled(MouseWheel::Vertical, static_cast<float>(100 / 120.0), x, y)}},
        // A tilt to the right reports a positive amount and scrolls negative.
        {WM_MOUSEHWHEEL, 120, {scrolled(MouseWheel::Horizontal, -1.0f, x, y)}},
        {WM_MOUSEHWHEEL, -60, {scrolled(MouseWheel::Horizontal, 0.5f, x, y)}},
    };
    // Wheel messages carry screen coordinates, unlike moves and buttons. The point is converted to
    // the screen before sending, and the events must bring it back to (40, 25) in the client area.
    POINT screen{x, y};
    ClientToScreen(window.handle(), &screen);
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.amount);
        SendMessageW(window.handle(), testCase.message,
                     MAKEWPARAM(0, static_cast<WORD>(testCase.amount)), point(screen.x, screen.y));
        EXPECT_TRUE(sameEvents(testCase.expected, drain(impl)));
    }
}

// The capture follows the button flags of the move messages, not the release message. Crossing the
// edge during the drag queues MouseLeft once, before the move to (-20, 250); the later moves
// outside must not repeat it.
TEST_F(Translation, DragOutsideKeepsTheCaptureUntilTheButtonsAreUp)
{
    const HWND handle = window.handle();
    SendMessageW(handle, WM_MOUSEMOVE, 0, point(150, 100));
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, point(150, 100));
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, point(150, 100));
    EXPECT_EQ(GetCapture(), handle);
    // Outside the client area on both axes. Windows goes on sending moves from there only to the
    // window that holds the capture, so losing it here would cut a real drag short.
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, point(-20, 250));
    EXPECT_EQ(GetCapture(), handle);
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, point(-30, 260));
    SendMessageW(handle, WM_LBUTTONUP, 0, point(-30, 260));
    EXPECT_EQ(GetCapture(), handle) << "the release alone does not give the capture back";
    // The first move without a button flag gives the capture back, even though the cursor is still
    // outside.
    SendMessageW(handle, WM_MOUSEMOVE, 0, point(-31, 260));
    EXPECT_EQ(GetCapture(), nullptr);

    EXPECT_TRUE(sameEvents(
        {plain(EventType::MouseEntered), moved(150, 100),
         button(EventType::MouseButtonPressed, MouseButton::Left, 150, 100), moved(150, 100),
         plain(EventType::MouseLeft), moved(-20, 250), moved(-30, 260),
         button(EventType::MouseButtonReleased, MouseButton::Left, -30, 260), moved(-31, 260)},
        drain(impl)));
}

// Every button holds the capture while it is down, the extra ones included.
TEST_F(Translation, EachButtonHeldKeepsTheCapture)
{
    const HWND handle = window.handle();
    // No button messages are sent: the flag in the move has to be enough to take the capture, and
    // its absence to release it. Each round ends without the capture, so the next one cannot pass
    // on what the last left.
    for (WPARAM held : {WPARAM(MK_LBUTTON), WPARAM(MK_RBUTTON), WPARAM(MK_MBUTTON),
                        WPARAM(MK_XBUTTON1), WPARAM(MK_XBUTTON2)})
    {
        SCOPED_TRACE(held);
        SendMessageW(handle, WM_MOUSEMOVE, held, point(150, 100));
        EXPECT_EQ(GetCapture(), handle);
        SendMessageW(handle, WM_MOUSEMOVE, 0, point(150, 100));
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// Between the two size-move messages, size changes queue nothing. The end compares the size with
// the one last reported and queues at most one event.
TEST_F(Translation, FrameDragReportsOneResizeAtItsEnd)
{
    const HWND handle = window.handle();
    SendMessageW(handle, WM_ENTERSIZEMOVE, 0, 0);
    // SetWindowPos makes Windows send the real size messages before it returns, so both steps have
    // reached the library when the queue is checked for being empty.
    SetWindowPos(handle, nullptr, 0, 0, 420, 330, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(handle, nullptr, 0, 0, 450, 360, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(sameEvents({}, drain(impl)));
    SendMessageW(handle, WM_EXITSIZEMOVE, 0, 0);
    // The sizes above include the frame, while the event gives the client area, so the expected
    // value is asked for instead of written down.
    const kx::Vector2u size = impl.getSize();
    EXPECT_TRUE(sameEvents({resized(size.x, size.y)}, drain(impl)));

    // A drag that ends where it started reports nothing.
    SendMessageW(handle, WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(handle, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    // Back to the size reported a moment ago, so the window did change during the drag but the
    // comparison at its end finds no difference.
    impl.setSize(size);
    SendMessageW(handle, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_TRUE(sameEvents({}, drain(impl)));
}

// A person dragging the bottom-right corner of the frame: the platform's own
// sizing loop runs, and only its end reports the size. The input comes from
// another thread while the loop runs, as a hand gives it.
TEST_F(Translation, FrameDragWithTheMouseReportsOneResize)
{
    const HWND handle = window.handle();
    SetForegroundWindow(handle);
    RECT frame{};
    GetWindowRect(handle, &frame);
    // The right and bottom of a window rectangle lie just past its last pixel, so two less is
    // still on the frame's corner, where a press starts sizing in both directions.
    SetCursorPos(frame.right - 2, frame.bottom - 2);
    TestWindow::pump();
    // Events and deliveries from before the drag are dropped, so the size reports and the end
    // marker looked for below can only come from it.
    drain(impl);
    window.clearDeliveries();
    // The sizing loop runs inside the dispatch of the button press and returns only when the drag
    // ends. This thread would be stuck in it and could never send the moves or the release. The
    // lambda captures nothing, so the two threads share no test data.
    std::thread hand(
        []
        {
            const DWORD flags[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_MOVE, MOUSEEVENTF_MOVE,
                                   MOUSEEVENTF_LEFTUP};
            for (DWORD flag : flags)
            {
                // The pause comes before each input, the first included, so the test thread is
                // pumping when the press arrives and the loop can handle each step on its own. The
                // four take about 600 ms.
                Sleep(150);
                INPUT input{};
                input.type = INPUT_MOUSE;
                input.mi.dwFlags = flag;
                // Without the absolute flag these are relative distances, which Windows may scale
                // by the pointer settings. Two moves ask for 40 by 30 in all, but the checks below
                // only require that the window grew.
                input.mi.dx = flag == MOUSEEVENTF_MOVE ? 20 : 0;
                input.mi.dy = flag == MOUSEEVENTF_MOVE ? 15 : 0;
                SendInput(1, &input, sizeof(INPUT));
            }
        });
    // The deliveries are recorded by the window procedure, which runs on this thread while it
    // pumps, so reading them here needs no lock.
    auto sawExit = [&]
    {
        for (const Delivery& delivery : window.deliveries())
            if (delivery.message == WM_EXITSIZEMOVE)
                return true;
        return false;
    };
    // The wait normally ends with the marker. The limit is for a drag that never started, which
    // then fails at the assertion below instead of pumping for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!sawExit() && std::chrono::steady_clock::now() < deadline)
    {
        TestWindow::pump();
        Sleep(10);
    }
    // Joined before the assertion, because a failing ASSERT returns from the test, and destroying
    // a std::thread that is still joinable ends the whole program.
    hand.join();
    TestWindow::pump();
    ASSERT_TRUE(sawExit());

    const kx::Vector2u size = impl.getSize();
    EXPECT_GT(size.x, unsigned(TestWindow::clientWidth));
    EXPECT_GT(size.y, unsigned(TestWindow::clientHeight));
    std::vector<kx::Event> sizes;
    // Real input also queues moves and button events, whose number depends on timing, so only the
    // size reports are compared.
    for (const kx::Event& event : drain(impl))
        if (event.type == EventType::Resized)
            sizes.push_back(event);
    EXPECT_TRUE(sameEvents({resized(size.x, size.y)}, sizes));
    // The cursor goes where the next windows are not.
    SetCursorPos(1900, 1050);
    TestWindow::pump();
}

// Minimising and restoring also move the focus; only the size reports matter
// here.
std::vector<kx::Event> sizeEvents(kx::priv::WindowImpl& impl)
{
    // The whole queue is emptied and the other events are dropped, so a call also clears the way
    // for the next step of the test.
    std::vector<kx::Event> sizes;
    for (const kx::Event& event : drain(impl))
        if (event.type == EventType::Resized)
            sizes.push_back(event);
    return sizes;
}

TEST_F(Translation, ResizeReportsChangesOnlyAndNeverTheMinimisedSize)
{
    const HWND handle = window.handle();
    // The first size report after the takeover tells the current size.
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, 0);
    // The message was sent with a size of 0 by 0 in its parameter, yet the event must hold the
    // real client size, so the parameter is not where the size comes from.
    EXPECT_TRUE(
        sameEvents({resized(TestWindow::clientWidth, TestWindow::clientHeight)}, drain(impl)));
    // The same message again: the size equals the one just reported, so nothing may be queued.
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_TRUE(sameEvents({}, drain(impl)));

    ShowWindow(handle, SW_MINIMIZE);
    TestWindow::pump();
    EXPECT_TRUE(IsIconic(handle));
    // Minimising must leave the last reported size untouched as well as queue nothing. If it were
    // overwritten, the restore below would look like a change.
    EXPECT_TRUE(sameEvents({}, sizeEvents(impl)));
    ShowWindow(handle, SW_RESTORE);
    TestWindow::pump();
    EXPECT_FALSE(IsIconic(handle));
    EXPECT_TRUE(sameEvents({}, sizeEvents(impl))) << "restored to the size last reported";

    impl.setSize({320, 240});
    TestWindow::pump();
    EXPECT_TRUE(sameEvents({resized(320, 240)}, sizeEvents(impl)));
}

// Each delivery records the state at the moment the application's procedure was called, queue
// length, capture and cursor included. That is how the test can see the order of the two sides.
TEST_F(Translation, TheApplicationProcedureSeesEveryMessageAfterTheTranslation)
{
    const HWND handle = window.handle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    SendMessageW(handle, WM_USER, 0, 0);
    SendMessageW(handle, WM_MOUSEMOVE, 0, point(5, 5));
    ASSERT_EQ(window.deliveries().size(), 3u);
    EXPECT_EQ(window.deliveries()[0].message, UINT(WM_CLOSE));
    EXPECT_EQ(window.deliveries()[0].queuedEvents, 1u) << "Closed was queued first";
    EXPECT_EQ(window.deliveries()[1].message, UINT(WM_USER));
    EXPECT_EQ(window.deliveries()[2].message, UINT(WM_MOUSEMOVE));
    // Closed from the first message, nothing from WM_USER, then MouseEntered and the move itself
    // make three, all queued before the application was called.
    EXPECT_EQ(window.deliveries()[2].queuedEvents, 3u);
    EXPECT_TRUE(IsWindow(handle)) << "the application decides what closing means";

    // Destroying the window gives back the capture and the hidden cursor
    // before the application sees WM_DESTROY; Windows itself still has them
    // in place at that moment. (The library's cancelling of leave tracking
    // names no kind of tracking, so Windows keeps the request; it ends with
    // the window.)
    impl.setMouseCursorVisible(false);
    // A move with a button flag takes the capture. The two assertions after it make sure there is
    // something to give back, or the checks during the destruction would prove nothing.
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, point(5, 5));
    ASSERT_EQ(GetCapture(), handle);
    ASSERT_EQ(GetCursor(), nullptr);
    window.clearDeliveries();
    DestroyWindow(handle);
    // Without this flag the loop would pass when no WM_DESTROY was delivered at all.
    bool sawDestroy = false;
    for (const Delivery& delivery : window.deliveries())
        if (delivery.message == WM_DESTROY)
        {
            sawDestroy = true;
            // The recorded values are used because asking Windows after DestroyWindow is too late:
            // a destroyed window holds no capture in any case.
            EXPECT_EQ(delivery.capture, nullptr);
            EXPECT_NE(delivery.cursor, nullptr);
        }
    EXPECT_TRUE(sawDestroy);
}

TEST_F(Translation, HiddenCursorIsSetAgainBeforeTheApplicationSeesSetCursor)
{
    const HWND handle = window.handle();
    impl.setMouseCursorVisible(false);
    EXPECT_EQ(GetCursor(), nullptr);
    // Puts a visible cursor in place behind the library's back, so a null cursor at the delivery
    // shows that it was hidden again for this message.
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    window.clearDeliveries();
    SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ASSERT_EQ(window.deliveries().size(), 1u);
    EXPECT_EQ(window.deliveries()[0].cursor, nullptr);

    impl.setMouseCursorVisible(true);
    // The reverse of the first half: the cursor is taken away, and the arrow must be back by the
    // time the application is called.
    SetCursor(nullptr);
    window.clearDeliveries();
    SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ASSERT_EQ(window.deliveries().size(), 1u);
    // Handles can be compared here because LoadCursorW gives the same shared handle each time for
    // a system cursor.
    EXPECT_EQ(window.deliveries()[0].cursor,
              LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    EXPECT_TRUE(sameEvents({}, drain(impl)));
}

TEST_F(Translation, DraggingTheFrameIsNotLimitedToTheScreen)
{
    MINMAXINFO info{};
    // A starting limit unlike the expected one, so a message that left the structure alone would
    // fail both checks.
    info.ptMaxTrackSize = {800, 600};
    SendMessageW(window.handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, 50000);
    EXPECT_EQ(info.ptMaxTrackSize.y, 50000);
    EXPECT_TRUE(sameEvents({}, drain(impl)));
}

// The table tests the ends of the ranges and the codes just past them: 0x2F lies right before '0',
// 0x40 right before 'A', and F16 follows the last function key that has a code.
TEST(VirtualKeys, MapTheWholeCodeAndNothingElse)
{
    using kx::priv::WindowImplWin32;
    struct Case
    {
        // The full width of the message parameter matters. 0x10041 would turn into 'A' (0x41) if
        // cut to 16 bits, and the last case if cut to 32, so both must give Unknown.
        WPARAM code;
        Key expected;
    };
    const Case cases[] = {
        {'0', Key::Num0},
        {'9', Key::Num9},
        {'A', Key::A},
        {'Z', Key::Z},
        {VK_F1, Key::F1},
        {VK_F15, Key::F15},
        {VK_F16, Key::Unknown},
        {VK_NUMPAD5, Key::Numpad5},
        {VK_SEPARATOR, Key::Unknown},
        {VK_SUBTRACT, Key::Subtract},
        {VK_MULTIPLY, Key::Multiply},
        {VK_BACK, Key::Backspace},
        {VK_TAB, Key::Tab},
        {VK_PAUSE, Key::Pause},
        {VK_ESCAPE, Key::Escape},
        {VK_SPACE, Key::Space},
        {VK_NEXT, Key::PageDown},
        {VK_END, Key::End},
        {VK_HOME, Key::Home},
        {VK_LEFT, Key::Left},
        {VK_UP, Key::Up},
        {VK_RIGHT, Key::Right},
        {VK_DOWN, Key::Down},
        {VK_DELETE, Key::Delete},
        {VK_APPS, Key::Menu},
        {VK_OEM_1, Key::Semicolon},
        {VK_OEM_PLUS, Key::Equal},
        {VK_OEM_COMMA, Key::Comma},
        {VK_OEM_MINUS, Key::Hyphen},
        {VK_OEM_PERIOD, Key::Period},
        {VK_OEM_2, Key::Slash},
        {VK_OEM_3, Key::Grave},
        {VK_OEM_4, Key::LeftBracket},
        {VK_OEM_5, Key::Backslash},
        {VK_OEM_6, Key::RightBracket},
        {VK_OEM_7, Key::Quote},
        {VK_LSHIFT, Key::Unknown},
        {VK_RMENU, Key::Unknown},
        {VK_CAPITAL, Key::Unknown},
        {VK_NUMLOCK, Key::Unknown},
        {VK_SNAPSHOT, Key::Unknown},
        {0x2F, Key::Unknown},
        {0x40, Key::Unknown},
        {0x5B, Key::LeftSystem},
        {0x10041, Key::Unknown},
        {WPARAM(0x1) << 40 | 'A', Key::Unknown},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(WindowImplWin32::virtualKeyToKey(testCase.code, 0), testCase.expected)
            << "virtual key 0x" << std::hex << testCase.code;
}

} // namespace

namespace
{

// Unlike the table's focus case, this one lets Windows send the messages itself. Both windows
// belong to this thread, as SetFocus requires.
TEST(FocusTranslation, RealFocusChangesAreReported)
{
    TestWindow other;
    TestWindow window;
    kx::priv::WindowImpl& impl = window.takeOver();
    // The focus starts on the window that is not taken over, and the events so far are dropped, so
    // that the next SetFocus is a real change and gives exactly one FocusGained.
    SetFocus(other.handle());
    TestWindow::pump();
    drain(impl);

    SetFocus(window.handle());
    TestWindow::pump();
    EXPECT_EQ(GetFocus(), window.handle());
    SetFocus(other.handle());
    TestWindow::pump();
    EXPECT_TRUE(
        sameEvents({plain(EventType::FocusGained), plain(EventType::FocusLost)}, drain(impl)));
}

} // namespace

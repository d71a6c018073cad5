// Taking a native window over and giving it back, and the window operations.
#include "ErrCapture.hpp"
#include "EventTestSupport.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

using namespace eventtest;
using kx::EventType;
using testsupport::ErrCapture;

namespace
{

// Runs the library's native window layer against Win32 window handles: an implementation is
// created over an existing window, messages are sent to that window, and the results are read back
// both from Win32 and from the implementation's queued events. The procedure stored under
// GWLP_WNDPROC, read by this helper, is what the takeover tests compare before and after an
// implementation's life. TestWindow stands for the application, with its own procedure and a
// record of the messages delivered to it. Where a test creates a handle by hand, the
// implementation over it ends before the handle is destroyed.
WNDPROC currentProcedure(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
}

TEST(WindowTakeover, InstallsTheLibraryProcedureAndPutsTheApplicationsBack)
{
    TestWindow window;
    const HWND handle = window.handle();
    // Fixes the starting point: without it, the inequality checked during the takeover would prove
    // nothing.
    ASSERT_EQ(currentProcedure(handle), TestWindow::procedure());

    kx::priv::WindowImpl& impl = window.takeOver();
    EXPECT_EQ(impl.getSystemHandle(), handle);
    EXPECT_NE(currentProcedure(handle), TestWindow::procedure());
    // SendMessageW to a window of the same thread calls its procedure directly, so the event is
    // queued by the time this returns and no pumping is needed.
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(impl.queuedEventCount(), 1u);

    window.release();
    EXPECT_EQ(currentProcedure(handle), TestWindow::procedure());
    // Forgets what was delivered during the takeover, so the single delivery counted below can
    // only come from the next WM_CLOSE.
    window.clearDeliveries();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    ASSERT_EQ(window.deliveries().size(), 1u) << "the application still gets its messages";
    EXPECT_TRUE(IsWindow(handle)) << "giving the window back does not destroy it";
}

TEST(WindowTakeover, ASecondTakeoverAfterTheFirstEndsRestoresTheOriginal)
{
    TestWindow window;
    window.takeOver();
    // No release() stands between the two calls, so one release at the end has to bring back the
    // procedure the window started with.
    window.takeOver();
    window.release();
    EXPECT_EQ(currentProcedure(window.handle()), TestWindow::procedure());
}

TEST(WindowTakeover, SystemControlKeepsItsOwnBehaviour)
{
    // The demo's views are system "STATIC" controls; their own procedure
    // still keeps the text.
    TestWindow parent;
    const HWND control =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, parent.handle(),
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(control, nullptr);
    // The control's procedure belongs to the system, not to TestWindow, so it is saved here for
    // the comparison after the block.
    const WNDPROC original = currentProcedure(control);
    {
        std::unique_ptr<kx::priv::WindowImpl> impl(kx::priv::WindowImpl::create(control));
        impl->setTitle(kx::String(L"view one"));
        wchar_t title[32] = {};
        // Within one process GetWindowTextW sends WM_GETTEXT, so this answer passes through the
        // procedure installed at that moment and shows that the control still receives what it
        // needs.
        GetWindowTextW(control, title, 32);
        EXPECT_EQ(std::wstring(title), L"view one");
        EXPECT_EQ(impl->getSize(), kx::Vector2u(120, 80));
        // The last pixel inside a 120 x 80 client area, as x runs from 0 to 119 and y from 0 to
        // 79. Being the first move over the control, it gives MouseEntered ahead of the move
        // itself.
        SendMessageW(control, WM_MOUSEMOVE, 0, point(119, 79));
        EXPECT_TRUE(sameEvents({plain(EventType::MouseEntered), moved(119, 79)}, drain(*impl)));
    }
    EXPECT_EQ(currentProcedure(control), original);
    DestroyWindow(control);
}

TEST(WindowTakeover, NullHandleGivesAnImplementationThatTakesNothingOver)
{
    std::unique_ptr<kx::priv::WindowImpl> impl(kx::priv::WindowImpl::create(nullptr));
    EXPECT_EQ(impl->getSystemHandle(), nullptr);
    EXPECT_EQ(impl->getSize(), kx::Vector2u(0, 0));
    EXPECT_EQ(impl->getPosition(), kx::Vector2i(0, 0));
    // These two calls have no result to compare; the test passes if they return without a crash.
    impl->setTitle(kx::String(L"nothing"));
    impl->setVisible(true);
}

TEST(WindowOperations, SizeIsTheClientAreaAndPositionTheOuterCorner)
{
    TestWindow window;
    kx::priv::WindowImpl& impl = window.takeOver();
    impl.setSize({400, 300});
    RECT client{};
    GetClientRect(window.handle(), &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height themselves.
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(impl.getSize(), kx::Vector2u(400, 300));

    impl.setPosition({60, 70});
    RECT frame{};
    GetWindowRect(window.handle(), &frame);
    EXPECT_EQ(frame.left, 60);
    EXPECT_EQ(frame.top, 70);
    EXPECT_EQ(impl.getPosition(), kx::Vector2i(60, 70));
    EXPECT_EQ(impl.getSize(), kx::Vector2u(400, 300)) << "moving keeps the size";

    impl.setVisible(false);
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    impl.setVisible(true);
    EXPECT_TRUE(IsWindowVisible(window.handle()));
}

TEST(WindowOperations, IconServesBothSizesAndReplacesThePreviousOne)
{
    TestWindow window;
    kx::priv::WindowImpl& impl = window.takeOver();
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 0);
    // Four bytes per pixel, so 16 * 16 * 4 = 1024 bytes and 256 steps. Green and blue keep their
    // 0, which leaves every pixel opaque red.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i + 0] = 255; // red
        pixels[i + 3] = 255;
    }
    ErrCapture messages;
    impl.setIcon(16, 16, pixels.data());
    const auto big = SendMessageW(window.handle(), WM_GETICON, ICON_BIG, 0);
    EXPECT_NE(big, 0);
    // WM_GETICON answers with the icon handle itself, so equal values mean one icon is used for
    // both sizes.
    EXPECT_EQ(SendMessageW(window.handle(), WM_GETICON, ICON_SMALL, 0), big);

    // The temporary vector lives until the end of this statement, so its pixels are there only
    // during the call.
    impl.setIcon(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 128).data());
    const auto second = SendMessageW(window.handle(), WM_GETICON, ICON_BIG, 0);
    EXPECT_NE(second, 0);
    EXPECT_EQ(SendMessageW(window.handle(), WM_GETICON, ICON_SMALL, 0), second);
    EXPECT_EQ(messages.text(), "");
}

TEST(WindowOperations, IconFailureIsReported)
{
    TestWindow window;
    kx::priv::WindowImpl& impl = window.takeOver();
    ErrCapture messages;
    impl.setIcon(16, 16, nullptr); // no pixels: nothing to read from
    EXPECT_EQ(messages.text(), "Failed to set the window's icon\n");
    EXPECT_EQ(SendMessageW(window.handle(), WM_GETICON, ICON_BIG, 0), 0);
}

TEST(WindowOperations, ProcessEventsPumpsOnlyWhenNothingWasTakenOver)
{
    TestWindow window;
    kx::priv::WindowImpl& impl = window.takeOver();
    // Unlike SendMessageW, this leaves the message in the thread's queue until some loop
    // dispatches it.
    PostMessageW(window.handle(), WM_CLOSE, 0, 0);
    kx::Event event;
    EXPECT_FALSE(impl.pollEvent(event)) << "the application pumps a window taken over";

    // An implementation without a window runs the thread's message loop.
    std::unique_ptr<kx::priv::WindowImpl> loose(kx::priv::WindowImpl::create(nullptr));
    // False because this implementation has no event of its own, yet the call dispatches the
    // waiting WM_CLOSE to the other window. The popEvent below finds Closed only because this ran
    // first.
    EXPECT_FALSE(loose->pollEvent(event));
    ASSERT_TRUE(impl.popEvent(event));
    EXPECT_EQ(event.type, EventType::Closed);
}

TEST(WindowOperations, FocusRequestOnTheForegroundThreadBringsTheWindowToTheFront)
{
    TestWindow window;
    kx::priv::WindowImpl& impl = window.takeOver();
    impl.requestFocus();
    TestWindow::pump();
    EXPECT_TRUE(impl.hasFocus());
    EXPECT_EQ(GetForegroundWindow(), window.handle());
}

// Focus means being the foreground window: a child that holds the keyboard
// focus inside the foreground window does not have it.
TEST(WindowOperations, FocusIsTheForegroundWindowsNotTheKeyboardFocus)
{
    TestWindow window;
    const HWND child =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window.handle(),
                        nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    kx::priv::WindowImpl& impl = window.takeOver();
    impl.requestFocus();
    TestWindow::pump();
    // Comes after the focus request and the pump, so that neither moves the keyboard focus away
    // from the child again.
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    std::unique_ptr<kx::priv::WindowImpl> childImpl(kx::priv::WindowImpl::create(child));
    EXPECT_FALSE(childImpl->hasFocus());
    EXPECT_TRUE(impl.hasFocus());
    childImpl.reset();
    DestroyWindow(child);
}

TEST(WindowOperations, DpiAwarenessAcceptedAgainWritesNothing)
{
    // Opened before the first takeover, so the empty text covers both.
    ErrCapture messages;
    TestWindow first;
    first.takeOver();
    TestWindow second;
    second.takeOver();
    EXPECT_EQ(messages.text(), "");
}

} // namespace

namespace
{

// The application's procedure keeps whatever cursor is set when asked.
LRESULT CALLBACK cursorKeeper(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // TRUE ends the handling of the message. DefWindowProcW would set a cursor of its own over the
    // frame and hide what the library did or left alone.
    if (message == WM_SETCURSOR)
        return TRUE;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The library sets its cursor (here the hidden one) over the client area only:
// over the frame the cursor is the application's business.
TEST(WindowOperations, CursorIsSetOverTheClientAreaOnly)
{
    // Zeroed, so hCursor stays null and the system has no class cursor to put back when the mouse
    // moves.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &cursorKeeper;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KelmoCursorKeeper";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    const HWND handle =
        CreateWindowExW(0, windowClass.lpszClassName, L"cursor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        10, 10, 200, 150, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(handle, nullptr);
    {
        std::unique_ptr<kx::priv::WindowImpl> impl(kx::priv::WindowImpl::create(handle));
        impl->setMouseCursorVisible(false);
        const HCURSOR arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // A known cursor that is not null, so both "left alone" and "hidden" can be told apart
        // below.
        SetCursor(arrow);
        // The low word of lParam is the hit-test code, here the caption and further down the
        // client area; the high word is the mouse message behind it.
        SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                     MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), arrow);
        SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // GetCursor gives null when no cursor is shown.
        EXPECT_EQ(GetCursor(), nullptr);
        impl->setMouseCursorVisible(true);
    }
    DestroyWindow(handle);
    // A class can't be unregistered while a window of it exists, so this follows DestroyWindow.
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

TEST(WindowTakeover, TwoImplementationsOverOneWindowDoNotLoop)
{
    TestWindow window;
    const HWND handle = window.handle();
    std::unique_ptr<kx::priv::WindowImpl> first(kx::priv::WindowImpl::create(handle));
    std::unique_ptr<kx::priv::WindowImpl> second(kx::priv::WindowImpl::create(handle));
    window.clearDeliveries();
    // If the two procedures passed the message to each other, this call would not return.
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(window.deliveries().size(), 1u) << "the application got the message once";
    EXPECT_EQ(second->queuedEventCount(), 1u);
    // Ended in the reverse order of their creation; the application's procedure is looked for only
    // once both are gone.
    second.reset();
    first.reset();
    EXPECT_EQ(currentProcedure(handle), TestWindow::procedure());
}

} // namespace

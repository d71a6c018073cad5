// Input as a person gives it: the screen-level event queue, and its routing
// to windows as Windows does it when the owning thread looks for messages.
// A mouse event is hit-tested (WM_NCHITTEST along the windows under the
// cursor, a transparent answer passing it to the window beneath), the parents
// hear of button presses (WM_PARENTNOTIFY), an inactive window is asked
// (WM_MOUSEACTIVATE), the cursor is set (WM_SETCURSOR), and then the client or
// non-client message is delivered. The capture window gets every mouse event
// in client coordinates. Keys go to the focus window, or as WM_SYS* keys to the
// active window when no window has the focus.
#include "WindowSystem.hpp"

#include <standin/window_control.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace standin::priv
{
namespace
{
// SendInput's callers may stamp their input; 0 asks for the system's time.
thread_local DWORD callersStamp = 0;

// The stamp is per thread, so an event injected by one thread never picks up the time another
// thread's SendInput caller chose.
DWORD inputTime()
{
    return callersStamp != 0 ? callersStamp : currentTime();
}

// A point read and written whole by any thread. Both coordinates share one
// 64-bit word, since a POINT's 4-byte alignment would make std::atomic<POINT>
// a library call with some compilers.
class AtomicPoint
{
public:
    operator POINT() const
    {
        // The low half holds x and the high half y. Going through std::int32_t brings the sign
        // back: an x of -1 is stored as 0xFFFFFFFF and read as -1. Relaxed order is enough because
        // the word publishes no other data.
        const std::uint64_t word = packed.load(std::memory_order_relaxed);
        return POINT{static_cast<LONG>(static_cast<std::int32_t>(word & 0xFFFFFFFFu)),
                     static_cast<LONG>(static_cast<std::int32_t>(word >> 32))};
    }
    AtomicPoint& operator=(POINT point)
    {
        // Each coordinate becomes unsigned 32-bit before it is widened. Widening a negative x
        // directly would fill the upper half with ones and destroy y.
        packed.store((static_cast<std::uint64_t>(static_cast<std::uint32_t>(point.y)) << 32) |
                         static_cast<std::uint32_t>(point.x),
                     std::memory_order_relaxed);
        return *this;
    }

private:
    std::atomic<std::uint64_t> packed{0};
};

struct MouseState
{
    // Moved by injected input, which may come from the X11 presenter's
    // thread while the program's thread reads it.
    AtomicPoint position;
    // Null while nothing is tracked. TME_NONCLIENT can stay behind in trackedFlags after this is
    // cleared, so the checks look at the window and at the TME_LEAVE or TME_HOVER bit.
    HWND tracked = nullptr;
    DWORD trackedFlags = 0;
    DWORD hoverTime = HOVER_DEFAULT;
    // Where and since when the cursor rests, for hover tracking.
    POINT restingAt{0, 0};
    DWORD restingSince = 0;
    // The DOWN message that could be the first half of a double click. It is 0 after a double
    // click and after resetInput, so the next press counts as a first one.
    UINT lastDown = 0;
    HWND lastDownWindow = nullptr;
    DWORD lastDownTime = 0;
    POINT lastDownPoint{0, 0};
};

MouseState& mouse()
{
    static MouseState instance;
    return instance;
}

// Where ClipCursor keeps the cursor; the whole desktop while it is free.
struct CursorClip
{
    std::mutex mutex;
    bool clipped = false;
    // Means something only while clipped is true. It is then never empty, which moveMouse relies
    // on when it clamps to right - 1 and bottom - 1.
    RECT area{};
};

CursorClip& cursorClip()
{
    static CursorClip instance;
    return instance;
}

// The area the cursor may be in: its right and bottom edges are outside.
RECT cursorArea()
{
    // The result is a copy taken under the lock. The mutex is not recursive, so a caller must not
    // hold it already; ClipCursor closes its own locked block before it asks.
    CursorClip& clip = cursorClip();
    std::lock_guard<std::mutex> guard(clip.mutex);
    return clip.clipped ? clip.area : RECT{0, 0, desktopWidth(), desktopHeight()};
}

// Set by SwapMouseButton: the physical left button then gives the right
// button's messages and the other way round. The key state keeps the
// physical buttons, as GetAsyncKeyState reports them on Windows.
std::atomic<bool> buttonsSwapped{false};

// The button a physical one means to windows.
MouseButton logicalButton(MouseButton physical)
{
    if (!buttonsSwapped)
        return physical;
    if (physical == MouseButton::Left)
        return MouseButton::Right;
    if (physical == MouseButton::Right)
        return MouseButton::Left;
    return physical;
}

// Guards rawQueue and is held only for the queue's own operations. Routing and sending happen
// outside it, since a window procedure that runs during a send may inject input and take this lock
// again.
std::mutex& rawMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::deque<RawInput>& rawQueue()
{
    static std::deque<RawInput> queue;
    return queue;
}

// Follows the parent links upwards. The answer is null when the window, or a parent on the way, no
// longer exists.
HWND topLevelOf(HWND handle)
{
    WindowPtr window = findWindow(handle);
    while (window && window->parent)
        window = findWindow(window->parent);
    return window ? window->handle : nullptr;
}

bool containsPoint(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// Gives the first visible window under the point that comes later in the list than `after`, or the
// first of all when `after` is null. hitTestAt passes the previous answer back to continue beneath
// it. If `after` has left the list meanwhile, nothing is found.
HWND topLevelAt(POINT point, HWND after)
{
    bool passed = after == nullptr;
    for (HWND top : topLevelWindows())
    {
        if (!passed)
        {
            passed = top == after;
            continue;
        }
        WindowPtr window = findWindow(top);
        if (window && (window->style & WS_VISIBLE) &&
            containsPoint(windowRectOnScreen(*window), point))
            return top;
    }
    return nullptr;
}

// The windows under the point from the top-level window down to the deepest
// visible, enabled child.
std::vector<HWND> chainAt(HWND top, POINT point)
{
    // The top-level window is in the chain even when the point lies on its frame.
    std::vector<HWND> chain{top};
    for (WindowPtr window = findWindow(top); window;)
    {
        WindowPtr next;
        // Children are looked for only inside the client area, so a point on a border or caption
        // ends the descent at this window.
        if (!containsPoint(clientRectOnScreen(*window), point))
            break;
        // The first matching child in list order wins, and its siblings are not considered, even
        // if the child later answers HTTRANSPARENT.
        for (HWND child : window->children)
        {
            WindowPtr candidate = findWindow(child);
            if (candidate && (candidate->style & WS_VISIBLE) && !(candidate->style & WS_DISABLED) &&
                containsPoint(windowRectOnScreen(*candidate), point))
            {
                next = candidate;
                break;
            }
        }
        if (next)
            chain.push_back(next->handle);
        window = next;
    }
    return chain;
}

// Only a window of the calling thread is really sent WM_NCHITTEST. For another thread's window the
// default answer is worked out here, so the caller does not wait for that thread, and that
// window's own handling has no say.
LRESULT askHitTest(HWND handle, POINT point)
{
    WindowPtr window = findWindow(handle);
    if (!window)
        return HTNOWHERE;
    if (window->thread != GetCurrentThreadId())
        return defaultHitTest(*window, point);
    return sendMessage(handle, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
}

struct Hit
{
    HWND window = nullptr;
    LRESULT code = HTNOWHERE;
};

// Asks the deepest child first, then its parents, then the next top-level window beneath. Every
// code but HTTRANSPARENT ends the search, HTNOWHERE and HTERROR included. Window procedures run
// during this, so the caller must check that the window still exists before using it.
Hit hitTestAt(POINT point)
{
    for (HWND top = topLevelAt(point, nullptr); top; top = topLevelAt(point, top))
    {
        const std::vector<HWND> chain = chainAt(top, point);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        {
            const LRESULT code = askHitTest(*it, point);
            if (code != HTTRANSPARENT)
                return Hit{*it, code};
        }
    }
    return Hit{};
}

// Gives 0 for a null or vanished window, which threadFor passes on as "nobody".
DWORD ownerThread(HWND window)
{
    WindowPtr found = findWindow(window);
    return found ? found->thread : 0;
}

// Sets `system` to true only when the foreground window's thread has no living focus window; the
// keys then go to the foreground window itself. A null result means there is no foreground window
// and the key has no receiver.
HWND keyTarget(bool* system)
{
    const HWND foreground = foregroundWindow();
    *system = false;
    if (!foreground)
        return nullptr;
    const DWORD thread = ownerThread(foreground);
    if (HWND focus = focusWindowOfThread(thread))
        if (IsWindow(focus))
            return focus;
    *system = true;
    return foreground;
}

// The thread that routes this event, or 0 when nobody would get it.
DWORD threadFor(const RawInput& input)
{
    // An event without a window takes the foreground away, so it belongs to the thread that has
    // the foreground now.
    if (input.kind == RawInput::Kind::Foreground)
        return ownerThread(input.window ? input.window : foregroundWindow());
    if (input.kind == RawInput::Kind::Key)
    {
        bool system = false;
        return ownerThread(keyTarget(&system));
    }
    // Capture outranks position: its thread gets the event even when the cursor is over another
    // thread's window.
    if (HWND capture = captureWindow())
        return ownerThread(capture);
    // Only rectangles are compared here and no message is sent, so any thread can ask. The real
    // hit test runs later in cookMouse, on the thread chosen here.
    return ownerThread(topLevelAt(input.point, nullptr));
}

bool isButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_XBUTTONDOWN;
}

// Turns a press into its double-click message when the class has CS_DBLCLKS and the same button
// went down in the same window at most 500 ms earlier and at most 2 pixels away on each axis. A
// press at (10,10) at time 1000 and another at (12,9) at 1400 make a pair; at 1501 the second
// would be a new first press. The unsigned time difference stays right when the clock wraps.
UINT doubleClickVariant(HWND window, UINT message, const RawInput& input)
{
    MouseState& state = mouse();
    WindowPtr found = findWindow(window);
    const bool isDouble = found && (found->windowClass->style & CS_DBLCLKS) &&
                          state.lastDown == message && state.lastDownWindow == window &&
                          input.time - state.lastDownTime <= 500 &&
                          std::abs(input.point.x - state.lastDownPoint.x) <= 2 &&
                          std::abs(input.point.y - state.lastDownPoint.y) <= 2;
    if (isDouble)
    {
        // Forgetting the press makes a quick third one a plain DOWN again instead of a second
        // double click.
        state.lastDown = 0;
        return message + 2; // the DBLCLK message follows the DOWN message
    }
    state.lastDown = message;
    state.lastDownWindow = window;
    state.lastDownTime = input.time;
    state.lastDownPoint = input.point;
    return message;
}

// Tells each ancestor in turn, with the point in that ancestor's own client coordinates. A window
// with WS_EX_NOPARENTNOTIFY ends the walk, so its higher ancestors hear nothing either. The next
// window is looked up after each send, so one destroyed by a handler ends the walk too.
void notifyParents(HWND window, UINT message, POINT screen)
{
    for (WindowPtr child = findWindow(window); child && child->parent;
         child = findWindow(child->parent))
    {
        if (child->exStyle & WS_EX_NOPARENTNOTIFY)
            break;
        POINT point = screen;
        ScreenToClient(child->parent, &point);
        sendMessage(child->parent, WM_PARENTNOTIFY, MAKEWPARAM(message, 0),
                    MAKELPARAM(point.x, point.y));
    }
}

// Returns false when the click was eaten by WM_MOUSEACTIVATE.
bool activateByMouse(HWND window, LRESULT hit, UINT message)
{
    const HWND top = topLevelOf(window);
    // The clicked window itself is compared, not its top-level window, so a child of the active
    // window is still asked.
    if (!top || window == GetActiveWindow())
        return true;
    const LRESULT answer = sendMessage(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                       MAKELPARAM(hit, message));
    // Activating and eating are separate answers: MA_ACTIVATEANDEAT activates and drops the click,
    // MA_NOACTIVATE leaves activation alone and delivers it. The handler may have destroyed the
    // top-level window, hence the IsWindow check.
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT && IsWindow(top))
        activateWindow(top, true);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// The low word carries the MK_ flags taken when the event was queued. X button messages also carry
// the button's number in the high word: pressing XBUTTON2 alone gives 0x00020040.
WPARAM mouseWParam(const RawInput& input, UINT message)
{
    WPARAM flags = input.keyFlags;
    if (message == WM_XBUTTONDOWN || message == WM_XBUTTONUP || message == WM_XBUTTONDBLCLK)
        flags |= static_cast<WPARAM>(input.data) << 16;
    return flags;
}

void deliverMouse(DWORD thread, const RawInput& input, HWND window, LRESULT hit, UINT message)
{
    MSG msg{window, message, 0, 0, input.time, input.point};
    // Client messages carry key flags and client coordinates; the non-client ones below carry the
    // hit code and screen coordinates.
    if (hit == HTCLIENT)
    {
        POINT client = input.point;
        ScreenToClient(window, &client);
        msg.wParam = mouseWParam(input, message);
        msg.lParam = MAKELPARAM(client.x, client.y);
    }
    else
    {
        // The non-client mouse messages have the same spacing as the client ones, so a shift of
        // the base is enough: WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 gives 0xA1, WM_NCLBUTTONDOWN.
        msg.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = static_cast<WPARAM>(hit);
        if (message == WM_XBUTTONDOWN || message == WM_XBUTTONUP)
            msg.wParam |= static_cast<WPARAM>(input.data) << 16;
        msg.lParam = MAKELPARAM(input.point.x, input.point.y);
    }
    postInputMessage(thread, msg);
}

// The wheel goes where the cursor is, with the position in screen coordinates.
void deliverWheel(DWORD thread, const RawInput& input, HWND window)
{
    // The data is the wheel step as an unsigned 16-bit value, so a step of -120 arrives as 0xFF88
    // and gives 0xFF880000 with no keys held.
    const WPARAM wParam = input.keyFlags | (static_cast<WPARAM>(input.data & 0xFFFF) << 16);
    postInputMessage(thread,
                     MSG{window, input.message, wParam, MAKELPARAM(input.point.x, input.point.y),
                         input.time, input.point});
}

// Moving further than the hover rectangle's half width (SPI_GETMOUSEHOVERWIDTH,
// 4 pixels) starts the rest again.
void noteRest(const RawInput& input)
{
    MouseState& state = mouse();
    // The resting place matters only to hover tracking, so other events and movements without it
    // leave the fields alone.
    if (input.kind != RawInput::Kind::Move || !(state.trackedFlags & TME_HOVER))
        return;
    // The distance is measured from where the rest began, not from the last event, so a slow drift
    // adds up: with the rest at x = 100, 102 keeps it and 103 starts a new one.
    if (std::abs(input.point.x - state.restingAt.x) > 2 ||
        std::abs(input.point.y - state.restingAt.y) > 2)
    {
        state.restingAt = input.point;
        state.restingSince = input.time;
    }
}

// Turns one raw mouse event into messages on the thread that routes it. Most steps send to window
// procedures, which may destroy the window, so it is checked again after each group of them.
void cookMouse(DWORD thread, const RawInput& input)
{
    noteRest(input);
    const UINT base = input.kind == RawInput::Kind::Move ? WM_MOUSEMOVE : input.message;
    const bool wheel = input.kind == RawInput::Kind::Wheel;
    if (HWND capture = captureWindow())
    {
        // Under capture there is no hit test, so whether the tracked window was left is decided
        // from the cursor position alone.
        checkMouseLeaveAt(nullptr, HTNOWHERE);
        if (wheel)
            deliverWheel(thread, input, capture);
        else
            deliverMouse(thread, input, capture, HTCLIENT, base);
        return;
    }
    const Hit hit = hitTestAt(input.point);
    // Runs before the early return below, so that a tracked window hears of the cursor leaving
    // even when nothing is hit.
    checkMouseLeaveAt(hit.window, hit.code);
    if (!hit.window || !IsWindow(hit.window))
        return;
    UINT message = base;
    if (isButtonDown(base))
    {
        // Only client presses take part in double clicks; a non-client press neither completes one
        // nor is remembered.
        if (hit.code == HTCLIENT)
            message = doubleClickVariant(hit.window, base, input);
        // The parents and WM_MOUSEACTIVATE get the plain DOWN message in `base`, even when the
        // window itself is about to receive the double-click form.
        notifyParents(hit.window, base, input.point);
        if (!activateByMouse(hit.window, hit.code, base))
            return;
    }
    if (!IsWindow(hit.window))
        return;
    sendMessage(hit.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(hit.window),
                MAKELPARAM(hit.code, base));
    // A window that answered HTERROR or HTNOWHERE has had its WM_SETCURSOR but gets no mouse
    // message.
    if (hit.code == HTERROR || hit.code == HTNOWHERE || !IsWindow(hit.window))
        return;
    if (wheel)
        deliverWheel(thread, input, hit.window);
    else
        deliverMouse(thread, input, hit.window, hit.code, message);
}

// Whether a key went down while Alt was held: Alt's own release then comes as
// WM_KEYUP, since the menu it would open is not wanted.
bool& altUsedInChord()
{
    static bool used = false;
    return used;
}

// Decides between WM_KEY* and WM_SYSKEY*, and keeps the chord flag up to date on the way, so it
// must see each key once and in order. Alt down clears the flag and F down sets it, so the Alt
// release that follows is a WM_KEYUP; Alt pressed and released alone ends in WM_SYSKEYUP. `key`
// must be the generic code, as VK_LMENU would not match.
bool isSystemKey(const RawInput& input, UINT key, bool system)
{
    if (key == VK_MENU)
    {
        bool& chord = altUsedInChord();
        if (!input.up)
            chord = false;
        return !input.controlDown && !(input.up && chord);
    }
    if (input.altDown && !input.up)
        altUsedInChord() = true;
    // Ctrl and Alt together, which is also how AltGr appears, give ordinary key messages.
    const bool altChord = input.altDown && !input.controlDown;
    return system || altChord || key == VK_F10;
}

// The extended bit is the input's own: SendInput sets it only with
// KEYEVENTF_EXTENDEDKEY, the control interface with the key's usual code.
void cookKey(DWORD thread, const RawInput& input)
{
    bool system = false;
    const HWND target = keyTarget(&system);
    if (!target)
        return;
    const bool extended = input.extended;
    const UINT key = genericKey(input.virtualKey);
    const bool sysKey = isSystemKey(input, key, system);
    UINT message = input.up ? WM_KEYUP : WM_KEYDOWN;
    if (sysKey)
        message = input.up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    // Bits 0 to 15 are the repeat count, always 1 here, and bits 16 to 23 the scan code. Releasing
    // a key with scan code 0x1E and no modifiers ends as 0xC01E0001.
    LPARAM lParam = 1 | (static_cast<LPARAM>(input.scanCode & 0xFF) << 16);
    // A packet key has a 16-bit character unit in place of a scan code, so eight bits would cut it
    // off.
    if (key == VK_PACKET)
        lParam = 1 | (static_cast<LPARAM>(input.scanCode & 0xFFFF) << 16);
    if (extended)
        lParam |= 1 << 24;
    // Bit 29 says that Alt is held. F10 alone, or a key sent while no window has the focus, is a
    // system key without it.
    if (sysKey && input.altDown)
        lParam |= 1 << 29;
    // Bit 30 says the key was down before this message, which holds for a repeat and for every
    // release.
    if (input.repeat || input.up)
        lParam |= 1 << 30;
    if (input.up)
        lParam |= static_cast<LPARAM>(1u << 31);
    // This state follows the messages as the thread takes them, while pressKeyState changed at the
    // moment of injection. It gets the sided key, though the message carries the generic one.
    noteKeyMessage(input.virtualKey, !input.up);
    // The trip through DWORD keeps the upper half of a 64-bit LPARAM zero when bit 31 is set.
    const MSG msg{target,     message,    key, static_cast<LPARAM>(static_cast<DWORD>(lParam)),
                  input.time, input.point};
    // The character is noted before the message is posted, so it is already there when the message
    // is taken.
    if (key == VK_PACKET)
        notePacketCharacter(msg, input.scanCode & 0xFFFF);
    postInputMessage(thread, msg);
}

void cook(DWORD thread, const RawInput& input)
{
    switch (input.kind)
    {
    case RawInput::Kind::Key:
        cookKey(thread, input);
        break;
    case RawInput::Kind::Foreground:
        // A null window means the foreground goes to no window of this program's choosing: the
        // thread just leaves it.
        if (input.window)
            activateWindow(input.window, false);
        else
            leaveForeground(thread);
        break;
    default:
        cookMouse(thread, input);
        break;
    }
}

// Takes the oldest screen event when this thread is the one to route it.
bool takeRaw(DWORD thread, RawInput* input)
{
    // Loops only past events that nobody owns; these are dropped so that they do not hold up the
    // ones behind them.
    for (;;)
    {
        RawInput front;
        {
            std::lock_guard<std::mutex> guard(rawMutex());
            if (rawQueue().empty())
                return false;
            front = rawQueue().front();
        }
        // The owner is worked out now, not when the event was queued, because earlier events may
        // have moved the focus, the capture or the foreground since.
        const DWORD owner = threadFor(front);
        if (owner != 0 && owner != thread)
        {
            // The event stays at the front for its own thread. Younger events wait behind it, even
            // those meant for the calling thread, which keeps the screen's order across threads.
            wakeThread(owner);
            return false;
        }
        {
            std::lock_guard<std::mutex> guard(rawMutex());
            if (rawQueue().empty())
                return false;
            rawQueue().pop_front();
        }
        if (owner == thread)
        {
            *input = front;
            return true;
        }
        // Over the bare desktop: no window hears of it, but a tracked one is left.
        if (front.kind == RawInput::Kind::Move)
            checkMouseLeave();
    }
}

// Posted rather than sent, so the window hears of it when its thread next takes posted messages.
void sendLeave(HWND window, DWORD flags)
{
    const UINT message = (flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE;
    PostMessageW(window, message, 0, 0);
}

int buttonKey(MouseButton button)
{
    switch (button)
    {
    case MouseButton::Right:
        return VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    case MouseButton::Extra1:
        return VK_XBUTTON1;
    case MouseButton::Extra2:
        return VK_XBUTTON2;
    default:
        return VK_LBUTTON;
    }
}

// Both extra buttons share one message; the event's data tells them apart.
UINT buttonMessage(MouseButton button, bool down)
{
    switch (button)
    {
    case MouseButton::Right:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case MouseButton::Extra1:
    case MouseButton::Extra2:
        return down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
    default:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

void queueButton(MouseButton button, bool down)
{
    // The key state must change before queueRawInput reads the flags, so that a press already
    // includes its own MK_ flag and a release no longer does. It takes the physical button and the
    // message the logical one: with swapped buttons, physical left sets VK_LBUTTON but sends
    // WM_RBUTTONDOWN.
    pressKeyState(static_cast<UINT>(buttonKey(button)), down);
    RawInput input;
    input.kind = RawInput::Kind::Button;
    input.point = mouse().position;
    input.message = buttonMessage(logicalButton(button), down);
    input.data = button == MouseButton::Extra1   ? XBUTTON1
                 : button == MouseButton::Extra2 ? XBUTTON2
                                                 : 0;
    input.time = inputTime();
    queueRawInput(input);
}

// The key state knows left and right; a generic modifier is one of the two.
unsigned sidedKey(unsigned virtualKey, unsigned scanCode, bool extended)
{
    switch (virtualKey)
    {
    case VK_SHIFT:
        // Neither Shift key is told apart by the extended bit, so scan code 0x36 marks the right
        // one. Ctrl and Alt use the extended bit.
        return scanCode == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return virtualKey;
    }
}

// A key by virtual key; a scan code of 0 is the key's usual one when
// `usualScanCode`, else it stays 0 as SendInput leaves it.
void queueKey(unsigned virtualKey, unsigned scanCode, bool extended, bool up,
              bool usualScanCode = true)
{
    virtualKey = sidedKey(virtualKey, scanCode, extended);
    RawInput input;
    input.kind = RawInput::Kind::Key;
    input.virtualKey = virtualKey;
    input.extended = extended;
    // When the usual scan code is looked up, the lookup is also given the extended bit to fill in.
    // A scan code supplied by the caller leaves that bit as passed.
    input.scanCode =
        (scanCode || !usualScanCode) ? scanCode : typedScanCode(virtualKey, &input.extended);
    // Must be read before pressKeyState below, or every first press would look like a repeat.
    input.repeat = !up && keyIsDown(virtualKey);
    input.up = up;
    pressKeyState(virtualKey, !up);
    // Read after the key itself has been entered in the state, so pressing Alt already counts as
    // Alt being held.
    input.altDown = keyIsDown(VK_MENU);
    input.controlDown = keyIsDown(VK_CONTROL);
    input.time = inputTime();
    queueRawInput(input);
}
} // namespace

// Undoes sidedKey: messages name the generic modifier, while the key state is entered by side.
UINT genericKey(UINT virtualKey)
{
    switch (virtualKey)
    {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return virtualKey;
    }
}

void queueRawInput(const RawInput& event)
{
    RawInput input = event;
    // Replaces whatever flags the caller set. They are fixed at queueing time, so a click made
    // with Shift held keeps MK_SHIFT even if the key is up before the thread reads it.
    input.keyFlags = mouseKeyFlags();
    {
        std::lock_guard<std::mutex> guard(rawMutex());
        std::deque<RawInput>& queue = rawQueue();
        // A movement not yet read is replaced by the next one: the thread
        // sees one WM_MOUSEMOVE at the latest position.
        if (input.kind == RawInput::Kind::Move && !queue.empty() &&
            queue.back().kind == RawInput::Kind::Move && queue.back().keyFlags == input.keyFlags)
            queue.back() = input;
        else
            queue.push_back(input);
    }
    // Only wakes the likely reader; takeRaw decides the owner afresh. With no owner the event
    // simply waits until some thread looks for input.
    const DWORD owner = threadFor(input);
    if (owner)
        wakeThread(owner);
}

// Finished messages come first; only when this thread has none left is the next raw event routed.
// Routing sends messages to window procedures, so a call that merely peeks can run them.
bool takeInputMessage(DWORD thread, HWND filter, UINT first, UINT last, bool remove, MSG* msg)
{
    for (;;)
    {
        if (takeCookedInput(thread, filter, first, last, remove, msg))
            return true;
        // Input that is waiting but does not match the filter stops the routing here, so later
        // events are not hit-tested before the earlier ones are read.
        if (hasCookedInput(thread))
            return false;
        RawInput input;
        if (!takeRaw(thread, &input))
            return false;
        // An event may yield no message, such as a click eaten by WM_MOUSEACTIVATE, so the loop
        // looks again instead of returning.
        cook(thread, input);
    }
}

WPARAM mouseKeyFlags()
{
    WPARAM flags = 0;
    // The flags name the buttons as the messages do.
    const bool swapped = buttonsSwapped;
    // The key state holds physical buttons, so with swapped buttons a held physical left button
    // shows up as MK_RBUTTON, in line with its messages.
    if (keyIsDown(swapped ? VK_RBUTTON : VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (keyIsDown(swapped ? VK_LBUTTON : VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (keyIsDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (keyIsDown(VK_XBUTTON1))
        flags |= MK_XBUTTON1;
    if (keyIsDown(VK_XBUTTON2))
        flags |= MK_XBUTTON2;
    if (keyIsDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (keyIsDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

POINT cursorPosition()
{
    return mouse().position;
}

// Ends the tracking and posts the leave message once the cursor is out of the tracked area. Cheap
// to call for each event, as it returns at once unless TME_LEAVE was asked for.
void checkMouseLeaveAt(HWND window, LRESULT hit)
{
    MouseState& state = mouse();
    if (!state.tracked || !(state.trackedFlags & TME_LEAVE))
        return;
    const bool nonClient = (state.trackedFlags & TME_NONCLIENT) != 0;
    // Client tracking counts as inside only on HTCLIENT, so moving from the client area onto the
    // same window's caption is already a leave.
    bool inside = window == state.tracked && (nonClient ? hit != HTCLIENT : hit == HTCLIENT);
    // Without a window there is no hit code to judge by, so `hit` is ignored and the cursor
    // position against the tracked window decides.
    if (!window)
    {
        WindowPtr tracked = findWindow(state.tracked);
        inside = tracked && isVisibleOnScreen(*tracked) &&
                 containsPoint(clientRectOnScreen(*tracked), state.position);
    }
    if (inside)
        return;
    const HWND leaving = state.tracked;
    const DWORD flags = state.trackedFlags;
    // A request is good for one leave message and is cleared before posting. A pending hover
    // request goes with it.
    state.tracked = nullptr;
    state.trackedFlags = 0;
    if (IsWindow(leaving))
        sendLeave(leaving, flags);
}

void checkMouseHover(DWORD thread)
{
    MouseState& state = mouse();
    if (!state.tracked || !(state.trackedFlags & TME_HOVER))
        return;
    WindowPtr window = findWindow(state.tracked);
    // Only the tracked window's own thread reports the hover; other threads return without
    // changing anything.
    if (!window || window->thread != thread)
        return;
    const DWORD hoverTime = state.hoverTime == HOVER_DEFAULT ? 400 : state.hoverTime;
    // Unsigned subtraction keeps the elapsed time right when GetTickCount wraps.
    if (GetTickCount() - state.restingSince < hoverTime)
        return;
    const bool nonClient = (state.trackedFlags & TME_NONCLIENT) != 0;
    const RECT area = nonClient ? windowRectOnScreen(*window) : clientRectOnScreen(*window);
    // The request stays in place, so the hover can still be reported once the cursor is back over
    // the area.
    if (!containsPoint(area, state.position))
        return;
    // Hovering is reported once; the caller asks again for more.
    state.trackedFlags &= ~TME_HOVER;
    const HWND target = state.tracked;
    // The window is kept while a leave message is still owed to it.
    if (!(state.trackedFlags & TME_LEAVE))
        state.tracked = nullptr;
    POINT point = state.position;
    if (!nonClient)
        ScreenToClient(target, &point);
    PostMessageW(target, nonClient ? WM_NCMOUSEHOVER : WM_MOUSEHOVER,
                 nonClient ? static_cast<WPARAM>(HTCLIENT) : mouseKeyFlags(),
                 MAKELPARAM(point.x, point.y));
}

// Queues a movement to where the cursor already is. A window that appears under a resting cursor
// so gets its hit test, cursor and WM_MOUSEMOVE without the person moving anything.
void noticePointerOver(HWND handle)
{
    WindowPtr window = findWindow(handle);
    const POINT position = mouse().position;
    if (window && isVisibleOnScreen(*window) &&
        containsPoint(windowRectOnScreen(*window), position))
        standin::moveMouse(position.x, position.y);
}

void checkMouseLeave()
{
    checkMouseLeaveAt(nullptr, HTNOWHERE);
}

// Drops the request silently, with no leave message. Another window's tracking is left alone.
void forgetMouseTracking(HWND window)
{
    if (mouse().tracked == window)
    {
        mouse().tracked = nullptr;
        mouse().trackedFlags = 0;
    }
}

} // namespace standin::priv

using namespace standin::priv;

// Returns whether the buttons were swapped before the call.
KX_EXTERN_C BOOL WINAPI SwapMouseButton(BOOL swap)
{
    return buttonsSwapped.exchange(swap != FALSE) ? TRUE : FALSE;
}

bool standin::priv::mouseButtonsSwapped()
{
    return buttonsSwapped;
}

KX_EXTERN_C BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MouseState& state = mouse();
    // A query only fills in the caller's structure and needs no valid window in it.
    if (track->dwFlags & TME_QUERY)
    {
        track->dwFlags = state.tracked ? state.trackedFlags : 0;
        track->hwndTrack = state.tracked;
        track->dwHoverTime = state.hoverTime;
        return TRUE;
    }
    if (!checkedWindow(track->hwndTrack))
        return FALSE;
    if (track->dwFlags & TME_CANCEL)
    {
        // Only the kinds of tracking named next to TME_CANCEL are cancelled.
        if (state.tracked == track->hwndTrack)
            state.trackedFlags &= ~(track->dwFlags & ~TME_CANCEL);
        // With neither kind left there is nothing to report, so the window is let go even if
        // TME_NONCLIENT remains in the flags.
        if (!(state.trackedFlags & (TME_LEAVE | TME_HOVER)))
            state.tracked = nullptr;
        return TRUE;
    }
    // There is one request for the whole program: a new one replaces the old, whichever window
    // that was for, without a leave message to it.
    state.tracked = track->hwndTrack;
    state.trackedFlags = track->dwFlags & (TME_LEAVE | TME_HOVER | TME_NONCLIENT);
    state.hoverTime = track->dwHoverTime;
    // The hover time counts from this call, not from when the cursor really came to rest.
    state.restingAt = state.position;
    state.restingSince = GetTickCount();
    // Leaving is reported at once when the cursor is not over the window.
    WindowPtr window = findWindow(track->hwndTrack);
    const RECT area = (state.trackedFlags & TME_NONCLIENT) ? windowRectOnScreen(*window)
                                                           : clientRectOnScreen(*window);
    // Does nothing when only hovering was asked for, since checkMouseLeaveAt wants TME_LEAVE.
    if (!containsPoint(area, state.position) || !isVisibleOnScreen(*window))
        checkMouseLeaveAt(nullptr, HTNOWHERE);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = mouse().position;
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI SetCursorPos(int x, int y)
{
    // Goes the same way as real movement, so the point is held inside the clip and a movement
    // event is queued.
    standin::moveMouse(x, y);
    return TRUE;
}

// The clip is the rectangle's part on the desktop; the cursor is moved into
// it at once.
KX_EXTERN_C BOOL WINAPI ClipCursor(const RECT* rectangle)
{
    {
        CursorClip& clip = cursorClip();
        std::lock_guard<std::mutex> guard(clip.mutex);
        clip.clipped = false;
        if (rectangle)
        {
            const RECT desktop{0, 0, desktopWidth(), desktopHeight()};
            clip.area =
                RECT{std::max(rectangle->left, desktop.left), std::max(rectangle->top, desktop.top),
                     std::min(rectangle->right, desktop.right),
                     std::min(rectangle->bottom, desktop.bottom)};
            // A rectangle with no part on the desktop leaves the cursor free: on a desktop 800
            // wide, a left edge of 900 gives left 900 and right 800, which is empty.
            clip.clipped = clip.area.left < clip.area.right && clip.area.top < clip.area.bottom;
        }
    }
    const POINT position = mouse().position;
    const RECT area = cursorArea();
    // moveMouse clamps to the new clip by itself, so passing the old position is enough. A cursor
    // already inside causes no movement event.
    if (position.x < area.left || position.x >= area.right || position.y < area.top ||
        position.y >= area.bottom)
        standin::moveMouse(position.x, position.y);
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI GetClipCursor(LPRECT rectangle)
{
    if (!rectangle)
        return FALSE;
    *rectangle = cursorArea();
    return TRUE;
}

KX_EXTERN_C HWND WINAPI WindowFromPoint(POINT point)
{
    // This is the full hit test, so it sends WM_NCHITTEST to the calling thread's windows and
    // looks through those that answer HTTRANSPARENT.
    return hitTestAt(point).window;
}

namespace
{
// The default mouse settings (thresholds 6 and 10, speed 1) double a relative
// step longer than the first threshold, on each axis by itself.
LONG accelerated(LONG step)
{
    // A step of 6 stays 6, while 7 becomes 14 and -7 becomes -14.
    const LONG firstThreshold = 6;
    return (step > firstThreshold || step < -firstThreshold) ? step * 2 : step;
}

void sendMouseInput(const MOUSEINPUT& input)
{
    // Movement comes before the buttons, so one input with both clicks at the new place.
    if (input.dwFlags & MOUSEEVENTF_MOVE)
    {
        POINT target = mouse().position;
        if (input.dwFlags & MOUSEEVENTF_ABSOLUTE)
        {
            // Absolute coordinates divide the desktop into 65536 parts: 32768 on a desktop 800
            // wide gives 400. The product is formed in long long because it can exceed 32 bits.
            target.x =
                static_cast<LONG>((static_cast<long long>(input.dx) * desktopWidth()) / 65536);
            target.y =
                static_cast<LONG>((static_cast<long long>(input.dy) * desktopHeight()) / 65536);
        }
        else
        {
            target.x += accelerated(input.dx);
            target.y += accelerated(input.dy);
        }
        // A relative step of nothing is no movement.
        const POINT now = mouse().position;
        // An absolute move to the same spot still queues an event. A relative step held back by
        // the clip does too, since the target is compared before clamping.
        const bool still =
            !(input.dwFlags & MOUSEEVENTF_ABSOLUTE) && target.x == now.x && target.y == now.y;
        if (!still)
            standin::moveMouse(target.x, target.y);
    }
    struct Flag
    {
        DWORD flag;
        standin::MouseButton button;
        bool down;
    };
    // Each button's press stands before its release, so an input with both flags makes a click in
    // the right order.
    const Flag flags[] = {
        {MOUSEEVENTF_LEFTDOWN, standin::MouseButton::Left, true},
        {MOUSEEVENTF_LEFTUP, standin::MouseButton::Left, false},
        {MOUSEEVENTF_RIGHTDOWN, standin::MouseButton::Right, true},
        {MOUSEEVENTF_RIGHTUP, standin::MouseButton::Right, false},
        {MOUSEEVENTF_MIDDLEDOWN, standin::MouseButton::Middle, true},
        {MOUSEEVENTF_MIDDLEUP, standin::MouseButton::Middle, false},
    };
    for (const Flag& flag : flags)
        if (input.dwFlags & flag.flag)
            (flag.down ? standin::pressMouseButton : standin::releaseMouseButton)(flag.button);
    // One input names one extra button: the second if its bit is set, otherwise the first.
    const auto extra =
        (input.mouseData & XBUTTON2) ? standin::MouseButton::Extra2 : standin::MouseButton::Extra1;
    if (input.dwFlags & MOUSEEVENTF_XDOWN)
        standin::pressMouseButton(extra);
    if (input.dwFlags & MOUSEEVENTF_XUP)
        standin::releaseMouseButton(extra);
    // The step arrives in an unsigned field; the cast to int gives back a negative turn such as
    // -120.
    if (input.dwFlags & MOUSEEVENTF_WHEEL)
        standin::turnWheel(static_cast<int>(input.mouseData), false);
    if (input.dwFlags & MOUSEEVENTF_HWHEEL)
        standin::turnWheel(static_cast<int>(input.mouseData), true);
}

void sendKeyInput(const KEYBDINPUT& input)
{
    const bool up = (input.dwFlags & KEYEVENTF_KEYUP) != 0;
    // Typed text carries its character unit in wScan and leaves the key state untouched, as no
    // real key goes down.
    if (input.dwFlags & KEYEVENTF_UNICODE)
    {
        RawInput raw;
        raw.kind = RawInput::Kind::Key;
        raw.virtualKey = VK_PACKET;
        raw.scanCode = input.wScan;
        raw.up = up;
        // With Alt held, typed text is a system key, as other keys are.
        raw.altDown = keyIsDown(VK_MENU);
        raw.controlDown = keyIsDown(VK_CONTROL);
        raw.time = inputTime();
        queueRawInput(raw);
        return;
    }
    UINT key = input.wVk;
    // The scan code then decides alone, and wVk is ignored.
    if (input.dwFlags & KEYEVENTF_SCANCODE)
        key = MapVirtualKeyW(input.wScan, MAPVK_VSC_TO_VK_EX);
    const bool extended = (input.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0;
    queueKey(key, input.wScan, extended, up, false);
}
} // namespace

KX_EXTERN_C UINT WINAPI SendInput(UINT count, LPINPUT inputs, int size)
{
    // A wrong structure size rejects the whole call before any event is queued.
    if (!inputs || size != static_cast<int>(sizeof(INPUT)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (UINT i = 0; i < count; ++i)
    {
        if (inputs[i].type == INPUT_MOUSE)
        {
            callersStamp = inputs[i].mi.time;
            sendMouseInput(inputs[i].mi);
        }
        else if (inputs[i].type == INPUT_KEYBOARD)
        {
            callersStamp = inputs[i].ki.time;
            sendKeyInput(inputs[i].ki);
        }
        // Cleared after each event, so input this thread later makes by other means gets the
        // system's time again.
        callersStamp = 0;
    }
    return count;
}

// The older forms of SendInput: one event each, with the same effects.
KX_EXTERN_C void WINAPI keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags,
                                    ULONG_PTR extraInfo)
{
    // Zeroing leaves the time at 0, so the event is stamped with the system's time.
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = flags;
    input.ki.dwExtraInfo = extraInfo;
    SendInput(1, &input, sizeof(INPUT));
}

KX_EXTERN_C void WINAPI mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data,
                                    ULONG_PTR extraInfo)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // The unsigned parameters carry signed steps; the cast restores a move to the left or upwards.
    input.mi.dx = static_cast<LONG>(dx);
    input.mi.dy = static_cast<LONG>(dy);
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    input.mi.dwExtraInfo = extraInfo;
    SendInput(1, &input, sizeof(INPUT));
}

namespace standin
{
void moveMouse(int x, int y)
{
    // The cursor stays on the desktop, inside its clip.
    const RECT area = cursorArea();
    // The right edge is outside the area, so on a free desktop 800 wide the largest x is 799.
    x = std::clamp(x, static_cast<int>(area.left), static_cast<int>(area.right) - 1);
    y = std::clamp(y, static_cast<int>(area.top), static_cast<int>(area.bottom) - 1);
    // The position changes at once, before any thread reads the event, so GetCursorPos can be
    // ahead of the WM_MOUSEMOVE messages.
    mouse().position = POINT{x, y};
    RawInput input;
    input.kind = RawInput::Kind::Move;
    input.point = mouse().position;
    input.time = inputTime();
    queueRawInput(input);
}

void pressMouseButton(MouseButton button)
{
    queueButton(button, true);
}

void releaseMouseButton(MouseButton button)
{
    queueButton(button, false);
}

void clickAt(int x, int y, MouseButton button)
{
    moveMouse(x, y);
    pressMouseButton(button);
    releaseMouseButton(button);
}

void turnWheel(int delta, bool horizontal)
{
    RawInput input;
    input.kind = RawInput::Kind::Wheel;
    input.point = mouse().position;
    input.message = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    // Cutting the step to 16 bits without spreading its sign keeps the upper bits zero: -120
    // becomes 0xFF88.
    input.data = static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta)));
    input.time = inputTime();
    queueRawInput(input);
}

void pressKey(unsigned virtualKey, unsigned scanCode, bool extended)
{
    queueKey(virtualKey, scanCode, extended, false);
}

void releaseKey(unsigned virtualKey, unsigned scanCode, bool extended)
{
    queueKey(virtualKey, scanCode, extended, true);
}

// Queues a press and a release of VK_PACKET for one 16-bit unit. Unlike sendKeyInput, it does not
// look at whether Alt or Ctrl is held.
void typeUnit(wchar_t unit)
{
    for (bool up : {false, true})
    {
        RawInput input;
        input.kind = RawInput::Kind::Key;
        input.virtualKey = VK_PACKET;
        input.scanCode = static_cast<UINT>(unit) & 0xFFFF;
        input.up = up;
        input.time = inputTime();
        queueRawInput(input);
    }
}

// The switch waits in the queue like a key or click, so input given before it still goes to the
// old foreground window. A null window takes the foreground away.
void switchApplication(HWND window)
{
    RawInput input;
    input.kind = RawInput::Kind::Foreground;
    input.window = window;
    input.point = mouse().position;
    input.time = inputTime();
    queueRawInput(input);
}

// Drops unread events and releases every key in both key states. Cursor position, clip, tracking
// and swapped buttons stay as they are.
void resetInput()
{
    {
        std::lock_guard<std::mutex> guard(rawMutex());
        rawQueue().clear();
    }
    for (UINT key = 1; key < 256; ++key)
    {
        pressKeyState(key, false);
        noteKeyMessage(key, false);
    }
    // Otherwise the first press after the reset could pair with one from before it and become a
    // double click.
    mouse().lastDown = 0;
}

// A window that asked only for hovering is not reported here.
HWND trackedWindow()
{
    return (mouse().trackedFlags & TME_LEAVE) ? mouse().tracked : nullptr;
}
} // namespace standin

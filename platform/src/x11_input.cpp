// X input as the stand-in's injected input (standin/window_control.hpp), so
// that the program gets exactly the messages a person's input would give it
// on Windows: pointer motion, buttons and wheel at the stand-in's screen
// position under the X pointer, keys by virtual key and scan code with the
// characters of the stand-in's layout, and the crossing of the window's edge.
// Focus changes are the presenter's (x11_presenter.cpp): they need the window.
#include "X11Input.hpp"

#include <standin/window_control.hpp>

#include <mutex>
#include <vector>

namespace standin::priv::x11
{
namespace
{
struct HeldKeys
{
    std::mutex mutex;
    std::vector<KeyInput> keys;
};

HeldKeys& heldKeys()
{
    static HeldKeys instance;
    return instance;
}

void noteHeld(const KeyInput& key, bool down)
{
    HeldKeys& held = heldKeys();
    std::lock_guard<std::mutex> guard(held.mutex);
    for (auto it = held.keys.begin(); it != held.keys.end(); ++it)
        if (it->virtualKey == key.virtualKey && it->scanCode == key.scanCode)
        {
            if (!down)
                held.keys.erase(it);
            return;
        }
    if (down)
        held.keys.push_back(key);
}

void movePointer(int x, int y, POINT frameOrigin)
{
    standin::moveMouse(frameOrigin.x + x, frameOrigin.y + y);
}

// X buttons 4 to 7 are the wheel's notches (away, towards, left, right);
// 8 and 9 the side buttons.
void deliverButton(const XButtonEvent& event, POINT frameOrigin, bool down)
{
    movePointer(event.x, event.y, frameOrigin);
    using standin::MouseButton;
    switch (event.button)
    {
    case Button1:
        return down ? standin::pressMouseButton(MouseButton::Left)
                    : standin::releaseMouseButton(MouseButton::Left);
    case Button2:
        return down ? standin::pressMouseButton(MouseButton::Middle)
                    : standin::releaseMouseButton(MouseButton::Middle);
    case Button3:
        return down ? standin::pressMouseButton(MouseButton::Right)
                    : standin::releaseMouseButton(MouseButton::Right);
    case 8:
    case 9:
    {
        const MouseButton side = event.button == 8 ? MouseButton::Extra1 : MouseButton::Extra2;
        return down ? standin::pressMouseButton(side) : standin::releaseMouseButton(side);
    }
    default:
        break;
    }
    if (!down || event.button < Button4 || event.button > 7)
        return;
    const int delta = (event.button == Button4 || event.button == 7) ? WHEEL_DELTA : -WHEEL_DELTA;
    standin::turnWheel(delta, event.button >= 6);
}

void deliverKey(XKeyEvent& event, bool down)
{
    const KeyInput key = translateKey(event);
    if (key.virtualKey == 0)
    {
        if (down && key.unit)
            standin::typeUnit(key.unit);
        return;
    }
    noteHeld(key, down);
    if (down)
        standin::pressKey(key.virtualKey, key.scanCode, key.extended);
    else
        standin::releaseKey(key.virtualKey, key.scanCode, key.extended);
}
} // namespace

void deliverInput(XEvent& event, POINT frameOrigin)
{
    switch (event.type)
    {
    case MotionNotify:
        return movePointer(event.xmotion.x, event.xmotion.y, frameOrigin);
    case ButtonPress:
    case ButtonRelease:
        return deliverButton(event.xbutton, frameOrigin, event.type == ButtonPress);
    case KeyPress:
    case KeyRelease:
        return deliverKey(event.xkey, event.type == KeyPress);
    // Crossing the edge moves the stand-in's cursor in or out of the window,
    // which gives the program its WM_MOUSEMOVE or WM_MOUSELEAVE.
    case EnterNotify:
    case LeaveNotify:
        return movePointer(event.xcrossing.x, event.xcrossing.y, frameOrigin);
    default:
        return;
    }
}

void releaseHeldKeys()
{
    std::vector<KeyInput> keys;
    {
        HeldKeys& held = heldKeys();
        std::lock_guard<std::mutex> guard(held.mutex);
        keys.swap(held.keys);
    }
    for (const KeyInput& key : keys)
        standin::releaseKey(key.virtualKey, key.scanCode, key.extended);
}

} // namespace standin::priv::x11

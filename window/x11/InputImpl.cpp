// The keyboard's and the mouse's real-time state on the X server.
#include "../InputImpl.hpp"

#include "Display.hpp"
#include "KeyNames.hpp"
#include "KeySymbols.hpp"
#include "ScanCodes.hpp"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace kx::priv
{
namespace
{
// The key code of the key on the active layout; AltGr is the third level's
// shift on many layouts rather than a right Alt.
KeyCode keyCodeOf(Key key)
{
    ::Display* connection = x11::display();
    const KeySym symbol = x11::keyToKeySymbol(key);
    if (connection == nullptr || symbol == NoSymbol)
        return 0;
    KeyCode code = XKeysymToKeycode(connection, symbol);
    if (code == 0 && key == Key::RightAlt)
        code = XKeysymToKeycode(connection, XK_ISO_Level3_Shift);
    return code;
}

bool isKeyCodeDown(unsigned code)
{
    if (code == 0 || x11::display() == nullptr)
        return false;
    char keys[32] = {};
    XQueryKeymap(x11::display(), keys);
    return (keys[code / 8] & (1 << (code % 8))) != 0;
}

// The symbol at a level of a key in the keyboard's active group.
KeySym symbolAt(::Display* connection, unsigned code, int level)
{
    XkbStateRec state{};
    const int group = XkbGetState(connection, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    const KeySym symbol = XkbKeycodeToKeysym(connection, static_cast<KeyCode>(code), group, level);
    return symbol != NoSymbol
               ? symbol
               : XkbKeycodeToKeysym(connection, static_cast<KeyCode>(code), 0, level);
}

struct PointerState
{
    bool valid = false;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
};

PointerState queryPointer(::Window window)
{
    PointerState state;
    ::Display* connection = x11::display();
    if (connection == nullptr)
        return state;
    ::Window root = None;
    ::Window child = None;
    x11::ErrorTrap trap;
    state.valid = XQueryPointer(connection, window, &root, &child, &state.rootX, &state.rootY,
                                &state.windowX, &state.windowY, &state.mask) == True;
    state.valid = state.valid && !trap.failed();
    return state;
}
} // namespace

bool InputImpl::isKeyPressed(Key key)
{
    return isKeyCodeDown(keyCodeOf(key));
}

bool InputImpl::isKeyPressed(Keyboard::Scancode scancode)
{
    return isKeyCodeDown(x11::keyCodeOfScancode(scancode));
}

Key InputImpl::localize(Keyboard::Scancode scancode)
{
    ::Display* connection = x11::display();
    const unsigned code = x11::keyCodeOfScancode(scancode);
    if (connection == nullptr || code == 0)
        return Key::Unknown;
    // The key as a key event of it with no modifier gives it.
    XKeyEvent event{};
    event.type = KeyPress;
    event.display = connection;
    event.keycode = code;
    return x11::keyOfEvent(event);
}

Keyboard::Scancode InputImpl::delocalize(Key key)
{
    return x11::scancodeOfKeyCode(keyCodeOf(key));
}

String InputImpl::getDescription(Keyboard::Scancode scancode)
{
    ::Display* connection = x11::display();
    const unsigned code = x11::keyCodeOfScancode(scancode);
    if (connection == nullptr || code == 0)
        return String();
    return x11::keySymbolName(symbolAt(connection, code, 0), symbolAt(connection, code, 1));
}

// The core protocol's state knows the first five buttons, of which the
// fourth and fifth are the wheel: the extra buttons (8 and 9) read as up.
bool InputImpl::isMouseButtonPressed(MouseButton button)
{
    if (x11::display() == nullptr)
        return false;
    const unsigned mask = queryPointer(x11::rootWindow()).mask;
    switch (button)
    {
    case MouseButton::Left:
        return (mask & Button1Mask) != 0;
    case MouseButton::Right:
        return (mask & Button3Mask) != 0;
    case MouseButton::Middle:
        return (mask & Button2Mask) != 0;
    case MouseButton::Extra1:
    case MouseButton::Extra2:
        return false;
    }
    return false;
}

Vector2i InputImpl::getMousePosition(WindowHandle relativeTo)
{
    if (x11::display() == nullptr)
        return Vector2i(0, 0);
    if (!relativeTo)
    {
        const PointerState state = queryPointer(x11::rootWindow());
        return Vector2i(state.rootX, state.rootY);
    }
    const PointerState state = queryPointer(relativeTo);
    return state.valid ? Vector2i(state.windowX, state.windowY) : Vector2i(0, 0);
}

void InputImpl::setMousePosition(const Vector2i& position, WindowHandle relativeTo)
{
    ::Display* connection = x11::display();
    if (connection == nullptr)
        return;
    x11::ErrorTrap trap;
    XWarpPointer(connection, None, relativeTo ? relativeTo : x11::rootWindow(), 0, 0, 0, 0,
                 position.x, position.y);
    XFlush(connection);
}

} // namespace kx::priv

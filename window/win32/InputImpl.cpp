#include "InputImpl.hpp"

#include "ScanCodes.hpp"

#include <cstdint>

namespace kx::priv
{

namespace
{

bool isDown(int virtualKey)
{
    return virtualKey != 0 && (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// The keys whose codes form runs, by the first key and the first code.
struct KeyRun
{
    Key first;
    Key last;
    int firstCode;
};

constexpr KeyRun keyRuns[] = {
    {Key::A, Key::Z, 'A'},
    {Key::Num0, Key::Num9, '0'},
    {Key::Numpad0, Key::Numpad9, VK_NUMPAD0},
    {Key::F1, Key::F15, VK_F1},
};

struct KeyCode
{
    Key key;
    int code;
};

constexpr KeyCode keyCodes[] = {
    {Key::Escape, VK_ESCAPE},     {Key::LeftControl, VK_LCONTROL},
    {Key::LeftShift, VK_LSHIFT},  {Key::LeftAlt, VK_LMENU},
    {Key::LeftSystem, VK_LWIN},   {Key::RightControl, VK_RCONTROL},
    {Key::RightShift, VK_RSHIFT}, {Key::RightAlt, VK_RMENU},
    {Key::RightSystem, VK_RWIN},  {Key::Menu, VK_APPS},
    {Key::LeftBracket, VK_OEM_4}, {Key::RightBracket, VK_OEM_6},
    {Key::Semicolon, VK_OEM_1},   {Key::Comma, VK_OEM_COMMA},
    {Key::Period, VK_OEM_PERIOD}, {Key::Quote, VK_OEM_7},
    {Key::Slash, VK_OEM_2},       {Key::Backslash, VK_OEM_5},
    {Key::Grave, VK_OEM_3},       {Key::Equal, VK_OEM_PLUS},
    {Key::Hyphen, VK_OEM_MINUS},  {Key::Space, VK_SPACE},
    {Key::Enter, VK_RETURN},      {Key::Backspace, VK_BACK},
    {Key::Tab, VK_TAB},           {Key::PageUp, VK_PRIOR},
    {Key::PageDown, VK_NEXT},     {Key::End, VK_END},
    {Key::Home, VK_HOME},         {Key::Insert, VK_INSERT},
    {Key::Delete, VK_DELETE},     {Key::Add, VK_ADD},
    {Key::Subtract, VK_SUBTRACT}, {Key::Multiply, VK_MULTIPLY},
    {Key::Divide, VK_DIVIDE},     {Key::Left, VK_LEFT},
    {Key::Right, VK_RIGHT},       {Key::Up, VK_UP},
    {Key::Down, VK_DOWN},         {Key::Pause, VK_PAUSE},
};

std::int32_t value(Key key)
{
    return static_cast<std::int32_t>(key);
}

using Scancode = Keyboard::Scancode;

Key keyOfVirtualKey(UINT virtualKey)
{
    for (std::int32_t code = value(Key::A); code <= value(Key::Pause); ++code)
        if (virtualKeyOf(static_cast<Key>(code)) == static_cast<int>(virtualKey))
            return static_cast<Key>(code);
    return Key::Unknown;
}

bool isNumpadDigit(Scancode scancode)
{
    return scancode >= Scancode::Numpad0 && scancode <= Scancode::Numpad9;
}

// The layout's virtual key of a physical key, left and right told apart.
UINT virtualKeyOfScancode(Scancode scancode)
{
    const UINT fixed = fixedVirtualKeyOf(scancode);
    if (fixed != 0)
        return fixed;
    const UINT code = codeOfScancode(scancode);
    return code == 0 ? 0 : MapVirtualKeyW(code, MAPVK_VSC_TO_VK_EX);
}

Key localizeScancode(Scancode scancode)
{
    const UINT virtualKey = virtualKeyOfScancode(scancode);
    return virtualKey == 0 ? Key::Unknown : keyOfVirtualKey(virtualKey);
}

// The first physical key the layout gives the code, the main block's before
// the keypad's.
Scancode searchScancode(Key key)
{
    for (std::int32_t index = 0; index <= static_cast<std::int32_t>(Scancode::RightSystem); ++index)
        if (localizeScancode(static_cast<Scancode>(index)) == key)
            return static_cast<Scancode>(index);
    return Scancode::Unknown;
}
} // namespace

int virtualKeyOf(Key key)
{
    for (const KeyRun& run : keyRuns)
        if (value(key) >= value(run.first) && value(key) <= value(run.last))
            return run.firstCode + (value(key) - value(run.first));
    for (const KeyCode& entry : keyCodes)
        if (entry.key == key)
            return entry.code;
    return 0;
}

bool InputImpl::isKeyPressed(Key key)
{
    return isDown(virtualKeyOf(key));
}

bool InputImpl::isKeyPressed(Keyboard::Scancode scancode)
{
    // A keypad digit is its navigation key's virtual key with Num Lock off.
    if (isNumpadDigit(scancode) &&
        isDown(static_cast<int>(MapVirtualKeyW(codeOfScancode(scancode), MAPVK_VSC_TO_VK_EX))))
        return true;
    return isDown(static_cast<int>(virtualKeyOfScancode(scancode)));
}

Key InputImpl::localize(Keyboard::Scancode scancode)
{
    return localizeScancode(scancode);
}

Keyboard::Scancode InputImpl::delocalize(Key key)
{
    const int virtualKey = virtualKeyOf(key);
    if (virtualKey == 0)
        return Scancode::Unknown;
    // The layout's answer, unless it names a key that gives another code
    // (Wine 8 leaves out the 0xE0 prefix: Home comes back as the keypad's 7).
    const Scancode mapped =
        scancodeOfCode(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC_EX));
    if (mapped != Scancode::Unknown && localizeScancode(mapped) == key)
        return mapped;
    return searchScancode(key);
}

String InputImpl::getDescription(Keyboard::Scancode scancode)
{
    const UINT code = codeOfScancode(scancode);
    if (code == 0)
        return String();
    // The lParam of a key message: the code in bits 16 to 23, the prefix as
    // the extended-key bit 24.
    const LONG lParam =
        static_cast<LONG>(((code & 0xFF) << 16) | ((code & 0xFF00) != 0 ? (1u << 24) : 0u));
    wchar_t name[64] = {};
    const int length = GetKeyNameTextW(lParam, name, 64);
    return length > 0 ? String(std::wstring(name, static_cast<std::size_t>(length))) : String();
}

bool InputImpl::isMouseButtonPressed(MouseButton button)
{
    // The key state reports the physical buttons; the user may have swapped
    // the primary and the secondary one.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    switch (button)
    {
    case MouseButton::Left:
        return isDown(swapped ? VK_RBUTTON : VK_LBUTTON);
    case MouseButton::Right:
        return isDown(swapped ? VK_LBUTTON : VK_RBUTTON);
    case MouseButton::Middle:
        return isDown(VK_MBUTTON);
    case MouseButton::Extra1:
        return isDown(VK_XBUTTON1);
    case MouseButton::Extra2:
        return isDown(VK_XBUTTON2);
    }
    return false;
}

Vector2i InputImpl::getMousePosition(WindowHandle relativeTo)
{
    POINT point{};
    GetCursorPos(&point);
    if (relativeTo)
        ScreenToClient(relativeTo, &point);
    return Vector2i(point.x, point.y);
}

void InputImpl::setMousePosition(const Vector2i& position, WindowHandle relativeTo)
{
    POINT point{position.x, position.y};
    if (relativeTo)
        ClientToScreen(relativeTo, &point);
    SetCursorPos(point.x, point.y);
}

} // namespace kx::priv

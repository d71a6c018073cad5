// X keys as Win32 names them: the keysym gives the virtual key (and the
// extended bit for the keys Win32 marks so), the keycode gives the scan code.
// X servers on Linux number keys by the kernel's input codes plus 8, and the
// kernel numbers the keys of a PC keyboard by their set-1 scan codes.
#include "X11Input.hpp"

#include <X11/keysym.h>
#include <X11/Xutil.h>

namespace standin::priv::x11
{
namespace
{
struct KeysymKey
{
    KeySym keysym;
    unsigned virtualKey;
    bool extended;
};

const KeysymKey keysymTable[] = {
    {XK_BackSpace, VK_BACK, false},
    {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},
    {XK_Return, VK_RETURN, false},
    {XK_Escape, VK_ESCAPE, false},
    {XK_space, VK_SPACE, false},
    {XK_Pause, VK_PAUSE, false},
    {XK_Scroll_Lock, VK_SCROLL, false},
    {XK_Print, VK_SNAPSHOT, true},
    {XK_Home, VK_HOME, true},
    {XK_Left, VK_LEFT, true},
    {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},
    {XK_Down, VK_DOWN, true},
    {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},
    {XK_End, VK_END, true},
    {XK_Insert, VK_INSERT, true},
    {XK_Delete, VK_DELETE, true},
    {XK_Menu, VK_APPS, true},
    {XK_Num_Lock, VK_NUMLOCK, false},
    {XK_Caps_Lock, VK_CAPITAL, false},
    {XK_Shift_L, VK_SHIFT, false},
    {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false},
    {XK_Control_R, VK_CONTROL, true},
    {XK_Alt_L, VK_MENU, false},
    {XK_Meta_L, VK_MENU, false},
    {XK_Alt_R, VK_MENU, true},
    {XK_ISO_Level3_Shift, VK_MENU, true},
    {XK_Super_L, VK_LWIN, true},
    {XK_Super_R, VK_RWIN, true},
    // The keypad: digits with Num Lock on, the cursor keys (not extended,
    // unlike the separate ones) with it off.
    {XK_KP_Enter, VK_RETURN, true},
    {XK_KP_Divide, VK_DIVIDE, true},
    {XK_KP_Multiply, VK_MULTIPLY, false},
    {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Add, VK_ADD, false},
    {XK_KP_Decimal, VK_DECIMAL, false},
    {XK_KP_Separator, VK_DECIMAL, false},
    {XK_KP_Home, VK_HOME, false},
    {XK_KP_Left, VK_LEFT, false},
    {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},
    {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Prior, VK_PRIOR, false},
    {XK_KP_Next, VK_NEXT, false},
    {XK_KP_End, VK_END, false},
    {XK_KP_Begin, VK_CLEAR, false},
    {XK_KP_Insert, VK_INSERT, false},
    {XK_KP_Delete, VK_DELETE, false},
    // Punctuation where the US layout has it.
    {XK_minus, VK_OEM_MINUS, false},
    {XK_equal, VK_OEM_PLUS, false},
    {XK_bracketleft, VK_OEM_4, false},
    {XK_bracketright, VK_OEM_6, false},
    {XK_semicolon, VK_OEM_1, false},
    {XK_apostrophe, VK_OEM_7, false},
    {XK_grave, VK_OEM_3, false},
    {XK_backslash, VK_OEM_5, false},
    {XK_comma, VK_OEM_COMMA, false},
    {XK_period, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},
    {XK_less, VK_OEM_102, false},
};

bool lookUpTable(KeySym keysym, KeyInput* key)
{
    for (const KeysymKey& entry : keysymTable)
        if (entry.keysym == keysym)
        {
            key->virtualKey = entry.virtualKey;
            key->extended = entry.extended;
            return true;
        }
    return false;
}

bool lookUpRanges(KeySym keysym, KeyInput* key)
{
    if (keysym >= XK_a && keysym <= XK_z)
        key->virtualKey = static_cast<unsigned>('A' + (keysym - XK_a));
    else if (keysym >= XK_A && keysym <= XK_Z)
        key->virtualKey = static_cast<unsigned>('A' + (keysym - XK_A));
    else if (keysym >= XK_0 && keysym <= XK_9)
        key->virtualKey = static_cast<unsigned>('0' + (keysym - XK_0));
    else if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        key->virtualKey = static_cast<unsigned>(VK_NUMPAD0 + (keysym - XK_KP_0));
    else if (keysym >= XK_F1 && keysym <= XK_F24)
        key->virtualKey = static_cast<unsigned>(VK_F1 + (keysym - XK_F1));
    else
        return false;
    return true;
}

// Set-1 scan codes behind the kernel's codes above the first 88, which
// match their scan codes one to one.
struct ExtendedCode
{
    unsigned inputCode;
    unsigned scanCode;
    bool extended;
};

const ExtendedCode extendedCodes[] = {
    {96, 0x1C, true},   {97, 0x1D, true},  {98, 0x35, true},  {99, 0x37, true},  {100, 0x38, true},
    {102, 0x47, true},  {103, 0x48, true}, {104, 0x49, true}, {105, 0x4B, true}, {106, 0x4D, true},
    {107, 0x4F, true},  {108, 0x50, true}, {109, 0x51, true}, {110, 0x52, true}, {111, 0x53, true},
    {119, 0x45, false}, {125, 0x5B, true}, {126, 0x5C, true}, {127, 0x5D, true},
};

void scanCodeOf(unsigned keycode, KeyInput* key)
{
    if (keycode < 8)
        return;
    const unsigned inputCode = keycode - 8;
    if (inputCode >= 1 && inputCode <= 88 && inputCode != 84 && inputCode != 85)
    {
        key->scanCode = inputCode;
        return;
    }
    for (const ExtendedCode& entry : extendedCodes)
        if (entry.inputCode == inputCode)
        {
            key->scanCode = entry.scanCode;
            key->extended = entry.extended;
            return;
        }
}

// The key's own symbol, without Shift, so that Shift+1 stays the key "1"
// (the stand-in's layout makes the character); keypad keys follow Num Lock.
KeySym keySymbol(XKeyEvent& event)
{
    const KeySym plain = XLookupKeysym(&event, 0);
    if (!IsKeypadKey(plain))
        return plain;
    KeySym applied = NoSymbol;
    XLookupString(&event, nullptr, 0, &applied, nullptr);
    return applied != NoSymbol ? applied : plain;
}

// Text the layout has no key for: Latin-1 symbols are their code points,
// and 0x1000000 plus a code point names any other.
wchar_t unitOf(KeySym keysym)
{
    if (keysym >= 0xA0 && keysym <= 0xFF)
        return static_cast<wchar_t>(keysym);
    if (keysym >= 0x1000100 && keysym <= 0x100FFFF)
        return static_cast<wchar_t>(keysym - 0x1000000);
    return 0;
}
} // namespace

KeyInput translateKey(XKeyEvent& event)
{
    KeyInput key;
    const KeySym keysym = keySymbol(event);
    if (!lookUpTable(keysym, &key) && !lookUpRanges(keysym, &key))
    {
        KeySym applied = NoSymbol;
        XLookupString(&event, nullptr, 0, &applied, nullptr);
        key.unit = unitOf(applied);
        return key;
    }
    scanCodeOf(event.keycode, &key);
    return key;
}

} // namespace standin::priv::x11

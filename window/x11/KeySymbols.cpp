/*
 * Translates between X key symbols and the library's Key values in both directions, and picks the
 * key of an event. Both directions search the same two constant tables, the runs first and the
 * single rows after them, and take the first match, so the order of entries decides wherever
 * several symbols share a key. keyOfEvent reads symbols from the event's key code and sends them
 * through keySymbolToKey.
 */
#include "KeySymbols.hpp"

#include <X11/keysym.h>

#include <cstdint>

namespace kx::priv::x11
{
namespace
{
// Where a key has several rows, keyToKeySymbol takes the first: Key::Enter gives XK_Return, not
// XK_KP_Enter, and Key::RightAlt gives XK_Alt_R.
struct KeySymbolRow
{
    KeySym symbol;
    Key key;
};

// Keys outside the letter, digit, keypad digit and function key runs.
constexpr KeySymbolRow keyTable[] = {
    {XK_Escape, Key::Escape},
    {XK_Control_L, Key::LeftControl},
    {XK_Shift_L, Key::LeftShift},
    {XK_Alt_L, Key::LeftAlt},
    {XK_Super_L, Key::LeftSystem},
    {XK_Control_R, Key::RightControl},
    {XK_Shift_R, Key::RightShift},
    {XK_Alt_R, Key::RightAlt},
    {XK_ISO_Level3_Shift, Key::RightAlt},
    {XK_Super_R, Key::RightSystem},
    {XK_Menu, Key::Menu},
    {XK_bracketleft, Key::LeftBracket},
    {XK_bracketright, Key::RightBracket},
    {XK_semicolon, Key::Semicolon},
    {XK_comma, Key::Comma},
    {XK_period, Key::Period},
    {XK_apostrophe, Key::Quote},
    {XK_slash, Key::Slash},
    {XK_backslash, Key::Backslash},
    {XK_grave, Key::Grave},
    {XK_equal, Key::Equal},
    {XK_minus, Key::Hyphen},
    {XK_space, Key::Space},
    {XK_Return, Key::Enter},
    {XK_KP_Enter, Key::Enter},
    {XK_BackSpace, Key::Backspace},
    {XK_Tab, Key::Tab},
    {XK_ISO_Left_Tab, Key::Tab},
    {XK_Prior, Key::PageUp},
    {XK_Next, Key::PageDown},
    {XK_End, Key::End},
    {XK_Home, Key::Home},
    {XK_Insert, Key::Insert},
    {XK_Delete, Key::Delete},
    {XK_KP_Add, Key::Add},
    {XK_KP_Subtract, Key::Subtract},
    {XK_KP_Multiply, Key::Multiply},
    {XK_KP_Divide, Key::Divide},
    {XK_Left, Key::Left},
    {XK_Right, Key::Right},
    {XK_Up, Key::Up},
    {XK_Down, Key::Down},
    {XK_Pause, Key::Pause},
};

// Runs of consecutive keys over consecutive symbols.
struct KeySymbolRun
{
    // Both ends belong to the run. Only the offset is carried over, so the Key values from
    // firstKey on must be as consecutive as the symbols.
    KeySym first;
    KeySym last;
    Key firstKey;
};

// Small letters stand before capitals, so keyToKeySymbol gives XK_a for Key::A.
constexpr KeySymbolRun keyRuns[] = {
    {XK_a, XK_z, Key::A},     {XK_A, XK_Z, Key::A},
    {XK_0, XK_9, Key::Num0},  {XK_KP_0, XK_KP_9, Key::Numpad0},
    {XK_F1, XK_F15, Key::F1},
};

constexpr std::int32_t value(Key key)
{
    return static_cast<std::int32_t>(key);
}

bool isKeypadDigit(KeySym symbol)
{
    return symbol >= XK_KP_0 && symbol <= XK_KP_9;
}
} // namespace

Key keySymbolToKey(KeySym symbol)
{
    // XK_c is 2 above XK_a and gives the key 2 after Key::A. The range test comes first, so the
    // unsigned difference cannot wrap.
    for (const KeySymbolRun& run : keyRuns)
        if (symbol >= run.first && symbol <= run.last)
            return static_cast<Key>(value(run.firstKey) +
                                    static_cast<std::int32_t>(symbol - run.first));
    for (const KeySymbolRow& row : keyTable)
        if (row.symbol == symbol)
            return row.key;
    return Key::Unknown;
}

KeySym keyToKeySymbol(Key key)
{
    for (const KeySymbolRun& run : keyRuns)
    {
        // Signed, so a key before the run gets a negative offset and is passed over.
        const std::int32_t offset = value(key) - value(run.firstKey);
        if (offset >= 0 && offset <= static_cast<std::int32_t>(run.last - run.first))
            return run.first + static_cast<KeySym>(offset);
    }
    for (const KeySymbolRow& row : keyTable)
        if (row.key == key)
            return row.symbol;
    return NoSymbol;
}

// The keypad's keys carry their digit on the second level (Num Lock on) and
// a movement on the first; the digit names the key, as on Win32 with Num
// Lock on.
Key keyOfEvent(XKeyEvent& event)
{
    // The index picks the level whatever modifiers the event carries, so Shift does not change
    // which key is reported.
    const KeySym shifted = XLookupKeysym(&event, 1);
    if (isKeypadDigit(shifted))
        return keySymbolToKey(shifted);
    const Key key = keySymbolToKey(XLookupKeysym(&event, 0));
    if (key != Key::Unknown)
        return key;
    // On a French layout the first digit key has XK_ampersand unshifted, which is in neither
    // table, and XK_1 shifted, so it still becomes Key::Num1.
    return keySymbolToKey(shifted);
}

} // namespace kx::priv::x11

/*
 * Turns a key symbol into the text a user sees for that key. keySymbolName asks its sources in a
 * fixed order and returns at the first that answers: the keypad character, the table of words, the
 * function key number, the dead key table, the capital letter, and last the name Xlib has for the
 * symbol. The order matters because a symbol can fit several of them. Nothing is kept between
 * calls.
 */
#include "KeyNames.hpp"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <iterator>
#include <string>

namespace kx::priv::x11
{
namespace
{
struct SymbolName
{
    KeySym symbol;
    // Passed to String::fromUtf8, so it has to be UTF-8.
    const char* name;
};

constexpr SymbolName symbolNames[] = {
    {XK_Return, "Enter"},
    {XK_Escape, "Escape"},
    {XK_BackSpace, "Backspace"},
    {XK_Tab, "Tab"},
    {XK_ISO_Left_Tab, "Tab"},
    {XK_space, "Space"},
    {XK_Shift_L, "Left Shift"},
    {XK_Shift_R, "Right Shift"},
    {XK_Control_L, "Left Control"},
    {XK_Control_R, "Right Control"},
    {XK_Alt_L, "Left Alt"},
    {XK_Alt_R, "Right Alt"},
    {XK_ISO_Level3_Shift, "AltGr"},
    {XK_Meta_L, "Left Meta"},
    {XK_Meta_R, "Right Meta"},
    {XK_Super_L, "Left Super"},
    {XK_Super_R, "Right Super"},
    {XK_Menu, "Menu"},
    {XK_Caps_Lock, "Caps Lock"},
    {XK_Num_Lock, "Num Lock"},
    {XK_Scroll_Lock, "Scroll Lock"},
    {XK_Print, "Print Screen"},
    {XK_Pause, "Pause"},
    {XK_Insert, "Insert"},
    {XK_Delete, "Delete"},
    {XK_Home, "Home"},
    {XK_End, "End"},
    {XK_Prior, "Page Up"},
    {XK_Next, "Page Down"},
    {XK_Left, "Left"},
    {XK_Right, "Right"},
    {XK_Up, "Up"},
    {XK_Down, "Down"},
    {XK_KP_Enter, "Keypad Enter"},
};

// The spacing characters of the usual dead keys.
constexpr SymbolName deadKeyNames[] = {
    {XK_dead_grave, "`"},          {XK_dead_acute, "\u00B4"},     {XK_dead_circumflex, "^"},
    {XK_dead_tilde, "~"},          {XK_dead_diaeresis, "\u00A8"}, {XK_dead_cedilla, "\u00B8"},
    {XK_dead_abovering, "\u00B0"},
};

// The result points into the constant tables, so the caller does not free it; nullptr when no row
// has the symbol.
const char* findName(const SymbolName* names, std::size_t count, KeySym symbol)
{
    for (std::size_t i = 0; i < count; ++i)
        if (names[i].symbol == symbol)
            return names[i].name;
    return nullptr;
}

// The character of a symbol: Latin-1 symbols are their code point, the
// symbols 0x1000000 above one are that code point; 0 for the others.
char32_t characterOf(KeySym symbol)
{
    // The gap from 0x7F to 0x9F is control codes, which show nothing.
    if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF))
        return static_cast<char32_t>(symbol);
    // 0x10020AC, for example, gives U+20AC. XK_Greek_ALPHA (0x7A1), from one of the older sets,
    // fits neither range, so keySymbolName falls back on its Xlib name.
    if (symbol >= 0x1000100 && symbol <= 0x110FFFF)
        return static_cast<char32_t>(symbol - 0x1000000);
    return 0;
}

char32_t keypadCharacter(KeySym symbol)
{
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9)
        return static_cast<char32_t>(U'0' + (symbol - XK_KP_0));
    constexpr struct
    {
        KeySym symbol;
        char32_t character;
    } operators[] = {{XK_KP_Decimal, U'.'},  {XK_KP_Separator, U','}, {XK_KP_Add, U'+'},
                     {XK_KP_Subtract, U'-'}, {XK_KP_Multiply, U'*'},  {XK_KP_Divide, U'/'},
                     {XK_KP_Equal, U'='}};
    for (const auto& entry : operators)
        if (entry.symbol == symbol)
            return entry.character;
    return 0;
}
} // namespace

String keySymbolName(KeySym symbol, KeySym keypadSymbol)
{
    if (symbol == NoSymbol)
        return String();
    // Asked first, as the other symbol of the same key may be a movement: XK_KP_Home with XK_KP_7
    // gives "Keypad 7". XK_KP_Enter has no character and is found in the table instead.
    if (const char32_t keypad = keypadCharacter(keypadSymbol))
        return String::fromUtf8("Keypad ") + String(std::u32string(1, keypad));
    // Has to come before characterOf, which would turn XK_space into a bare blank.
    if (const char* name = findName(symbolNames, std::size(symbolNames), symbol))
        return String::fromUtf8(name);
    // The symbols are consecutive: XK_F12 is 11 above XK_F1, which gives "F12".
    if (symbol >= XK_F1 && symbol <= XK_F35)
        return String::fromUtf8("F" + std::to_string(symbol - XK_F1 + 1));
    if (const char* name = findName(deadKeyNames, std::size(deadKeyNames), symbol))
        return String::fromUtf8(name);
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    // A symbol without case comes back unchanged in `upper`, so digits and punctuation take this
    // path too.
    XConvertCase(symbol, &lower, &upper);
    if (const char32_t character = characterOf(upper))
        return String(std::u32string(1, character));
    const char* symbolName = XKeysymToString(symbol);
    return symbolName != nullptr ? String::fromUtf8(symbolName) : String();
}

} // namespace kx::priv::x11

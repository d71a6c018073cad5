/*
 * Maps X key codes to physical keys and back through one table indexed by key code. The table is
 * built at the first lookup: the server's XKB names fill it first, then the kernel's codes fill
 * what is left, and this order lets the server's own answer win. Both lookups share the cached
 * table until forgetKeyCodes empties it, which the window code does when the keyboard mapping
 * changes. Nothing here locks, so the calls must stay on one thread.
 */
#include "ScanCodes.hpp"

#include "Display.hpp"

#include <X11/XKBlib.h>

#include <array>
#include <cstring>
#include <optional>

namespace kx::priv::x11
{
namespace
{
using Scancode = Keyboard::Scancode;

struct KeyEntry
{
    // The X key code is this plus firstKeyCode. The largest here, 194, gives 202, which is inside
    // the table; a new row has to stay below 248.
    unsigned linuxCode; // KEY_* of linux/input-event-codes.h
    // At most four characters, the length of an XKB key name.
    const char* xkbName;
    Scancode scancode;
};

constexpr KeyEntry keyEntries[] = {
    {1, "ESC", Scancode::Escape},
    {2, "AE01", Scancode::Num1},
    {3, "AE02", Scancode::Num2},
    {4, "AE03", Scancode::Num3},
    {5, "AE04", Scancode::Num4},
    {6, "AE05", Scancode::Num5},
    {7, "AE06", Scancode::Num6},
    {8, "AE07", Scancode::Num7},
    {9, "AE08", Scancode::Num8},
    {10, "AE09", Scancode::Num9},
    {11, "AE10", Scancode::Num0},
    {12, "AE11", Scancode::Hyphen},
    {13, "AE12", Scancode::Equal},
    {14, "BKSP", Scancode::Backspace},
    {15, "TAB", Scancode::Tab},
    {16, "AD01", Scancode::Q},
    {17, "AD02", Scancode::W},
    {18, "AD03", Scancode::E},
    {19, "AD04", Scancode::R},
    {20, "AD05", Scancode::T},
    {21, "AD06", Scancode::Y},
    {22, "AD07", Scancode::U},
    {23, "AD08", Scancode::I},
    {24, "AD09", Scancode::O},
    {25, "AD10", Scancode::P},
    {26, "AD11", Scancode::LeftBracket},
    {27, "AD12", Scancode::RightBracket},
    {28, "RTRN", Scancode::Enter},
    {29, "LCTL", Scancode::LeftControl},
    {30, "AC01", Scancode::A},
    {31, "AC02", Scancode::S},
    {32, "AC03", Scancode::D},
    {33, "AC04", Scancode::F},
    {34, "AC05", Scancode::G},
    {35, "AC06", Scancode::H},
    {36, "AC07", Scancode::J},
    {37, "AC08", Scancode::K},
    {38, "AC09", Scancode::L},
    {39, "AC10", Scancode::Semicolon},
    {40, "AC11", Scancode::Apostrophe},
    {41, "TLDE", Scancode::Grave},
    {42, "LFSH", Scancode::LeftShift},
    {43, "BKSL", Scancode::Backslash},
    {44, "AB01", Scancode::Z},
    {45, "AB02", Scancode::X},
    {46, "AB03", Scancode::C},
    {47, "AB04", Scancode::V},
    {48, "AB05", Scancode::B},
    {49, "AB06", Scancode::N},
    {50, "AB07", Scancode::M},
    {51, "AB08", Scancode::Comma},
    {52, "AB09", Scancode::Period},
    {53, "AB10", Scancode::Slash},
    {54, "RTSH", Scancode::RightShift},
    {55, "KPMU", Scancode::NumpadMultiply},
    {56, "LALT", Scancode::LeftAlt},
    {57, "SPCE", Scancode::Space},
    {58, "CAPS", Scancode::CapsLock},
    {59, "FK01", Scancode::F1},
    {60, "FK02", Scancode::F2},
    {61, "FK03", Scancode::F3},
    {62, "FK04", Scancode::F4},
    {63, "FK05", Scancode::F5},
    {64, "FK06", Scancode::F6},
    {65, "FK07", Scancode::F7},
    {66, "FK08", Scancode::F8},
    {67, "FK09", Scancode::F9},
    {68, "FK10", Scancode::F10},
    {69, "NMLK", Scancode::NumLock},
    {70, "SCLK", Scancode::ScrollLock},
    {71, "KP7", Scancode::Numpad7},
    {72, "KP8", Scancode::Numpad8},
    {73, "KP9", Scancode::Numpad9},
    {74, "KPSU", Scancode::NumpadMinus},
    {75, "KP4", Scancode::Numpad4},
    {76, "KP5", Scancode::Numpad5},
    {77, "KP6", Scancode::Numpad6},
    {78, "KPAD", Scancode::NumpadPlus},
    {79, "KP1", Scancode::Numpad1},
    {80, "KP2", Scancode::Numpad2},
    {81, "KP3", Scancode::Numpad3},
    {82, "KP0", Scancode::Numpad0},
    {83, "KPDL", Scancode::NumpadDecimal},
    {86, "LSGT", Scancode::NonUsBackslash},
    {87, "FK11", Scancode::F11},
    {88, "FK12", Scancode::F12},
    {96, "KPEN", Scancode::NumpadEnter},
    {97, "RCTL", Scancode::RightControl},
    {98, "KPDV", Scancode::NumpadDivide},
    {99, "PRSC", Scancode::PrintScreen},
    {100, "RALT", Scancode::RightAlt},
    {102, "HOME", Scancode::Home},
    {103, "UP", Scancode::Up},
    {104, "PGUP", Scancode::PageUp},
    {105, "LEFT", Scancode::Left},
    {106, "RGHT", Scancode::Right},
    {107, "END", Scancode::End},
    {108, "DOWN", Scancode::Down},
    {109, "PGDN", Scancode::PageDown},
    {110, "INS", Scancode::Insert},
    {111, "DELE", Scancode::Delete},
    {117, "KPEQ", Scancode::NumpadEqual},
    {119, "PAUS", Scancode::Pause},
    {125, "LWIN", Scancode::LeftSystem},
    {126, "RWIN", Scancode::RightSystem},
    {127, "COMP", Scancode::Application},
    {183, "FK13", Scancode::F13},
    {184, "FK14", Scancode::F14},
    {185, "FK15", Scancode::F15},
    {186, "FK16", Scancode::F16},
    {187, "FK17", Scancode::F17},
    {188, "FK18", Scancode::F18},
    {189, "FK19", Scancode::F19},
    {190, "FK20", Scancode::F20},
    {191, "FK21", Scancode::F21},
    {192, "FK22", Scancode::F22},
    {193, "FK23", Scancode::F23},
    {194, "FK24", Scancode::F24},
};

// The server's key codes, above 8 and below 256.
constexpr unsigned firstKeyCode = 8;
// An X key code is eight bits wide. The slots below firstKeyCode exist only so that the code
// itself can be the index.
constexpr unsigned keyCodeCount = 256;
using KeyCodeTable = std::array<Scancode, keyCodeCount>;

// A four-character XKB name has no terminator, and a shorter one is padded with zeros. The bounded
// comparison suits both: "AC01" ends after four bytes, "UP" at its zero. An empty name or one
// without a row gives Unknown.
Scancode scancodeOfXkbName(const char (&name)[XkbKeyNameLength])
{
    for (const KeyEntry& entry : keyEntries)
        if (std::strncmp(entry.xkbName, name, XkbKeyNameLength) == 0)
            return entry.scancode;
    return Scancode::Unknown;
}

bool holds(const KeyCodeTable& table, Scancode scancode)
{
    for (Scancode held : table)
        if (held == scancode)
            return true;
    return false;
}

// The codes the server's key names give; the kernel's codes for the keys
// they leave out, on codes they leave free (all keys when the server has no
// names).
void addKernelCodes(KeyCodeTable& table)
{
    // A copy, so that the test below asks what the server's names gave, not what this loop has
    // added since.
    const KeyCodeTable named = table;
    for (const KeyEntry& entry : keyEntries)
    {
        // Linux code 30, the A key, lands on slot 38.
        Scancode& slot = table[entry.linuxCode + firstKeyCode];
        // The first condition keeps the answer of a name from being overwritten. The second keeps
        // a key from appearing on two codes: if the server names AC01 at code 50, slot 38 does not
        // become A as well, even when it is free.
        if (slot == Scancode::Unknown && !holds(named, entry.scancode))
            slot = entry.scancode;
    }
}

// Leaves the table untouched when the server has no keyboard description or no key names;
// addKernelCodes then fills in all the keys.
void addNamedCodes(KeyCodeTable& table, ::Display* connection)
{
    // No part of the map is asked for: the description is needed for its range of key codes and as
    // the place XkbGetNames writes to.
    XkbDescPtr keyboard = XkbGetMap(connection, 0, XkbUseCoreKbd);
    if (keyboard == nullptr)
        return;
    // A code whose name has no row is set to Unknown here, which leaves it open to addKernelCodes.
    if (XkbGetNames(connection, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
        keyboard->names->keys)
        for (unsigned code = keyboard->min_key_code;
             code <= keyboard->max_key_code && code < keyCodeCount; ++code)
            table[code] = scancodeOfXkbName(keyboard->names->keys[code].name);
    // Reached whether or not the names could be read; True frees the whole description, names
    // included.
    XkbFreeKeyboard(keyboard, 0, True);
}

KeyCodeTable makeTable()
{
    KeyCodeTable table;
    // Unknown marks a free slot for addKernelCodes, so the table must be filled with it before
    // either source is applied.
    table.fill(Scancode::Unknown);
    // Without a display the table comes from the kernel's codes alone.
    if (::Display* connection = display())
        addNamedCodes(table, connection);
    addKernelCodes(table);
    return table;
}

// Made on first use and again after the mapping changed; used on the
// thread of the windows, as the keyboard's functions are.
std::optional<KeyCodeTable>& cachedTable()
{
    static std::optional<KeyCodeTable> table;
    return table;
}

// The reference points into the cache, so it must not be kept across a call of forgetKeyCodes.
const KeyCodeTable& keyCodeTable()
{
    std::optional<KeyCodeTable>& table = cachedTable();
    if (!table)
        table = makeTable();
    return *table;
}
} // namespace

Scancode scancodeOfKeyCode(unsigned keyCode)
{
    // A code of 256 or more is answered without building the table.
    return keyCode < keyCodeCount ? keyCodeTable()[keyCode] : Scancode::Unknown;
}

void forgetKeyCodes()
{
    // Only empties the cache. The server is asked at the next lookup, so several mapping changes
    // in a row cost one rebuild.
    cachedTable().reset();
}

unsigned keyCodeOfScancode(Scancode scancode)
{
    // Free slots hold Unknown, so the search would otherwise return the first code that has no
    // key.
    if (scancode == Scancode::Unknown)
        return 0;
    const KeyCodeTable& table = keyCodeTable();
    // Goes upward, so the lowest code wins if the server gives one name to several.
    for (unsigned code = firstKeyCode; code < keyCodeCount; ++code)
        if (table[code] == scancode)
            return code;
    return 0;
}

} // namespace kx::priv::x11

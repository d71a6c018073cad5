#include "ScanCodes.hpp"

#include <cstdint>

namespace kx::priv
{
namespace
{
using Scancode = Keyboard::Scancode;

struct ScanCodeEntry
{
    std::uint16_t code;
    Scancode scancode;
    // The virtual key of a key that no layout moves (the extended ones and
    // the keypad's, its digits as with Num Lock on), 0 for the others; Wine
    // 8 ignores the 0xE0 prefix in MapVirtualKeyW, so these are not asked.
    std::uint8_t virtualKey;
};

// Microsoft's table of scan codes ("Keyboard Input Overview"), as key
// messages carry them: Num Lock arrives as 0xE045 and Pause as 0x45, and
// Alt+Print Screen as 0x54, Ctrl+Pause as 0xE046.
constexpr ScanCodeEntry scanCodes[] = {
    {0x01, Scancode::Escape, 0},
    {0x02, Scancode::Num1, 0},
    {0x03, Scancode::Num2, 0},
    {0x04, Scancode::Num3, 0},
    {0x05, Scancode::Num4, 0},
    {0x06, Scancode::Num5, 0},
    {0x07, Scancode::Num6, 0},
    {0x08, Scancode::Num7, 0},
    {0x09, Scancode::Num8, 0},
    {0x0A, Scancode::Num9, 0},
    {0x0B, Scancode::Num0, 0},
    {0x0C, Scancode::Hyphen, 0},
    {0x0D, Scancode::Equal, 0},
    {0x0E, Scancode::Backspace, 0},
    {0x0F, Scancode::Tab, 0},
    {0x10, Scancode::Q, 0},
    {0x11, Scancode::W, 0},
    {0x12, Scancode::E, 0},
    {0x13, Scancode::R, 0},
    {0x14, Scancode::T, 0},
    {0x15, Scancode::Y, 0},
    {0x16, Scancode::U, 0},
    {0x17, Scancode::I, 0},
    {0x18, Scancode::O, 0},
    {0x19, Scancode::P, 0},
    {0x1A, Scancode::LeftBracket, 0},
    {0x1B, Scancode::RightBracket, 0},
    {0x1C, Scancode::Enter, 0},
    {0x1D, Scancode::LeftControl, 0},
    {0x1E, Scancode::A, 0},
    {0x1F, Scancode::S, 0},
    {0x20, Scancode::D, 0},
    {0x21, Scancode::F, 0},
    {0x22, Scancode::G, 0},
    {0x23, Scancode::H, 0},
    {0x24, Scancode::J, 0},
    {0x25, Scancode::K, 0},
    {0x26, Scancode::L, 0},
    {0x27, Scancode::Semicolon, 0},
    {0x28, Scancode::Apostrophe, 0},
    {0x29, Scancode::Grave, 0},
    {0x2A, Scancode::LeftShift, 0},
    {0x2B, Scancode::Backslash, 0},
    {0x2C, Scancode::Z, 0},
    {0x2D, Scancode::X, 0},
    {0x2E, Scancode::C, 0},
    {0x2F, Scancode::V, 0},
    {0x30, Scancode::B, 0},
    {0x31, Scancode::N, 0},
    {0x32, Scancode::M, 0},
    {0x33, Scancode::Comma, 0},
    {0x34, Scancode::Period, 0},
    {0x35, Scancode::Slash, 0},
    {0x36, Scancode::RightShift, 0},
    {0x37, Scancode::NumpadMultiply, VK_MULTIPLY},
    {0x38, Scancode::LeftAlt, 0},
    {0x39, Scancode::Space, 0},
    {0x3A, Scancode::CapsLock, 0},
    {0x3B, Scancode::F1, 0},
    {0x3C, Scancode::F2, 0},
    {0x3D, Scancode::F3, 0},
    {0x3E, Scancode::F4, 0},
    {0x3F, Scancode::F5, 0},
    {0x40, Scancode::F6, 0},
    {0x41, Scancode::F7, 0},
    {0x42, Scancode::F8, 0},
    {0x43, Scancode::F9, 0},
    {0x44, Scancode::F10, 0},
    {0x45, Scancode::Pause, VK_PAUSE},
    {0x46, Scancode::ScrollLock, 0},
    {0x47, Scancode::Numpad7, VK_NUMPAD7},
    {0x48, Scancode::Numpad8, VK_NUMPAD8},
    {0x49, Scancode::Numpad9, VK_NUMPAD9},
    {0x4A, Scancode::NumpadMinus, VK_SUBTRACT},
    {0x4B, Scancode::Numpad4, VK_NUMPAD4},
    {0x4C, Scancode::Numpad5, VK_NUMPAD5},
    {0x4D, Scancode::Numpad6, VK_NUMPAD6},
    {0x4E, Scancode::NumpadPlus, VK_ADD},
    {0x4F, Scancode::Numpad1, VK_NUMPAD1},
    {0x50, Scancode::Numpad2, VK_NUMPAD2},
    {0x51, Scancode::Numpad3, VK_NUMPAD3},
    {0x52, Scancode::Numpad0, VK_NUMPAD0},
    {0x53, Scancode::NumpadDecimal, VK_DECIMAL},
    {0x56, Scancode::NonUsBackslash, 0},
    {0x57, Scancode::F11, 0},
    {0x58, Scancode::F12, 0},
    {0x59, Scancode::NumpadEqual, 0},
    {0x64, Scancode::F13, 0},
    {0x65, Scancode::F14, 0},
    {0x66, Scancode::F15, 0},
    {0x67, Scancode::F16, 0},
    {0x68, Scancode::F17, 0},
    {0x69, Scancode::F18, 0},
    {0x6A, Scancode::F19, 0},
    {0x6B, Scancode::F20, 0},
    {0x6C, Scancode::F21, 0},
    {0x6D, Scancode::F22, 0},
    {0x6E, Scancode::F23, 0},
    {0x76, Scancode::F24, 0},
    {0xE01C, Scancode::NumpadEnter, VK_RETURN},
    {0xE01D, Scancode::RightControl, VK_RCONTROL},
    {0xE035, Scancode::NumpadDivide, VK_DIVIDE},
    {0xE037, Scancode::PrintScreen, VK_SNAPSHOT},
    {0xE038, Scancode::RightAlt, VK_RMENU},
    {0xE045, Scancode::NumLock, VK_NUMLOCK},
    {0xE047, Scancode::Home, VK_HOME},
    {0xE048, Scancode::Up, VK_UP},
    {0xE049, Scancode::PageUp, VK_PRIOR},
    {0xE04B, Scancode::Left, VK_LEFT},
    {0xE04D, Scancode::Right, VK_RIGHT},
    {0xE04F, Scancode::End, VK_END},
    {0xE050, Scancode::Down, VK_DOWN},
    {0xE051, Scancode::PageDown, VK_NEXT},
    {0xE052, Scancode::Insert, VK_INSERT},
    {0xE053, Scancode::Delete, VK_DELETE},
    {0xE05B, Scancode::LeftSystem, VK_LWIN},
    {0xE05C, Scancode::RightSystem, VK_RWIN},
    {0xE05D, Scancode::Application, VK_APPS},
    // Codes of the same keys held with a modifier; found by code only.
    {0x54, Scancode::PrintScreen, VK_SNAPSHOT},
    {0xE046, Scancode::Pause, VK_PAUSE},
};

// The keys whose codes do not tell them apart in every message: the
// virtual key does.
Scancode scancodeOfVirtualKey(WPARAM virtualKey)
{
    switch (virtualKey)
    {
    case VK_PAUSE:
        return Scancode::Pause;
    case VK_NUMLOCK:
        return Scancode::NumLock;
    case VK_SNAPSHOT:
        return Scancode::PrintScreen;
    default:
        return Scancode::Unknown;
    }
}
} // namespace

Scancode scancodeOfCode(UINT code)
{
    for (const ScanCodeEntry& entry : scanCodes)
        if (entry.code == code)
            return entry.scancode;
    return Scancode::Unknown;
}

UINT fixedVirtualKeyOf(Scancode scancode)
{
    for (const ScanCodeEntry& entry : scanCodes)
        if (entry.scancode == scancode)
            return entry.virtualKey;
    return 0;
}

UINT codeOfScancode(Scancode scancode)
{
    for (const ScanCodeEntry& entry : scanCodes)
        if (entry.scancode == scancode)
            return entry.code;
    return 0;
}

Scancode scancodeOfKeyMessage(WPARAM virtualKey, LPARAM lParam)
{
    const Scancode byVirtualKey = scancodeOfVirtualKey(virtualKey);
    if (byVirtualKey != Scancode::Unknown)
        return byVirtualKey;
    const UINT code = static_cast<UINT>((lParam >> 16) & 0xFF);
    const bool extended = (lParam & (LPARAM(1) << 24)) != 0;
    return scancodeOfCode(extended ? (0xE000 | code) : code);
}

} // namespace kx::priv

// Physical keys: the scan code of key messages sent to a window taken over
// by the library, and the layout's view of them (a US layout here: the
// stand-in's, and Wine's on its X server).
#include "EventTestSupport.hpp"

#include <kelmo/window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <windows.h>

using namespace eventtest;
using kx::Key;
using Scancode = kx::Keyboard::Scancode;

namespace
{

struct KeyCase
{
    UINT virtualKey;
    unsigned scanCode;
    bool extended;
    Scancode scancode;
    Key key;
};

// Keys of each kind, the extended ones among them, as a keyboard sends them.
const KeyCase keyCases[] = {
    {'Q', 0x10, false, Scancode::Q, Key::Q},
    {'A', 0x1E, false, Scancode::A, Key::A},
    {'1', 0x02, false, Scancode::Num1, Key::Num1},
    {'0', 0x0B, false, Scancode::Num0, Key::Num0},
    {VK_ESCAPE, 0x01, false, Scancode::Escape, Key::Escape},
    {VK_RETURN, 0x1C, false, Scancode::Enter, Key::Enter},
    {VK_RETURN, 0x1C, true, Scancode::NumpadEnter, Key::Enter},
    {VK_OEM_2, 0x35, false, Scancode::Slash, Key::Slash},
    {VK_DIVIDE, 0x35, true, Scancode::NumpadDivide, Key::Divide},
    {VK_OEM_7, 0x28, false, Scancode::Apostrophe, Key::Quote},
    {VK_OEM_102, 0x56, false, Scancode::NonUsBackslash, Key::Unknown},
    {VK_CONTROL, 0x1D, false, Scancode::LeftControl, Key::LeftControl},
    {VK_CONTROL, 0x1D, true, Scancode::RightControl, Key::RightControl},
    {VK_SHIFT, 0x36, false, Scancode::RightShift, Key::RightShift},
    {VK_MENU, 0x38, true, Scancode::RightAlt, Key::RightAlt},
    {VK_LWIN, 0x5B, true, Scancode::LeftSystem, Key::LeftSystem},
    {VK_APPS, 0x5D, true, Scancode::Application, Key::Menu},
    {VK_INSERT, 0x52, true, Scancode::Insert, Key::Insert},
    {VK_DELETE, 0x53, true, Scancode::Delete, Key::Delete},
    {VK_LEFT, 0x4B, true, Scancode::Left, Key::Left},
    {VK_UP, 0x48, true, Scancode::Up, Key::Up},
    {VK_NUMPAD7, 0x47, false, Scancode::Numpad7, Key::Numpad7},
    {VK_HOME, 0x47, false, Scancode::Numpad7, Key::Home},
    {VK_HOME, 0x47, true, Scancode::Home, Key::Home},
    {VK_DECIMAL, 0x53, false, Scancode::NumpadDecimal, Key::Unknown},
    {VK_F1, 0x3B, false, Scancode::F1, Key::F1},
    {VK_F12, 0x58, false, Scancode::F12, Key::F12},
    {VK_F24, 0x76, false, Scancode::F24, Key::Unknown},
    {VK_CAPITAL, 0x3A, false, Scancode::CapsLock, Key::Unknown},
    // Pause and Num Lock arrive with each other's code (Num Lock with the
    // prefix); Print Screen with Alt, Pause with Ctrl have codes of their own.
    {VK_PAUSE, 0x45, false, Scancode::Pause, Key::Pause},
    {VK_NUMLOCK, 0x45, true, Scancode::NumLock, Key::Unknown},
    {VK_SNAPSHOT, 0x54, false, Scancode::PrintScreen, Key::Unknown},
    {VK_CANCEL, 0x46, true, Scancode::Pause, Key::Unknown},
    // Keys sent with a virtual key alone (as SendInput with no scan code does
    // under Wine) or with the code the other key has: the virtual key tells.
    {VK_NUMLOCK, 0x45, false, Scancode::NumLock, Key::Unknown},
    {VK_PAUSE, 0x00, false, Scancode::Pause, Key::Pause},
    {VK_SNAPSHOT, 0x00, false, Scancode::PrintScreen, Key::Unknown},
    {0xFF, 0x7F, false, Scancode::Unknown, Key::Unknown},
};

class Scancodes : public ::testing::Test
{
protected:
    TestWindow window;
    kx::priv::WindowImpl& impl = window.takeOver();
};

TEST_F(Scancodes, KeyMessagesCarryThePhysicalKey)
{
    for (const KeyCase& testCase : keyCases)
    {
        SendMessageW(window.handle(), WM_KEYDOWN, testCase.virtualKey,
                     keyParam(testCase.scanCode, testCase.extended));
        SendMessageW(window.handle(), WM_SYSKEYUP, testCase.virtualKey,
                     keyParam(testCase.scanCode, testCase.extended, true, true));
        const std::vector<kx::Event> events = drain(impl);
        ASSERT_EQ(events.size(), 2u) << "scan code 0x" << std::hex << testCase.scanCode;
        for (const kx::Event& event : events)
        {
            EXPECT_EQ(event.key.scancode, testCase.scancode)
                << "scan code 0x" << std::hex << testCase.scanCode << " extended "
                << testCase.extended;
            EXPECT_EQ(event.key.code, testCase.key)
                << "scan code 0x" << std::hex << testCase.scanCode;
        }
    }
}

struct LayoutCase
{
    Scancode scancode;
    Key key;
    const char* name;
    const char* wine; // Wine names keys by their X key symbol
};

// The US layout: each physical key's code and name.
const LayoutCase layoutCases[] = {
    {Scancode::Q, Key::Q, "Q", "Q"},
    {Scancode::A, Key::A, "A", "A"},
    {Scancode::Num1, Key::Num1, "1", "1"},
    {Scancode::Semicolon, Key::Semicolon, ";", ";"},
    {Scancode::Slash, Key::Slash, "/", "/"},
    {Scancode::Escape, Key::Escape, "Esc", "Escape"},
    {Scancode::Enter, Key::Enter, "Enter", "Return"},
    {Scancode::Space, Key::Space, "Space", "space"},
    {Scancode::Backspace, Key::Backspace, "Backspace", "BackSpace"},
    {Scancode::Tab, Key::Tab, "Tab", "Tab"},
    {Scancode::F5, Key::F5, "F5", "F5"},
    {Scancode::F12, Key::F12, "F12", "F12"},
    {Scancode::LeftShift, Key::LeftShift, "Shift", "Shift"},
    {Scancode::RightShift, Key::RightShift, "Right Shift", "Shift"},
    {Scancode::LeftControl, Key::LeftControl, "Ctrl", "Control"},
    {Scancode::RightControl, Key::RightControl, "Right Ctrl", "Control"},
    {Scancode::LeftAlt, Key::LeftAlt, "Alt", "Alt"},
    {Scancode::RightAlt, Key::RightAlt, "Right Alt", "Alt"},
    {Scancode::Insert, Key::Insert, "Insert", "Insert"},
    {Scancode::Delete, Key::Delete, "Delete", "Delete"},
    {Scancode::Home, Key::Home, "Home", "Home"},
    {Scancode::PageDown, Key::PageDown, "Page Down", "Next"},
    {Scancode::Left, Key::Left, "Left", "Left"},
    {Scancode::Up, Key::Up, "Up", "Up"},
    {Scancode::NumpadEnter, Key::Enter, "Num Enter", "KP_Enter"},
    {Scancode::NumpadDivide, Key::Divide, "Num /", "KP_Divide"},
    {Scancode::NumpadMultiply, Key::Multiply, "Num *", "KP_Multiply"},
    {Scancode::NumpadMinus, Key::Subtract, "Num -", "KP_Subtract"},
    {Scancode::NumpadPlus, Key::Add, "Num +", "KP_Add"},
    {Scancode::Numpad7, Key::Numpad7, "Num 7", "KP_Home"},
    {Scancode::Numpad0, Key::Numpad0, "Num 0", "KP_Insert"},
    {Scancode::Pause, Key::Pause, "Pause", "Pause"},
};

TEST(KeyboardLayout, LocalizeDelocalizeAndNames)
{
    for (const LayoutCase& testCase : layoutCases)
    {
        const int index = static_cast<int>(testCase.scancode);
        EXPECT_EQ(kx::Keyboard::localize(testCase.scancode), testCase.key) << "scancode " << index;
        const std::string name = kx::Keyboard::getDescription(testCase.scancode).toUtf8();
        EXPECT_TRUE(name == testCase.name || name == testCase.wine)
            << "scancode " << index << ": " << name;
    }
    // Enter and the keypad's Enter share a code, as do the keypad's digits
    // and its navigation keys: the main block's key is the one named.
    for (const LayoutCase& testCase : layoutCases)
    {
        if (testCase.scancode == Scancode::NumpadEnter)
            continue;
        EXPECT_EQ(kx::Keyboard::delocalize(testCase.key), testCase.scancode)
            << "key " << static_cast<int>(testCase.key);
    }
}

TEST(KeyboardLayout, UnknownKeysAndCodes)
{
    EXPECT_EQ(kx::Keyboard::localize(Scancode::Unknown), Key::Unknown);
    EXPECT_EQ(kx::Keyboard::delocalize(Key::Unknown), Scancode::Unknown);
    EXPECT_TRUE(kx::Keyboard::getDescription(Scancode::Unknown).empty());
    EXPECT_FALSE(kx::Keyboard::isKeyPressed(Scancode::Unknown));
    EXPECT_EQ(kx::Keyboard::localize(static_cast<Scancode>(100000)), Key::Unknown);
    EXPECT_TRUE(kx::Keyboard::getDescription(static_cast<Scancode>(100000)).empty());
    EXPECT_EQ(kx::Keyboard::delocalize(static_cast<Key>(100000)), Scancode::Unknown);
}

} // namespace

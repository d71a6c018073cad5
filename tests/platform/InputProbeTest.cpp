// Input as the system delivers it, on the stand-in and under Wine alike: the
// older keybd_event and mouse_event forms, the cursor's limits, and what the
// keyboard's state and TranslateMessage make of keys.
#include "TestWindows.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <vector>

using namespace kxtest;

namespace
{
// Records, and keeps the window menu closed: Wine's default procedure would
// run a modal menu loop for SC_KEYMENU.
LRESULT CALLBACK menulessProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
    // first: 0xF103 & 0xFFF0 is 0xF100, which is SC_KEYMENU.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU)
    {
        // Recorded by hand because this path skips recordingProcedure; without it the tests could
        // not see the command they expect.
        log().record(window, message, wParam, lParam);
        return 0;
    }
    return recordingProcedure(window, message, wParam, lParam);
}

// Ties the registration to the object's lifetime. The fixture holds one as a member, so the class
// exists before SetUp creates the window and goes after TearDown destroys it.
class MenulessClass
{
public:
    MenulessClass()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = menulessProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KelmoMenulessWindow";
        RegisterClassW(&windowClass);
    }
    ~MenulessClass() { UnregisterClassW(L"KelmoMenulessWindow", GetModuleHandleW(nullptr)); }
};

struct Stroke
{
    WORD virtualKey;
    bool up;
};

// Presses the keys in order and releases them in reverse.
std::vector<Stroke> chord(std::initializer_list<WORD> keys)
{
    std::vector<Stroke> strokes;
    for (WORD key : keys)
        strokes.push_back({key, false});
    // Releasing in reverse keeps the modifiers down around the key: {VK_CONTROL, '2'} becomes Ctrl
    // down, 2 down, 2 up, Ctrl up.
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        strokes.push_back({*it, true});
    return strokes;
}

// Leaves wScan at 0, which is why the lParam values expected for these strokes have no scan code
// in bits 16 to 23. It only injects the input; the caller has to pump before messages reach the
// log.
void send(const std::vector<Stroke>& strokes)
{
    for (const Stroke& stroke : strokes)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = stroke.virtualKey;
        input.ki.dwFlags = stroke.up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &input, sizeof(INPUT));
    }
}

// Wine's X11 driver sets the keyboard's state to the X server's whenever one
// of its windows gains the X focus or the pointer (KeymapNotify), which can
// come well after the window was shown and focused: keys that only SendInput
// pressed, which the X server never saw, are then let go in GetKeyState and
// GetAsyncKeyState without a message. A key held down that the probe does not
// otherwise use shows whether that happened.
const WORD sentinelKey = VK_F12;

bool sentinelHeld()
{
    return (GetAsyncKeyState(sentinelKey) & 0x8000) != 0;
}

// Wine, whose keyboard state follows the X server's; the stand-in has none.
bool keyStateFollowsTheDisplay()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The lParam of a key message: the low word is the repeat count, here 1, and bit 29 says that Alt
// is down.
const LPARAM altContext = 0x20000001;
// Bits 31 and 30 mark a release of a key that was down: 0x80000000 + 0x40000000 + 1.
const LPARAM released = static_cast<LPARAM>(0xC0000001u);
// A release while Alt is still held, so bit 29 is set as well: 0xC0000001 + 0x20000000.
const LPARAM releasedWithAlt = static_cast<LPARAM>(0xE0000001u);

class InputProbe : public ::testing::Test
{
protected:
    // Under Wine the sentinel, held from before the window exists, is let go
    // once the window has the X focus and the state has been taken from the
    // X server; the keys are sent only after that. The pointer is moved away
    // first (in two steps: Wine moves the X pointer only when the position
    // changes), so that the window's appearing under it does not do the same
    // before the focus does.
    void SetUp() override
    {
        log().clear();
        const bool resynchronises = keyStateFollowsTheDisplay();
        SetCursorPos(1, 1);
        SetCursorPos(0, 0);
        if (resynchronises)
            send({{sentinelKey, false}});
        nameNextWindow("top");
        top = CreateWindowExW(0, L"KelmoMenulessWindow", L"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              100, 100, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
        SetForegroundWindow(top);
        SetFocus(top);
        if (resynchronises && !pumpUntil([] { return !sentinelHeld(); }))
        {
            std::printf("the window did not get the X focus in time\n");
            send({{sentinelKey, true}});
        }
        pumpMessages();
        log().clear();
    }

    void TearDown() override
    {
        log().keepOnly({});
        DestroyWindow(top);
        pumpMessages();
    }

    // Compares the log as it stands, without pumping or clearing, so the caller must have taken
    // the messages already. The log is printed first to show what arrived when the comparison
    // fails.
    void check(const char* scenario, const std::vector<ExpectedMessage>& expected)
    {
        std::printf("--- %s\n%s", scenario, describe(log().seen()).c_str());
        EXPECT_TRUE(matchesSequence(log().seen(), expected)) << scenario;
    }

    // Pumps until `count` messages have been recorded, for input that
    // arrives through the display.
    void pumpFor(std::size_t count)
    {
        pumpUntil([count] { return log().seen().size() >= count; });
    }

    // The characters TranslateMessage makes of the strokes.
    std::vector<WPARAM> typed(const std::vector<Stroke>& strokes)
    {
        log().keepOnly({WM_KEYUP, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR});
        log().clear();
        send(strokes);
        std::size_t releases = 0;
        for (const Stroke& stroke : strokes)
            releases += stroke.up ? 1 : 0;
        pumpUntil([releases] { return countReleases() >= releases; });
        std::vector<WPARAM> characters;
        for (const SeenMessage& seen : log().seen())
            if (seen.message == WM_CHAR || seen.message == WM_SYSCHAR)
                characters.push_back(seen.wParam);
        return characters;
    }

    // Counts both kinds, since a key let go while Alt is down arrives as WM_SYSKEYUP and otherwise
    // as WM_KEYUP.
    static std::size_t countReleases()
    {
        std::size_t count = 0;
        for (const SeenMessage& seen : log().seen())
            count += (seen.message == WM_KEYUP || seen.message == WM_SYSKEYUP) ? 1 : 0;
        return count;
    }

    MenulessClass windowClass;
    HWND top = nullptr;
};

TEST_F(InputProbe, KeybdEventTypesLikeSendInput)
{
    log().keepOnly({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    // The scan code is passed along and comes back in bits 16 to 23 of lParam: 0x1E << 16 with a
    // repeat count of 1 is 0x001E0001. The release adds bits 30 and 31, giving 0xC01E0001.
    keybd_event('A', 0x1E, 0, 0);
    keybd_event('A', 0x1E, KEYEVENTF_KEYUP, 0);
    pumpFor(3);
    check("keybd_event A", {
                               msgWL("top", WM_KEYDOWN, 'A', 0x001E0001),
                               msgWL("top", WM_CHAR, 'a', 0x001E0001),
                               msgWL("top", WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u)),
                           });
}

TEST_F(InputProbe, MouseEventMovesTheCursor)
{
    // Absolute coordinates run from 0 to 65535 across the screen, whatever its size. 32768 is half
    // of that, so 1920 × 1080 gives 960 and 540; another screen size would need other numbers
    // below.
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 32768, 32768, 0, 0);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(960, cursor.x);
    EXPECT_EQ(540, cursor.y);
    // Small relative steps are below the acceleration's first threshold.
    mouse_event(MOUSEEVENTF_MOVE, 3, static_cast<DWORD>(-2), 0, 0);
    // Relative steps add to the position just set: 960 + 3 and 540 - 2. The negative step goes
    // through a DWORD because that is the parameter's type.
    GetCursorPos(&cursor);
    EXPECT_EQ(963, cursor.x);
    EXPECT_EQ(538, cursor.y);
    log().keepOnly({WM_MOUSEWHEEL});
    // This point lies inside the window, which spans 100 to 500 across and 100 to 400 down. The
    // wheel message gives it in screen coordinates, so it is expected unchanged in lParam.
    SetCursorPos(300, 250);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-WHEEL_DELTA), 0);
    pumpFor(1);
    check("mouse_event wheel",
          {msgWL("top", WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(300, 250))});
}

// Alt alone, F10, and Alt with a character open the window menu from the
// keyboard; Alt's release after a chord is a plain WM_KEYUP.
TEST_F(InputProbe, KeyboardMenuCommands)
{
    // WM_CONTEXTMENU carries the window's handle in wParam, so the Shift+F10 case needs the handle
    // besides the name. Its lParam of -1 marks a request from the keyboard.
    const HWND self = top;
    struct Case
    {
        const char* what;
        std::vector<Stroke> strokes;
        std::vector<ExpectedMessage> expected;
    };
    // In the Alt chords the character and SC_KEYMENU come before the key's release, as they follow
    // from the press. F is let go with Alt still down and has the context bit; Alt itself is let
    // go last and has not. The lParam of SC_KEYMENU is the character typed, or 0 for Alt or F10
    // alone.
    const Case cases[] = {
        {"Alt+F",
         chord({VK_MENU, 'F'}),
         {msgWL("top", WM_SYSKEYDOWN, VK_MENU, altContext),
          msgWL("top", WM_SYSKEYDOWN, 'F', altContext), msgWL("top", WM_SYSCHAR, 'f', altContext),
          msgWL("top", WM_SYSCOMMAND, SC_KEYMENU, 'f'),
          msgWL("top", WM_SYSKEYUP, 'F', releasedWithAlt),
          msgWL("top", WM_KEYUP, VK_MENU, released)}},
        {"Alt+Space",
         chord({VK_MENU, VK_SPACE}),
         {msgWL("top", WM_SYSKEYDOWN, VK_MENU, altContext),
          msgWL("top", WM_SYSKEYDOWN, VK_SPACE, altContext),
          msgWL("top", WM_SYSCHAR, ' ', altContext), msgWL("top", WM_SYSCOMMAND, SC_KEYMENU, ' '),
          msgWL("top", WM_SYSKEYUP, VK_SPACE, releasedWithAlt),
          msgWL("top", WM_KEYUP, VK_MENU, released)}},
        {"Alt alone",
         chord({VK_MENU}),
         {msgWL("top", WM_SYSKEYDOWN, VK_MENU, altContext),
          msgWL("top", WM_SYSKEYUP, VK_MENU, released),
          msgWL("top", WM_SYSCOMMAND, SC_KEYMENU, 0)}},
        {"F10",
         chord({VK_F10}),
         {msgWL("top", WM_SYSKEYDOWN, VK_F10, 1), msgWL("top", WM_SYSKEYUP, VK_F10, released),
          msgWL("top", WM_SYSCOMMAND, SC_KEYMENU, 0)}},
        {"Shift+F10",
         chord({VK_SHIFT, VK_F10}),
         {msgWL("top", WM_KEYDOWN, VK_SHIFT, 1), msgWL("top", WM_SYSKEYDOWN, VK_F10, 1),
          msgWL("top", WM_CONTEXTMENU, reinterpret_cast<WPARAM>(self), -1),
          msgWL("top", WM_SYSKEYUP, VK_F10, released), msgWL("top", WM_SYSCOMMAND, SC_KEYMENU, 0),
          msgWL("top", WM_KEYUP, VK_SHIFT, released)}},
        // With Ctrl held Alt makes no system keys. Wine sets the context bit
        // in these WM_KEYDOWN and WM_KEYUP, which the documentation gives as
        // always 0, so their lParam is not compared.
        {"Ctrl+Alt+A",
         chord({VK_CONTROL, VK_MENU, 'A'}),
         {msgW("top", WM_KEYDOWN, VK_CONTROL), msgW("top", WM_KEYDOWN, VK_MENU),
          msgW("top", WM_KEYDOWN, 'A'), msgW("top", WM_KEYUP, 'A'), msgW("top", WM_KEYUP, VK_MENU),
          msgW("top", WM_KEYUP, VK_CONTROL)}},
    };
    for (const Case& c : cases)
    {
        log().keepOnly({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR,
                        WM_SYSCOMMAND, WM_CONTEXTMENU});
        log().clear();
        send(c.strokes);
        pumpFor(c.expected.size());
        // pumpFor stops once the expected number is reached. This pump takes what is still queued,
        // so surplus messages are in the log too when it is compared, and do not spill into the
        // next case.
        pumpMessages();
        check(c.what, c.expected);
    }
}

TEST_F(InputProbe, ControlCharactersOfTheUsLayout)
{
    struct Case
    {
        const char* what;
        std::vector<Stroke> strokes;
        std::vector<WPARAM> characters;
    };
    // Most of these codes are the low five bits of the character: A is 0x41 and gives 0x01, [ is
    // 0x5B and gives 0x1B, and Shift+6 is ^, 0x5E, giving 0x1E. Shift+2 is @, 0x40, giving 0x00:
    // one character of value zero, unlike the empty list of Ctrl+2, which types nothing.
    const Case cases[] = {
        {"Ctrl+[", chord({VK_CONTROL, VK_OEM_4}), {0x1B}},
        {"Ctrl+]", chord({VK_CONTROL, VK_OEM_6}), {0x1D}},
        {"Ctrl+\\", chord({VK_CONTROL, VK_OEM_5}), {0x1C}},
        {"Ctrl+Enter", chord({VK_CONTROL, VK_RETURN}), {0x0A}},
        {"Ctrl+Space", chord({VK_CONTROL, VK_SPACE}), {0x20}},
        {"Ctrl+Tab", chord({VK_CONTROL, VK_TAB}), {}},
        {"Ctrl+2", chord({VK_CONTROL, '2'}), {}},
        {"Ctrl+Shift+2", chord({VK_CONTROL, VK_SHIFT, '2'}), {0x00}},
        {"Ctrl+Shift+6", chord({VK_CONTROL, VK_SHIFT, '6'}), {0x1E}},
        {"Ctrl+Shift+-", chord({VK_CONTROL, VK_SHIFT, VK_OEM_MINUS}), {0x1F}},
        {"Ctrl+A", chord({VK_CONTROL, 'A'}), {0x01}},
        {"Ctrl+Shift+A", chord({VK_CONTROL, VK_SHIFT, 'A'}), {0x01}},
        {"Ctrl+Alt+A", chord({VK_CONTROL, VK_MENU, 'A'}), {}},
        {"Backspace", chord({VK_BACK}), {0x08}},
        {"Shift+Enter", chord({VK_SHIFT, VK_RETURN}), {0x0D}},
        {"Escape", chord({VK_ESCAPE}), {0x1B}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.characters, typed(c.strokes)) << c.what;
    // The US layout gives DEL for Ctrl+Backspace on Windows; Wine gives a
    // backspace, so the probe takes either.
    const std::vector<WPARAM> controlBackspace = typed(chord({VK_CONTROL, VK_BACK}));
    EXPECT_TRUE(controlBackspace == std::vector<WPARAM>{0x7F} ||
                controlBackspace == std::vector<WPARAM>{0x08})
        << controlBackspace.size();
}

// The number pad's digits type only with NumLock on (it starts off); its
// operators type either way. Caps Lock turns the letters round.
TEST_F(InputProbe, LockKeysDecideTheCharacters)
{
    // Bit 0 of GetKeyState is the toggle. The test only flips NumLock and never sets it outright,
    // so starting with it on would turn the expectations round; hence ASSERT, before any lock key
    // is pressed.
    ASSERT_EQ(0, GetKeyState(VK_NUMLOCK) & 1) << "NumLock starts off";
    const std::vector<WPARAM> none;
    EXPECT_EQ(none, typed(chord({VK_NUMPAD5})));
    EXPECT_EQ(none, typed(chord({VK_NUMPAD0})));
    // Spelled out stroke by stroke because chord() would hold all the keys down together.
    EXPECT_EQ((std::vector<WPARAM>{'.', '*', '+', '-', '/'}), typed({{VK_DECIMAL, false},
                                                                     {VK_DECIMAL, true},
                                                                     {VK_MULTIPLY, false},
                                                                     {VK_MULTIPLY, true},
                                                                     {VK_ADD, false},
                                                                     {VK_ADD, true},
                                                                     {VK_SUBTRACT, false},
                                                                     {VK_SUBTRACT, true},
                                                                     {VK_DIVIDE, false},
                                                                     {VK_DIVIDE, true}}));
    // The characters are not needed, but typed() also pumps until the release is taken, and
    // GetKeyState only sees the new toggle after that.
    typed(chord({VK_NUMLOCK}));
    EXPECT_EQ(1, GetKeyState(VK_NUMLOCK) & 1);
    EXPECT_EQ(
        (std::vector<WPARAM>{'5', '.'}),
        typed({{VK_NUMPAD5, false}, {VK_NUMPAD5, true}, {VK_DECIMAL, false}, {VK_DECIMAL, true}}));
    typed(chord({VK_NUMLOCK}));
    typed(chord({VK_CAPITAL}));
    // With Caps Lock on, the plain key gives the capital and Shift brings the small letter back.
    EXPECT_EQ((std::vector<WPARAM>{'A', 'a'}), typed({{'A', false},
                                                      {'A', true},
                                                      {VK_SHIFT, false},
                                                      {'A', false},
                                                      {'A', true},
                                                      {VK_SHIFT, true}}));
    // The lock would outlast this test's window, and others expect small letters, such as the 'a'
    // of keybd_event, so it is switched off again.
    typed(chord({VK_CAPITAL}));
    EXPECT_EQ(0, GetKeyState(VK_CAPITAL) & 1);
}

// KEYEVENTF_SCANCODE: the documentation has wScan name the key, so the US
// layout's 0x1E is 'A', typing 'a', as on the stand-in. Wine 8 delivers the
// key as virtual key 0 and types nothing; the probe takes either.
TEST_F(InputProbe, ScanCodeOnlyInput)
{
    log().keepOnly({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    log().clear();
    INPUT inputs[2] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = 0x1E;
        input.ki.dwFlags = KEYEVENTF_SCANCODE;
    }
    // Added with |= so that KEYEVENTF_SCANCODE stays set; the release is named by its scan code as
    // well.
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
    // Both accepted outcomes have at least a press and a release. The pump after it picks up the
    // third message, the release that follows when a character was typed.
    pumpFor(2);
    pumpMessages();
    std::printf("--- scan code only\n%s", describe(log().seen()).c_str());
    const std::vector<SeenMessage>& seen = log().seen();
    // Has to be fatal: calling front() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(static_cast<LPARAM>(0x001E0001), seen.front().lParam);
    // The size is tested before seen[1] is read, so a shorter log never leads to an access past
    // its end.
    const bool mapped = seen.front().wParam == 'A' && seen.size() == 3 && seen[1].wParam == 'a';
    const bool wine = seen.front().wParam == 0 && seen.size() == 2;
    EXPECT_TRUE(mapped || wine);
}

// GetKeyState follows the messages the thread has taken: down is 0xFF80, and
// each press flips the toggle bit, of plain keys too. GetAsyncKeyState follows
// the keyboard at once.
struct KeyStateSeen
{
    const char* what;
    int expected;
    int seen;
};

// One pass of the strokes with the sentinel held throughout; `undisturbed`
// tells whether the keyboard's state stayed the one the strokes made.
std::vector<KeyStateSeen> keyStatesOfOnePass(bool& undisturbed)
{
    log().keepOnly({WM_KEYDOWN, WM_KEYUP});
    log().clear();
    send({{sentinelKey, false}});
    pumpUntil([] { return log().seen().size() >= 1; });
    std::vector<KeyStateSeen> seen;
    // The toggle bits are what earlier programs of the session left (Wine
    // keeps them on its desktop).
    const SHORT toggle = GetKeyState('A') & 1;
    const SHORT flipped = toggle ^ 1;
    const SHORT rightShiftToggle = GetKeyState(VK_RSHIFT) & 1;
    send({{'A', false}});
    seen.push_back({"A not yet taken from the queue", toggle, GetKeyState('A')});
    seen.push_back({"A down at once", 0x8000, GetAsyncKeyState('A') & 0x8000});
    log().clear();
    pumpUntil([] { return log().seen().size() >= 1; });
    seen.push_back({"A down taken", static_cast<SHORT>(0xFF80 | flipped), GetKeyState('A')});
    send({{'A', true}});
    seen.push_back({"A up at once", 0, GetAsyncKeyState('A') & 0x8000});
    pumpUntil([] { return log().seen().size() >= 2; });
    seen.push_back({"A up taken", flipped, GetKeyState('A')});
    // A generic Shift is the left one.
    send({{VK_SHIFT, false}});
    pumpUntil([] { return log().seen().size() >= 3; });
    seen.push_back(
        {"Shift down", static_cast<SHORT>(0xFF80), static_cast<SHORT>(GetKeyState(VK_SHIFT) & ~1)});
    seen.push_back({"left Shift down", static_cast<SHORT>(0xFF80),
                    static_cast<SHORT>(GetKeyState(VK_LSHIFT) & ~1)});
    seen.push_back({"right Shift up", rightShiftToggle, GetKeyState(VK_RSHIFT)});
    seen.push_back({"left Shift down at once", 0x8000, GetAsyncKeyState(VK_LSHIFT) & 0x8000});
    send({{VK_SHIFT, true}});
    pumpUntil([] { return log().seen().size() >= 4; });
    seen.push_back({"Shift up", 0, GetKeyState(VK_SHIFT) & 0x8000});
    undisturbed = sentinelHeld();
    send({{sentinelKey, true}});
    pumpUntil([] { return log().seen().size() >= 5; });
    return seen;
}

// A pass during which Wine took the state from the X server again (the
// window's focus or the pointer's entering, seen by the X server late) is
// made once more: what it read was the X server's state, not the strokes'.
TEST_F(InputProbe, KeyStateBitPatterns)
{
    pumpMessages();
    bool undisturbed = false;
    std::vector<KeyStateSeen> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int pass = 1; !undisturbed && std::chrono::steady_clock::now() < deadline; ++pass)
    {
        seen = keyStatesOfOnePass(undisturbed);
        if (!undisturbed)
            std::printf("pass %d: the keyboard's state was taken from the X server\n", pass);
    }
    EXPECT_TRUE(undisturbed);
    for (const KeyStateSeen& state : seen)
        EXPECT_EQ(static_cast<SHORT>(state.expected), static_cast<SHORT>(state.seen)) << state.what;
    for (int invalid : {300, -1})
        EXPECT_EQ(0, GetKeyState(invalid)) << invalid;
}

// Sided modifiers arrive as the generic key; the extended bit is the one the
// caller gives, as is the scan code.
TEST_F(InputProbe, SidedKeysAndTheExtendedBit)
{
    struct Case
    {
        WORD virtualKey, scanCode;
        DWORD flags;
        WPARAM delivered;
        LPARAM lParam;
    };
    // The scan code fills bits 16 to 23 and the extended flag is bit 24: 0x4B with the flag gives
    // 0x014B0001, without it 0x004B0001. The second case gives neither, and the right Control
    // still arrives with a bare repeat count of 1.
    const Case cases[] = {
        {VK_RSHIFT, 0x36, 0, VK_SHIFT, 0x00360001},
        {VK_RCONTROL, 0, 0, VK_CONTROL, 0x00000001},
        {VK_RCONTROL, 0x1D, KEYEVENTF_EXTENDEDKEY, VK_CONTROL, 0x011D0001},
        {VK_LCONTROL, 0x1D, 0, VK_CONTROL, 0x001D0001},
        {VK_LEFT, 0x4B, 0, VK_LEFT, 0x004B0001},
        {VK_LEFT, 0x4B, KEYEVENTF_EXTENDEDKEY, VK_LEFT, 0x014B0001},
        {VK_DIVIDE, 0x35, KEYEVENTF_EXTENDEDKEY, VK_DIVIDE, 0x01350001},
    };
    for (const Case& c : cases)
    {
        log().keepOnly({WM_KEYDOWN});
        log().clear();
        INPUT inputs[2] = {};
        for (INPUT& input : inputs)
        {
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = c.virtualKey;
            input.ki.wScan = c.scanCode;
            input.ki.dwFlags = c.flags;
        }
        // The release repeats the key's other flags. A key left down would make its next press a
        // repeat, with bit 30 set in lParam, and a held Control would reach into the later cases.
        inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
        pumpFor(1);
        // The release is not logged under this filter, but it must be taken here so that it is not
        // left in the queue for the next case.
        pumpMessages();
        check("a sided or extended key", {msgWL("top", WM_KEYDOWN, c.delivered, c.lParam)});
    }
}
} // namespace

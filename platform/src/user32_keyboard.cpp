// The keyboard: a US layout (scan codes of set 1, characters, key names),
// the key state as GetAsyncKeyState and GetKeyState see it, MapVirtualKeyW,
// GetKeyNameTextW and TranslateMessage.
#include "WindowSystem.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <string>

namespace standin::priv
{
namespace
{
struct KeyInfo
{
    UINT virtualKey;
    UINT scanCode;
    bool extended;
};

const KeyInfo keyTable[] = {
    {VK_ESCAPE, 0x01, false},   {'1', 0x02, false},          {'2', 0x03, false},
    {'3', 0x04, false},         {'4', 0x05, false},          {'5', 0x06, false},
    {'6', 0x07, false},         {'7', 0x08, false},          {'8', 0x09, false},
    {'9', 0x0A, false},         {'0', 0x0B, false},          {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false},      {VK_TAB, 0x0F, false},
    {'Q', 0x10, false},         {'W', 0x11, false},          {'E', 0x12, false},
    {'R', 0x13, false},         {'T', 0x14, false},          {'Y', 0x15, false},
    {'U', 0x16, false},         {'I', 0x17, false},          {'O', 0x18, false},
    {'P', 0x19, false},         {VK_OEM_4, 0x1A, false},     {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},   {VK_CONTROL, 0x1D, false},   {VK_LCONTROL, 0x1D, false},
    {'A', 0x1E, false},         {'S', 0x1F, false},          {'D', 0x20, false},
    {'F', 0x21, false},         {'G', 0x22, false},          {'H', 0x23, false},
    {'J', 0x24, false},         {'K', 0x25, false},          {'L', 0x26, false},
    {VK_OEM_1, 0x27, false},    {VK_OEM_7, 0x28, false},     {VK_OEM_3, 0x29, false},
    {VK_SHIFT, 0x2A, false},    {VK_LSHIFT, 0x2A, false},    {VK_OEM_5, 0x2B, false},
    {'Z', 0x2C, false},         {'X', 0x2D, false},          {'C', 0x2E, false},
    {'V', 0x2F, false},         {'B', 0x30, false},          {'N', 0x31, false},
    {'M', 0x32, false},         {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false},
    {VK_OEM_2, 0x35, false},    {VK_RSHIFT, 0x36, false},    {VK_MULTIPLY, 0x37, false},
    {VK_MENU, 0x38, false},     {VK_LMENU, 0x38, false},     {VK_SPACE, 0x39, false},
    {VK_CAPITAL, 0x3A, false},  {VK_F1, 0x3B, false},        {VK_F2, 0x3C, false},
    {VK_F3, 0x3D, false},       {VK_F4, 0x3E, false},        {VK_F5, 0x3F, false},
    {VK_F6, 0x40, false},       {VK_F7, 0x41, false},        {VK_F8, 0x42, false},
    {VK_F9, 0x43, false},       {VK_F10, 0x44, false},       {VK_NUMLOCK, 0x45, false},
    {VK_SCROLL, 0x46, false},   {VK_NUMPAD7, 0x47, false},   {VK_NUMPAD8, 0x48, false},
    {VK_NUMPAD9, 0x49, false},  {VK_SUBTRACT, 0x4A, false},  {VK_NUMPAD4, 0x4B, false},
    {VK_NUMPAD5, 0x4C, false},  {VK_NUMPAD6, 0x4D, false},   {VK_ADD, 0x4E, false},
    {VK_NUMPAD1, 0x4F, false},  {VK_NUMPAD2, 0x50, false},   {VK_NUMPAD3, 0x51, false},
    {VK_NUMPAD0, 0x52, false},  {VK_DECIMAL, 0x53, false},   {VK_OEM_102, 0x56, false},
    {VK_F11, 0x57, false},      {VK_F12, 0x58, false},       {VK_F13, 0x64, false},
    {VK_F14, 0x65, false},      {VK_F15, 0x66, false},       {VK_F16, 0x67, false},
    {VK_F17, 0x68, false},      {VK_F18, 0x69, false},       {VK_F19, 0x6A, false},
    {VK_F20, 0x6B, false},      {VK_F21, 0x6C, false},       {VK_F22, 0x6D, false},
    {VK_F23, 0x6E, false},      {VK_F24, 0x76, false},       {VK_PAUSE, 0x45, false},
    {VK_RETURN, 0x1C, true},    {VK_RCONTROL, 0x1D, true},   {VK_RMENU, 0x38, true},
    {VK_DIVIDE, 0x35, true},    {VK_HOME, 0x47, true},       {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},     {VK_LEFT, 0x4B, true},       {VK_RIGHT, 0x4D, true},
    {VK_END, 0x4F, true},       {VK_DOWN, 0x50, true},       {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},    {VK_DELETE, 0x53, true},     {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true},      {VK_APPS, 0x5D, true},       {VK_SNAPSHOT, 0x37, true},
};

const KeyInfo* findKey(UINT virtualKey)
{
    for (const KeyInfo& key : keyTable)
        if (key.virtualKey == virtualKey)
            return &key;
    return nullptr;
}

// The number pad's keys by scan code are the navigation keys they are without
// NumLock; the digits come from the keyboard's NumLock state, not the layout.
UINT withoutNumLock(UINT virtualKey)
{
    static const UINT navigation[] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                      VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return navigation[virtualKey - VK_NUMPAD0];
    return virtualKey == VK_DECIMAL ? VK_DELETE : virtualKey;
}

// An extended code (0xE0 in the high byte) names the extended key alone.
UINT keyFromExtendedScan(UINT scanCode, bool distinguishSides)
{
    for (const KeyInfo& key : keyTable)
        if (key.scanCode == scanCode && key.extended)
            return distinguishSides ? key.virtualKey : genericKey(key.virtualKey);
    return 0;
}

UINT keyFromScan(UINT scanCode, bool distinguishSides)
{
    for (const KeyInfo& key : keyTable)
        if (key.scanCode == scanCode && !key.extended)
        {
            const bool generic = key.virtualKey == VK_SHIFT || key.virtualKey == VK_CONTROL ||
                                 key.virtualKey == VK_MENU;
            const bool sided = !generic && genericKey(key.virtualKey) != key.virtualKey;
            if (distinguishSides ? generic : sided)
                continue;
            return withoutNumLock(key.virtualKey);
        }
    // Without a generic entry, the one key with the code stands for its kind.
    for (const KeyInfo& key : keyTable)
        if (key.scanCode == scanCode && !key.extended)
            return distinguishSides ? key.virtualKey : genericKey(key.virtualKey);
    return 0;
}

// The keys as the hardware has them (async, with the presses not yet asked
// about) and as the thread has seen them in its messages (sync, with the
// toggle that each press flips).
struct KeyStates
{
    std::array<std::atomic<bool>, 256> async{};
    std::array<std::atomic<bool>, 256> pressedSinceAsked{};
    std::array<std::atomic<bool>, 256> sync{};
    std::array<std::atomic<bool>, 256> toggled{};
};

// No character for the key: distinct from the character 0 (Ctrl+Shift+2).
const int noCharacter = -1;

KeyStates& keys()
{
    static KeyStates instance;
    return instance;
}

int shiftedDigit(UINT virtualKey)
{
    static const wchar_t symbols[] = L")!@#$%^&*(";
    return symbols[virtualKey - '0'];
}

wchar_t punctuation(UINT virtualKey, bool shift)
{
    struct Pair
    {
        UINT key;
        wchar_t plain, shifted;
    };
    static const Pair pairs[] = {
        {VK_OEM_1, L';', L':'},     {VK_OEM_PLUS, L'=', L'+'},   {VK_OEM_COMMA, L',', L'<'},
        {VK_OEM_MINUS, L'-', L'_'}, {VK_OEM_PERIOD, L'.', L'>'}, {VK_OEM_2, L'/', L'?'},
        {VK_OEM_3, L'`', L'~'},     {VK_OEM_4, L'[', L'{'},      {VK_OEM_5, L'\\', L'|'},
        {VK_OEM_6, L']', L'}'},     {VK_OEM_7, L'\'', L'"'},     {VK_OEM_102, L'\\', L'|'},
        {VK_MULTIPLY, L'*', L'*'},  {VK_ADD, L'+', L'+'},        {VK_SUBTRACT, L'-', L'-'},
        {VK_DECIMAL, L'.', L'.'},   {VK_DIVIDE, L'/', L'/'},     {VK_SPACE, L' ', L' '},
        {VK_TAB, L'\t', L'\t'},     {VK_ESCAPE, 0x1B, 0x1B},
    };
    for (const Pair& pair : pairs)
        if (pair.key == virtualKey)
            return shift ? pair.shifted : pair.plain;
    return 0;
}

// Control characters of the US layout: Ctrl alone, or Ctrl+Shift.
int controlCharacter(UINT virtualKey, bool shift)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<int>(virtualKey - 'A' + 1);
    struct Entry
    {
        UINT key;
        int control, controlShift;
    };
    static const Entry entries[] = {
        {VK_OEM_4, 0x1B, noCharacter},   {VK_OEM_6, 0x1D, noCharacter},
        {VK_OEM_5, 0x1C, noCharacter},   {VK_OEM_102, 0x1C, noCharacter},
        {VK_RETURN, L'\n', noCharacter}, {VK_BACK, 0x7F, noCharacter},
        {VK_SPACE, L' ', noCharacter},   {VK_ESCAPE, 0x1B, noCharacter},
        {VK_CANCEL, 0x03, noCharacter},  {'2', noCharacter, 0x00},
        {'6', noCharacter, 0x1E},        {VK_OEM_MINUS, noCharacter, 0x1F},
    };
    for (const Entry& entry : entries)
        if (entry.key == virtualKey)
            return shift ? entry.controlShift : entry.control;
    return noCharacter;
}

// The number pad's digits need NumLock; its operators do not.
int numberPadCharacter(UINT virtualKey, bool numLock)
{
    if (!numLock)
        return noCharacter;
    return static_cast<int>(L'0' + virtualKey - VK_NUMPAD0);
}

// The character a key gives with the modifier state of the moment, or
// noCharacter.
int characterFor(UINT virtualKey, bool shift, bool control, bool alt, bool capsLock, bool numLock)
{
    if (control && alt)
        return noCharacter;
    if (control)
        return controlCharacter(virtualKey, shift);
    if (virtualKey >= 'A' && virtualKey <= 'Z')
    {
        const bool upper = shift != capsLock;
        return static_cast<int>(upper ? virtualKey : virtualKey + 32);
    }
    if (virtualKey == VK_RETURN)
        return L'\r';
    if (virtualKey == VK_BACK)
        return L'\b';
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? shiftedDigit(virtualKey) : static_cast<int>(virtualKey);
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return numberPadCharacter(virtualKey, numLock);
    const wchar_t c = punctuation(virtualKey, shift);
    return c ? c : noCharacter;
}

void setGenericState(std::array<std::atomic<bool>, 256>& state, UINT left, UINT right, UINT generic)
{
    state[generic] = state[left].load() || state[right].load();
}

void setState(std::array<std::atomic<bool>, 256>& state, UINT virtualKey, bool down)
{
    state[virtualKey & 0xFF] = down;
    setGenericState(state, VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
    setGenericState(state, VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
    setGenericState(state, VK_LMENU, VK_RMENU, VK_MENU);
}

void flipToggle(UINT virtualKey)
{
    keys().toggled[virtualKey & 0xFF] = !keys().toggled[virtualKey & 0xFF];
}
} // namespace

void pressKeyState(UINT virtualKey, bool down)
{
    if (down && !keys().async[virtualKey & 0xFF])
        keys().pressedSinceAsked[virtualKey & 0xFF] = true;
    setState(keys().async, virtualKey, down);
}

bool keyIsDown(UINT virtualKey)
{
    return keys().async[virtualKey & 0xFF];
}

void noteKeyMessage(UINT virtualKey, bool down)
{
    if (down && !keys().sync[virtualKey & 0xFF])
    {
        flipToggle(virtualKey);
        if (genericKey(virtualKey) != virtualKey)
            flipToggle(genericKey(virtualKey));
    }
    setState(keys().sync, virtualKey, down);
}

std::uint32_t typedScanCode(UINT virtualKey, bool* extended)
{
    const KeyInfo* key = findKey(virtualKey);
    if (!key)
        return 0;
    if (extended)
        *extended = *extended || key->extended;
    return key->scanCode;
}

} // namespace standin::priv

using namespace standin::priv;

// Down is the high bit; the low bit tells of a press since the last call.
KX_EXTERN_C SHORT WINAPI GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const std::size_t key = static_cast<std::size_t>(virtualKey);
    const bool pressed = keys().pressedSinceAsked[key].exchange(false);
    return static_cast<SHORT>((keys().async[key] ? 0x8000 : 0) | (pressed ? 1 : 0));
}

// Down is the byte 0x80 widened with its sign (0xFF80); the low bit is the
// toggle that each press the thread has seen flips.
KX_EXTERN_C SHORT WINAPI GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const std::size_t key = static_cast<std::size_t>(virtualKey);
    const int down = keys().sync[key] ? 0xFF80 : 0;
    return static_cast<SHORT>(down | (keys().toggled[key] ? 1 : 0));
}

KX_EXTERN_C UINT WINAPI MapVirtualKeyW(UINT code, UINT mapType)
{
    switch (mapType)
    {
    case MAPVK_VK_TO_VSC:
    case MAPVK_VK_TO_VSC_EX:
    {
        const KeyInfo* key = findKey(code);
        if (!key)
            return 0;
        return (mapType == MAPVK_VK_TO_VSC_EX && key->extended) ? (0xE000 | key->scanCode)
                                                                : key->scanCode;
    }
    case MAPVK_VSC_TO_VK:
        return keyFromScan(code & 0xFF, false);
    case MAPVK_VSC_TO_VK_EX:
        if ((code & 0xFF00) == 0xE000)
            return keyFromExtendedScan(code & 0xFF, true);
        return keyFromScan(code & 0xFF, true);
    case MAPVK_VK_TO_CHAR:
    {
        const int c = characterFor(code, false, false, false, false, true);
        if (code >= 'A' && code <= 'Z')
            return code;
        return c == noCharacter ? 0 : static_cast<UINT>(c);
    }
    default:
        return 0;
    }
}

namespace standin::priv
{
namespace
{
struct KeyName
{
    UINT scanCode;
    bool extended;
    const wchar_t* name;
};

// The US layout's names of the keys that type no character, or whose name
// is not their character.
const KeyName keyNames[] = {
    {0x01, false, L"Esc"},          {0x0E, false, L"Backspace"},  {0x0F, false, L"Tab"},
    {0x1C, false, L"Enter"},        {0x1D, false, L"Ctrl"},       {0x2A, false, L"Shift"},
    {0x36, false, L"Right Shift"},  {0x37, false, L"Num *"},      {0x38, false, L"Alt"},
    {0x39, false, L"Space"},        {0x3A, false, L"Caps Lock"},  {0x45, false, L"Pause"},
    {0x46, false, L"Scroll Lock"},  {0x47, false, L"Num 7"},      {0x48, false, L"Num 8"},
    {0x49, false, L"Num 9"},        {0x4A, false, L"Num -"},      {0x4B, false, L"Num 4"},
    {0x4C, false, L"Num 5"},        {0x4D, false, L"Num 6"},      {0x4E, false, L"Num +"},
    {0x4F, false, L"Num 1"},        {0x50, false, L"Num 2"},      {0x51, false, L"Num 3"},
    {0x52, false, L"Num 0"},        {0x53, false, L"Num Del"},    {0x54, false, L"Sys Req"},
    {0x1C, true, L"Num Enter"},     {0x1D, true, L"Right Ctrl"},  {0x35, true, L"Num /"},
    {0x37, true, L"Prnt Scrn"},     {0x38, true, L"Right Alt"},   {0x45, true, L"Num Lock"},
    {0x46, true, L"Break"},         {0x47, true, L"Home"},        {0x48, true, L"Up"},
    {0x49, true, L"Page Up"},       {0x4B, true, L"Left"},        {0x4D, true, L"Right"},
    {0x4F, true, L"End"},           {0x50, true, L"Down"},        {0x51, true, L"Page Down"},
    {0x52, true, L"Insert"},        {0x53, true, L"Delete"},      {0x5B, true, L"Left Windows"},
    {0x5C, true, L"Right Windows"}, {0x5D, true, L"Application"},
};

// Bit 25 of the lParam: Shift and Ctrl of either side are named alike.
constexpr LONG noSidesBit = LONG(1) << 25;

std::wstring keyName(LONG lParam)
{
    UINT scanCode = static_cast<UINT>(lParam >> 16) & 0xFF;
    const bool extended = (lParam & (LONG(1) << 24)) != 0;
    if ((lParam & noSidesBit) != 0 && (scanCode == 0x36 || (scanCode == 0x1D && extended)))
        return scanCode == 0x36 ? L"Shift" : L"Ctrl";
    for (const KeyName& entry : keyNames)
        if (entry.scanCode == scanCode && entry.extended == extended)
            return entry.name;
    if (extended)
        return std::wstring();
    const UINT virtualKey = keyFromScan(scanCode, true);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return L"F" + std::to_wstring(virtualKey - VK_F1 + 1);
    const UINT character = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR);
    return character != 0 ? std::wstring(1, static_cast<wchar_t>(character)) : std::wstring();
}
} // namespace
} // namespace standin::priv

// The name, cut to fit the buffer with its terminating zero; the length
// copied, 0 for a key without a name.
KX_EXTERN_C int WINAPI GetKeyNameTextW(LONG lParam, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const std::wstring name = standin::priv::keyName(lParam);
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(size - 1));
    name.copy(buffer, length);
    buffer[length] = L'\0';
    return static_cast<int>(length);
}

namespace standin::priv
{
namespace
{
struct PacketCharacter
{
    HWND window;
    LPARAM lParam;
    DWORD time;
    UINT character;
};
// The last key messages of typed text the thread was given.
thread_local std::deque<PacketCharacter> packetCharacters;
} // namespace

void notePacketCharacter(const MSG& msg, UINT character)
{
    packetCharacters.push_back({msg.hwnd, msg.lParam, msg.time, character});
    if (packetCharacters.size() > 64)
        packetCharacters.pop_front();
}

UINT packetCharacter(const MSG& msg)
{
    for (auto it = packetCharacters.rbegin(); it != packetCharacters.rend(); ++it)
        if (it->window == msg.hwnd && it->lParam == msg.lParam && it->time == msg.time)
            return it->character;
    return HIWORD(msg.lParam);
}
} // namespace standin::priv

KX_EXTERN_C BOOL WINAPI TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    const UINT message = msg->message;
    if (message == WM_KEYUP || message == WM_SYSKEYUP)
        return TRUE;
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return FALSE;
    const UINT charMessage = (message == WM_KEYDOWN) ? WM_CHAR : WM_SYSCHAR;
    if (msg->wParam == VK_PACKET)
    {
        PostMessageW(msg->hwnd, charMessage, standin::priv::packetCharacter(*msg), 1);
        return TRUE;
    }
    const auto& sync = keys().sync;
    const int c =
        characterFor(static_cast<UINT>(msg->wParam), sync[VK_SHIFT], sync[VK_CONTROL],
                     sync[VK_MENU], keys().toggled[VK_CAPITAL], keys().toggled[VK_NUMLOCK]);
    if (c != noCharacter)
        PostMessageW(msg->hwnd, charMessage, static_cast<WPARAM>(c), msg->lParam);
    return TRUE;
}

// The clipboard through user32: CF_UNICODETEXT in moveable global memory.
// Opening it needs a window that becomes the owner of what is set; each call
// makes a hidden message window of its own on the calling thread for that,
// so any thread may use the clipboard and nothing is left behind.
#include "../ClipboardImpl.hpp"

#include "JoystickImpl.hpp" // its getErrorString gives the system's text for any error code

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace kx::priv
{
namespace
{
constexpr const wchar_t* ownerClassName = L"KelmoClipboardWindow";
// Another program keeps the clipboard open for a moment while it reads or
// writes; longer than this and it is reported.
constexpr DWORD openDeadlineMilliseconds = 1000;

// One call at a time: the owner class is registered around each.
Mutex& clipboardMutex()
{
    static Mutex mutex;
    return mutex;
}

std::string lastErrorText()
{
    return JoystickImpl::getErrorString(GetLastError());
}

// The clipboard opened by a hidden window of the library, closed again (and
// the window and its class gone) on destruction.
class OpenClipboardScope
{
public:
    OpenClipboardScope()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = ownerClassName;
        // A class left registered by another copy of the library serves too.
        registered = RegisterClassW(&windowClass) != 0;
        window = CreateWindowExW(0, ownerClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
        if (!window)
        {
            err() << "Failed to create the clipboard's window: " << lastErrorText() << std::endl;
            return;
        }
        opened = openWithRetries();
    }
    ~OpenClipboardScope()
    {
        if (opened)
            CloseClipboard();
        if (window)
            DestroyWindow(window);
        if (registered)
            UnregisterClassW(ownerClassName, GetModuleHandleW(nullptr));
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

    bool isOpen() const { return opened; }

private:
    bool openWithRetries()
    {
        const DWORD start = GetTickCount();
        while (!OpenClipboard(window))
        {
            if (GetTickCount() - start >= openDeadlineMilliseconds)
            {
                err() << "Failed to open the clipboard: another program keeps it open" << std::endl;
                return false;
            }
            Sleep(5);
        }
        return true;
    }

    bool registered = false;
    HWND window = nullptr;
    bool opened = false;
};

// Wide units are UTF-16 on Windows. Where they are wider (the stand-in's
// wchar_t), text set there holds code points, and UTF-16 pairs are read too.
std::u16string utf16Of(const WCHAR* units, SIZE_T length)
{
    std::u16string text;
    text.reserve(length);
    for (SIZE_T i = 0; i < length; ++i)
    {
        const auto unit = static_cast<std::uint32_t>(units[i]);
        if (unit <= 0xFFFF)
            text += static_cast<char16_t>(unit);
        else if (unit <= 0x10FFFF)
            text += {static_cast<char16_t>(0xD800 + ((unit - 0x10000) >> 10)),
                     static_cast<char16_t>(0xDC00 + ((unit - 0x10000) & 0x3FF))};
        else
            text += u'\uFFFD';
    }
    return text;
}

std::basic_string<WCHAR> unitsOf(const String& text)
{
    if constexpr (sizeof(WCHAR) == sizeof(char16_t))
    {
        const std::u16string utf16 = text.toUtf16();
        return std::basic_string<WCHAR>(utf16.begin(), utf16.end());
    }
    else
    {
        const std::u32string& points = text.data();
        return std::basic_string<WCHAR>(points.begin(), points.end());
    }
}

// The units up to the first null, or as many as the block holds.
String textOf(HANDLE memory)
{
    const auto* units = static_cast<const WCHAR*>(GlobalLock(memory));
    if (!units)
        return String();
    const SIZE_T capacity = GlobalSize(memory) / sizeof(WCHAR);
    SIZE_T length = 0;
    while (length < capacity && units[length] != 0)
        ++length;
    String text = String::fromUtf16(utf16Of(units, length));
    GlobalUnlock(memory);
    return text;
}

// The text with its terminating null in a moveable block; null on failure.
HGLOBAL blockOf(const String& text)
{
    const std::basic_string<WCHAR> units = unitsOf(text);
    const SIZE_T bytes = (units.size() + 1) * sizeof(WCHAR);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return nullptr;
    void* target = GlobalLock(memory);
    if (!target)
    {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, units.c_str(), bytes);
    GlobalUnlock(memory);
    return memory;
}
} // namespace

String ClipboardImpl::getString()
{
    Lock lock(clipboardMutex());
    OpenClipboardScope scope;
    if (!scope.isOpen())
        return String();
    // No text on the clipboard is an empty text, not a failure.
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    return memory ? textOf(memory) : String();
}

void ClipboardImpl::setString(const String& text)
{
    Lock lock(clipboardMutex());
    OpenClipboardScope scope;
    if (!scope.isOpen())
        return;
    // The clipboard takes the block over once it accepts it.
    HGLOBAL memory = nullptr;
    if (EmptyClipboard() && (memory = blockOf(text)) != nullptr &&
        SetClipboardData(CF_UNICODETEXT, memory))
        return;
    err() << "Failed to set the clipboard's text: " << lastErrorText() << std::endl;
    if (memory)
        GlobalFree(memory);
}

} // namespace kx::priv

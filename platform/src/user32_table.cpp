// The window table: handles, lookups, z-order of top-level windows, text
// conversion and the character set of each known window procedure.
#include "WindowSystem.hpp"

#include <algorithm>

namespace standin::priv
{
namespace
{
// Maps handles to window objects and keeps the stacking order of the top-level ones. addWindow
// enters a window, removeWindow takes it out, and findWindow and checkedWindow look it up in
// between. Windows with WS_EX_TOPMOST form a band at the front of the order, and addWindow and
// placeTopLevel insert so that this band stays unbroken. One recursive lock guards the table and
// serves the painting and resource state as well, so nested calls on one thread do not block.
struct Table
{
    std::map<HWND, WindowPtr> windows;
    std::vector<HWND> topLevel; // topmost first
    // True for procedures that take Unicode text.
    std::map<WNDPROC, bool> procedureCharsets;
    std::uintptr_t nextHandle = 0x10010;
};

Table& table()
{
    static Table instance;
    return instance;
}
} // namespace

namespace
{
// Like setTopmost, takes no lock itself; the callers already hold it.
bool isTopmost(HWND handle)
{
    auto found = table().windows.find(handle);
    return found != table().windows.end() && (found->second->exStyle & WS_EX_TOPMOST);
}

void setTopmost(HWND handle, bool topmost)
{
    auto found = table().windows.find(handle);
    if (found == table().windows.end())
        return;
    DWORD& exStyle = found->second->exStyle;
    exStyle = topmost ? (exStyle | WS_EX_TOPMOST) : (exStyle & ~WS_EX_TOPMOST);
}

// Where the top of a window's band is: topmost windows above all others.
std::vector<HWND>::iterator topOfBand(std::vector<HWND>& order, bool topmost)
{
    if (topmost)
        return order.begin();
    // Gives the end of the list when all windows are topmost, so an insertion still lands behind
    // them.
    return std::find_if(order.begin(), order.end(), [](HWND other) { return !isTopmost(other); });
}
} // namespace

std::recursive_mutex& tableLock()
{
    // Created at first use, so code running during static initialisation can already lock it.
    static std::recursive_mutex mutex;
    return mutex;
}

HWND newWindowHandle()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    // Handles are never reused, so a destroyed handle stays invalid.
    const std::uintptr_t value = table().nextHandle;
    table().nextHandle += 2;
    return reinterpret_cast<HWND>(value);
}

WindowPtr findWindow(HWND window)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    auto found = table().windows.find(window);
    // A window marked destroyed may still be in the table, but lookups treat it as gone.
    if (found == table().windows.end() || found->second->destroyed)
        return nullptr;
    return found->second;
}

WindowPtr checkedWindow(HWND window)
{
    WindowPtr found = findWindow(window);
    if (!found)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return found;
}

void addWindow(const WindowPtr& window)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    table().windows[window->handle] = window;
    // Child windows are not part of this order.
    if (!window->parent)
    {
        auto& order = table().topLevel;
        order.insert(topOfBand(order, (window->exStyle & WS_EX_TOPMOST) != 0), window->handle);
    }
}

void removeWindow(HWND window)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    table().windows.erase(window);
    auto& order = table().topLevel;
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
}

std::vector<HWND> topLevelWindows()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    // Returned as a copy, so callers can walk it while windows come and go.
    return table().topLevel;
}

// HWND_TOPMOST and HWND_NOTOPMOST move a window into or out of the topmost
// band, HWND_TOP to the top of its band, HWND_BOTTOM below all (no longer
// topmost), and a window handle just below that window, in its band.
void placeTopLevel(HWND window, HWND insertAfter)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    auto& order = table().topLevel;
    auto found = std::find(order.begin(), order.end(), window);
    if (found == order.end())
        return;
    const bool wasTopmost = isTopmost(window);
    // Taken out first, so a window told to go after itself is not found below and moves to the top
    // of its band.
    order.erase(found);
    if (insertAfter == HWND_BOTTOM)
    {
        setTopmost(window, false);
        order.push_back(window);
        return;
    }
    // Searched after the erase, which would have invalidated an earlier iterator.
    auto after = std::find(order.begin(), order.end(), insertAfter);
    if (after != order.end())
    {
        // The window joins the band of its new neighbour: with T1 and T2 topmost, putting B after
        // T1 in T1, T2, A, B gives T1, B, T2, A and makes B topmost.
        setTopmost(window, isTopmost(insertAfter));
        order.insert(after + 1, window);
        return;
    }
    // HWND_TOP, or a handle that is not in the list, leaves the band as it was.
    bool topmost = wasTopmost;
    if (insertAfter == HWND_TOPMOST)
        topmost = true;
    else if (insertAfter == HWND_NOTOPMOST)
        topmost = false;
    setTopmost(window, topmost);
    order.insert(topOfBand(order, topmost), window);
}

void setTopLevelOrder(HWND window, bool top)
{
    placeTopLevel(window, top ? HWND_TOP : HWND_BOTTOM);
}

int liveWindowCount()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    return static_cast<int>(table().windows.size());
}

void noteProcedureCharset(WNDPROC procedure, bool unicode)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    if (procedure)
        table().procedureCharsets[procedure] = unicode;
}

bool procedureIsUnicode(WNDPROC procedure, bool fallback)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    auto found = table().procedureCharsets.find(procedure);
    // The fallback answers for procedures that were never noted.
    return found == table().procedureCharsets.end() ? fallback : found->second;
}

std::wstring widen(const char* text)
{
    std::wstring result;
    // Going through unsigned char keeps bytes above 0x7F positive: 0xE9 becomes U+00E9, which
    // narrow turns back into the same byte.
    if (text)
        for (; *text; ++text)
            result += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return result;
}

std::string narrow(const std::wstring& text)
{
    std::string result;
    for (wchar_t c : text)
        result += (c < 0x100) ? static_cast<char>(c) : '?';
    return result;
}

std::wstring classNameOf(LPCWSTR name)
{
    // A class may be named by its atom in place of a pointer; an unknown atom gives an empty name.
    if (IS_INTRESOURCE(name))
    {
        std::shared_ptr<WindowClass> found =
            findClassByAtom(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)));
        return found ? found->name : std::wstring();
    }
    return name;
}

std::wstring classNameOf(LPCSTR name)
{
    // An atom is the same number in both character sets, so the cast never leads to reading text
    // of the wrong width.
    if (IS_INTRESOURCE(name))
        return classNameOf(reinterpret_cast<LPCWSTR>(name));
    return widen(name);
}

} // namespace standin::priv

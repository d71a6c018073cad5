// The clipboard: one per process, opened by one window (or thread) at a
// time, holding global memory blocks by format. Text set as CF_UNICODETEXT
// is offered as CF_TEXT too, and the other way round, converted when first
// asked for (the A side is Latin-1, as everywhere in the stand-in). A text
// block always ends in a null inside it.
#include "WindowSystem.hpp"
#include <windows.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

using namespace standin::priv;

namespace
{
struct Clipboard
{
    std::mutex mutex;
    bool open = false;
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> data;
    std::map<UINT, HGLOBAL> converted;
};

Clipboard& clipboard()
{
    static Clipboard instance;
    return instance;
}

bool openedHere(const Clipboard& board)
{
    if (board.open && board.openThread == GetCurrentThreadId())
        return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

void freeAll(std::map<UINT, HGLOBAL>& blocks)
{
    for (auto& entry : blocks)
        GlobalFree(entry.second);
    blocks.clear();
}

// The other text format a format can be made from.
UINT textSource(UINT format)
{
    return format == CF_TEXT ? CF_UNICODETEXT : format == CF_UNICODETEXT ? CF_TEXT : 0;
}

// Units up to the first null, or as many as the block holds.
template <typename Unit> std::vector<Unit> unitsOf(HGLOBAL memory)
{
    std::vector<Unit> units;
    const auto* bytes = static_cast<const Unit*>(GlobalLock(memory));
    if (!bytes)
        return units;
    const SIZE_T count = GlobalSize(memory) / sizeof(Unit);
    for (SIZE_T i = 0; i < count && bytes[i] != 0; ++i)
        units.push_back(bytes[i]);
    GlobalUnlock(memory);
    return units;
}

template <typename To, typename From> HGLOBAL convertedBlock(const std::vector<From>& units)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(To));
    if (!memory)
        return nullptr;
    auto* out = static_cast<To*>(GlobalLock(memory));
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const auto unit = static_cast<unsigned long>(units[i]);
        out[i] = static_cast<To>(sizeof(To) == 1 && unit > 0xFF ? '?' : unit);
    }
    out[units.size()] = 0;
    GlobalUnlock(memory);
    return memory;
}

// A text block without a null gets one in its last unit, as Windows gives it
// (seen under Wine), so that readers stop inside the block.
template <typename Unit> void terminate(HGLOBAL memory)
{
    auto* units = static_cast<Unit*>(GlobalLock(memory));
    if (!units)
        return;
    const SIZE_T count = GlobalSize(memory) / sizeof(Unit);
    bool terminated = false;
    for (SIZE_T i = 0; i < count && !terminated; ++i)
        terminated = units[i] == 0;
    if (!terminated && count > 0)
        units[count - 1] = 0;
    GlobalUnlock(memory);
}

void terminateText(UINT format, HGLOBAL memory)
{
    if (format == CF_TEXT)
        terminate<char>(memory);
    else if (format == CF_UNICODETEXT)
        terminate<WCHAR>(memory);
}

HGLOBAL convert(UINT format, HGLOBAL source)
{
    if (format == CF_TEXT)
        return convertedBlock<char>(unitsOf<WCHAR>(source));
    return convertedBlock<WCHAR>(unitsOf<unsigned char>(source));
}
} // namespace

KX_EXTERN_C BOOL WINAPI OpenClipboard(HWND owner)
{
    if (owner && !checkedWindow(owner))
        return FALSE;
    Clipboard& board = clipboard();
    std::lock_guard<std::mutex> guard(board.mutex);
    if (board.open && (board.openThread != GetCurrentThreadId() || board.openWindow != owner))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    board.open = true;
    board.openThread = GetCurrentThreadId();
    board.openWindow = owner;
    return TRUE;
}

KX_EXTERN_C BOOL WINAPI CloseClipboard(void)
{
    Clipboard& board = clipboard();
    std::lock_guard<std::mutex> guard(board.mutex);
    if (!openedHere(board))
        return FALSE;
    board.open = false;
    board.openWindow = nullptr;
    return TRUE;
}

// The window that opened the clipboard becomes its owner; the one before is
// told that its data is gone.
KX_EXTERN_C BOOL WINAPI EmptyClipboard(void)
{
    Clipboard& board = clipboard();
    HWND previousOwner = nullptr;
    {
        std::lock_guard<std::mutex> guard(board.mutex);
        if (!openedHere(board))
            return FALSE;
        previousOwner = board.owner;
        freeAll(board.data);
        freeAll(board.converted);
        board.owner = board.openWindow;
    }
    if (previousOwner && IsWindow(previousOwner))
        sendMessage(previousOwner, WM_DESTROYCLIPBOARD, 0, 0);
    return TRUE;
}

// The clipboard takes the block over: it is freed when the clipboard is
// emptied or the format set again.
KX_EXTERN_C HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory)
{
    Clipboard& board = clipboard();
    std::lock_guard<std::mutex> guard(board.mutex);
    if (!openedHere(board))
        return nullptr;
    if (memory == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Opened without a window, the clipboard has no owner to hold the data.
    if (board.openWindow == nullptr && board.owner == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    terminateText(format, memory);
    auto old = board.data.find(format);
    if (old != board.data.end() && old->second != memory)
        GlobalFree(old->second);
    board.data[format] = memory;
    freeAll(board.converted);
    return memory;
}

KX_EXTERN_C HANDLE WINAPI GetClipboardData(UINT format)
{
    Clipboard& board = clipboard();
    std::lock_guard<std::mutex> guard(board.mutex);
    if (!openedHere(board))
        return nullptr;
    for (auto* blocks : {&board.data, &board.converted})
    {
        auto found = blocks->find(format);
        if (found != blocks->end())
            return found->second;
    }
    auto source = board.data.find(textSource(format));
    if (source == board.data.end())
        return nullptr;
    HGLOBAL made = convert(format, source->second);
    if (made)
        board.converted[format] = made;
    return made;
}

KX_EXTERN_C BOOL WINAPI IsClipboardFormatAvailable(UINT format)
{
    Clipboard& board = clipboard();
    std::lock_guard<std::mutex> guard(board.mutex);
    const bool held = board.data.count(format) || board.data.count(textSource(format));
    return held ? TRUE : FALSE;
}

KX_EXTERN_C HWND WINAPI GetClipboardOwner(void)
{
    Clipboard& board = clipboard();
    std::lock_guard<std::mutex> guard(board.mutex);
    return board.owner && IsWindow(board.owner) ? board.owner : nullptr;
}

KX_EXTERN_C HWND WINAPI GetOpenClipboardWindow(void)
{
    Clipboard& board = clipboard();
    std::lock_guard<std::mutex> guard(board.mutex);
    return board.open ? board.openWindow : nullptr;
}

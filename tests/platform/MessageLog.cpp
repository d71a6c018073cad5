#include "MessageLog.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

namespace kxtest
{
namespace
{
struct Name
{
    UINT message;
    const char* text;
};

const Name names[] = {
    {WM_NULL, "WM_NULL"},
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
    {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_GETOBJECT, "WM_GETOBJECT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"},
    {WM_GETICON, "WM_GETICON"},
    {WM_SETICON, "WM_SETICON"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
    {BM_SETSTATE, "BM_SETSTATE"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
    {WM_MBUTTONUP, "WM_MBUTTONUP"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
    {WM_XBUTTONDOWN, "WM_XBUTTONDOWN"},
    {WM_XBUTTONUP, "WM_XBUTTONUP"},
    {WM_MOUSEHWHEEL, "WM_MOUSEHWHEEL"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_SIZING, "WM_SIZING"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {WM_MOVING, "WM_MOVING"},
    {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
    {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
    {WM_QUERYOPEN, "WM_QUERYOPEN"},
    {WM_IME_SETCONTEXT, "WM_IME_SETCONTEXT"},
    {WM_IME_NOTIFY, "WM_IME_NOTIFY"},
    {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
    {WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE"},
    {WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE"},
};

std::string hex(unsigned long long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx", value);
    return buffer;
}

bool matches(const SeenMessage& seen, const ExpectedMessage& expected)
{
    return seen.window == expected.window && seen.message == expected.message &&
           (!expected.wParam || *expected.wParam == seen.wParam) &&
           (!expected.lParam || *expected.lParam == seen.lParam);
}

// Longest-prefix matching that may skip optional entries; memoised on the
// two positions.
bool matchFrom(const std::vector<SeenMessage>& seen, const std::vector<ExpectedMessage>& expected,
               std::size_t s, std::size_t e,
               std::map<std::pair<std::size_t, std::size_t>, bool>& memo)
{
    const auto key = std::make_pair(s, e);
    auto found = memo.find(key);
    if (found != memo.end())
        return found->second;
    bool result = false;
    if (e == expected.size())
        result = s == seen.size();
    else
    {
        if (s < seen.size() && matches(seen[s], expected[e]))
            result = matchFrom(seen, expected, s + 1, e + 1, memo);
        if (!result && expected[e].optional)
            result = matchFrom(seen, expected, s, e + 1, memo);
    }
    memo[key] = result;
    return result;
}
} // namespace

ExpectedMessage msg(std::string window, UINT message)
{
    return ExpectedMessage{std::move(window), message, {}, {}, false};
}

ExpectedMessage msgW(std::string window, UINT message, WPARAM wParam)
{
    return ExpectedMessage{std::move(window), message, wParam, {}, false};
}

ExpectedMessage msgWL(std::string window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ExpectedMessage{std::move(window), message, wParam, lParam, false};
}

ExpectedMessage optionalMsg(std::string window, UINT message)
{
    return ExpectedMessage{std::move(window), message, {}, {}, true};
}

std::string messageName(UINT message)
{
    for (const Name& name : names)
        if (name.message == message)
            return name.text;
    return hex(message);
}

void MessageLog::name(HWND window, const std::string& name)
{
    names_[window] = name;
}

std::string MessageLog::nameOf(HWND window) const
{
    auto found = names_.find(window);
    return found == names_.end() ? hex(reinterpret_cast<std::uintptr_t>(window)) : found->second;
}

void MessageLog::record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!kept_.empty() && !kept_.count(message))
        return;
    if (ignored_.count(message))
        return;
    seen_.push_back(SeenMessage{nameOf(window), message, wParam, lParam});
}

void MessageLog::keepOnly(std::set<UINT> kept)
{
    kept_ = std::move(kept);
}

void MessageLog::ignore(std::set<UINT> ignored)
{
    ignored_ = std::move(ignored);
}

void MessageLog::clear()
{
    seen_.clear();
}

const std::vector<SeenMessage>& MessageLog::seen() const
{
    return seen_;
}

std::vector<UINT> MessageLog::messagesOf(const std::string& window) const
{
    std::vector<UINT> result;
    for (const SeenMessage& entry : seen_)
        if (entry.window == window)
            result.push_back(entry.message);
    return result;
}

bool MessageLog::contains(const std::string& window, UINT message) const
{
    return std::any_of(seen_.begin(), seen_.end(),
                       [&](const SeenMessage& entry)
                       { return entry.window == window && entry.message == message; });
}

std::string describe(const std::vector<SeenMessage>& seen)
{
    std::ostringstream out;
    for (const SeenMessage& entry : seen)
        out << "  " << entry.window << " " << messageName(entry.message)
            << " w=" << hex(entry.wParam)
            << " l=" << hex(static_cast<unsigned long long>(entry.lParam)) << "\n";
    return out.str();
}

std::string describe(const std::vector<ExpectedMessage>& expected)
{
    std::ostringstream out;
    for (const ExpectedMessage& entry : expected)
    {
        out << "  " << entry.window << " " << messageName(entry.message);
        if (entry.wParam)
            out << " w=" << hex(*entry.wParam);
        if (entry.lParam)
            out << " l=" << hex(static_cast<unsigned long long>(*entry.lParam));
        if (entry.optional)
            out << " (optional)";
        out << "\n";
    }
    return out.str();
}

::testing::AssertionResult matchesSequence(const std::vector<SeenMessage>& seen,
                                           const std::vector<ExpectedMessage>& expected)
{
    std::map<std::pair<std::size_t, std::size_t>, bool> memo;
    if (matchFrom(seen, expected, 0, 0, memo))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected:\n"
                                         << describe(expected) << "seen:\n"
                                         << describe(seen);
}

int pumpMessages(bool* sawQuit)
{
    int count = 0;
    MSG message;
    if (sawQuit)
        *sawQuit = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            if (sawQuit)
                *sawQuit = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++count;
    }
    return count;
}

bool pumpUntil(const std::function<bool()>& done, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        pumpMessages();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(5);
    }
}

} // namespace kxtest

// Recording of the messages window procedures see, and comparison against a
// table of expected messages in which entries may be optional. A mismatch
// prints both sequences.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kxtest
{

struct SeenMessage
{
    std::string window;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct ExpectedMessage
{
    std::string window;
    UINT message = 0;
    std::optional<WPARAM> wParam{};
    std::optional<LPARAM> lParam{};
    bool optional = false;
};

// Shorthands for tables.
ExpectedMessage msg(std::string window, UINT message);
ExpectedMessage msgW(std::string window, UINT message, WPARAM wParam);
ExpectedMessage msgWL(std::string window, UINT message, WPARAM wParam, LPARAM lParam);
ExpectedMessage optionalMsg(std::string window, UINT message);

std::string messageName(UINT message);

class MessageLog
{
public:
    void name(HWND window, const std::string& name);
    std::string nameOf(HWND window) const;
    void record(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Messages outside `kept` are not recorded (all are when it is empty).
    void keepOnly(std::set<UINT> kept);
    void ignore(std::set<UINT> ignored);
    void clear();
    const std::vector<SeenMessage>& seen() const;
    std::vector<UINT> messagesOf(const std::string& window) const;
    bool contains(const std::string& window, UINT message) const;

private:
    std::map<HWND, std::string> names_;
    std::vector<SeenMessage> seen_;
    std::set<UINT> kept_;
    std::set<UINT> ignored_;
};

::testing::AssertionResult matchesSequence(const std::vector<SeenMessage>& seen,
                                           const std::vector<ExpectedMessage>& expected);
std::string describe(const std::vector<SeenMessage>& seen);
std::string describe(const std::vector<ExpectedMessage>& expected);

// Pumps every message of the thread (PeekMessageW, PM_REMOVE), translating and
// dispatching; returns how many were dispatched. WM_QUIT is left queued by
// PeekMessage when `stopAtQuit` and reported in `sawQuit`.
int pumpMessages(bool* sawQuit = nullptr);

// Pumps until `done` holds or `seconds` have passed, for what arrives through
// the display (Wine's X server) at its own pace; returns whether it holds.
bool pumpUntil(const std::function<bool()>& done, double seconds = 10.0);

} // namespace kxtest

// Helpers for the tests of windows the library creates: input given as a
// person gives it (SendInput, which the stand-in and Wine both route), a
// search for the close box by hit testing, and waits on a window's events.
#pragma once

#include <kelmo/window/Window.hpp>

#include <windows.h>

#include <functional>
#include <vector>

namespace owntest
{

// The window class the library registers for its windows.
constexpr const wchar_t* libraryClass = L"KelmoWindow";

bool classRegistered();

// Mouse and keys through SendInput.
void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0);
// scanCode 0 takes the key's usual one.
void sendKey(WORD virtualKey, bool release, WORD scanCode = 0, bool extended = false);
// Moves the cursor there and clicks the left button.
void clickAt(POINT point);

// The centre of the window's close box, found by asking the window what is
// under each point of its caption row; (-1, -1) when it has none.
POINT closeBox(HWND window);

// Polls the window until `done` says so for an event taken (each event is
// also kept in `seen`) or ten seconds pass; whether `done` said so.
bool pollUntil(kx::Window& window, const std::function<bool(const kx::Event&)>& done,
               std::vector<kx::Event>* seen = nullptr);
// Polls for the given time, keeping the window's messages flowing.
void pollFor(kx::Window& window, DWORD milliseconds);

RECT clientOnScreen(HWND window);

} // namespace owntest

#pragma once

#include <kelmo/Graphics.hpp>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <vector>

// The test's own connection to the display the library uses.
struct TestDisplay
{
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    Atom atom(const char* name) const { return XInternAtom(display, name, False); }
    // The window's property as bytes (empty when it has none).
    std::vector<unsigned char> property(Window window, const char* name, int* format = nullptr,
                                        unsigned long* count = nullptr) const;

    Display* display;
};

// Pumps the window's events into `events` until the condition holds or ten
// seconds have passed; whether it held.
bool pumpUntil(kx::Window& window, std::vector<kx::Event>& events,
               const std::function<bool()>& condition);

// The first event of that type, or null.
const kx::Event* findEvent(const std::vector<kx::Event>& events, kx::EventType type);

// Presents frames of `draw` until the window is viewable on the server.
bool showWindow(kx::RenderWindow& window, const TestDisplay& test,
                const std::function<void()>& draw);

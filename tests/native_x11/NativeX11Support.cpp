/*
 * Gives the tests their own X connection and bounded waits for the window under test. A
 * TestDisplay opens the connection when constructed and closes it when destroyed, and its queries
 * are answered by the server. pumpUntil and showWindow act first, then test, then sleep two
 * milliseconds, so a state that already holds costs no sleep. After ten seconds they give up with
 * false rather than hang the run.
 */
#include "NativeX11Support.hpp"

#include <thread>

TestDisplay::TestDisplay() : display(XOpenDisplay(nullptr)) {}

TestDisplay::~TestDisplay()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

std::vector<unsigned char> TestDisplay::property(Window window, const char* name, int* format,
                                                 unsigned long* count) const
{
    Atom type = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    // The length counts 32-bit units, so 1 << 20 fetches up to 4 MiB in one call.
    if (XGetWindowProperty(display, window, atom(name), 0, 1 << 20, False, AnyPropertyType, &type,
                           &actualFormat, &items, &remaining, &data) != Success ||
        data == nullptr)
        return bytes;
    // Xlib hands 32-bit items as longs.
    const std::size_t itemSize = actualFormat == 32 ? sizeof(long) : actualFormat / 8;
    // With 8-byte longs, four items of format 32 make 32 bytes, which callers read back as longs.
    bytes.assign(data, data + items * itemSize);
    XFree(data);
    if (format != nullptr)
        *format = actualFormat;
    if (count != nullptr)
        *count = items;
    return bytes;
}

bool pumpUntil(kx::Window& window, std::vector<kx::Event>& events,
               const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;)
    {
        kx::Event event;
        while (window.pollEvent(event))
            events.push_back(event);
        // Tested after the queue is drained, so a condition that searches `events` sees those just
        // read.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The pointer goes into the caller's vector and is good until that vector grows or is cleared.
const kx::Event* findEvent(const std::vector<kx::Event>& events, kx::EventType type)
{
    for (const kx::Event& event : events)
        if (event.type == type)
            return &event;
    return nullptr;
}

bool showWindow(kx::RenderWindow& window, const TestDisplay& test,
                const std::function<void()>& draw)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;)
    {
        draw();
        window.display();
        XWindowAttributes attributes{};
        XGetWindowAttributes(test.display, window.getSystemHandle(), &attributes);
        if (attributes.map_state == IsViewable)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Joystick events of a window the library created, over fake devices: the
// changes between two polls come out in order, and axis movements only past
// the window's threshold.
#include "FakeJoysticks.hpp"

#include <kelmo/window/Event.hpp>
#include <kelmo/window/Window.hpp>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using Axis = kx::Joystick::Axis;
using kx::EventType;

namespace
{

// What an event says, in one comparable shape.
struct Seen
{
    EventType type;
    unsigned joystick;
    unsigned buttonOrAxis = 0;
    float position = 0;
};

bool isJoystickEvent(EventType type)
{
    return type >= EventType::JoystickConnected && type <= EventType::JoystickMoved;
}

Seen describe(const kx::Event& event)
{
    switch (event.type)
    {
    case EventType::JoystickButtonPressed:
    case EventType::JoystickButtonReleased:
        return {event.type, event.joystickButton.joystickId, event.joystickButton.button};
    case EventType::JoystickMoved:
        return {event.type, event.joystickMove.joystickId,
                static_cast<unsigned>(event.joystickMove.axis), event.joystickMove.position};
    default:
        return {event.type, event.joystickConnect.joystickId};
    }
}

Seen connected(unsigned joystick)
{
    return {EventType::JoystickConnected, joystick};
}
Seen disconnected(unsigned joystick)
{
    return {EventType::JoystickDisconnected, joystick};
}
Seen pressed(unsigned joystick, unsigned button)
{
    return {EventType::JoystickButtonPressed, joystick, button};
}
Seen released(unsigned joystick, unsigned button)
{
    return {EventType::JoystickButtonReleased, joystick, button};
}
Seen moved(unsigned joystick, Axis axis, float position)
{
    return {EventType::JoystickMoved, joystick, static_cast<unsigned>(axis), position};
}

standin::FakeJoystick padWith(DWORD buttons, DWORD xPosition)
{
    standin::FakeJoystick pad;
    pad.buttons = buttons;
    pad.axisPosition[0] = xPosition;
    return pad;
}

class JoystickEvents : public FakeJoysticks
{
protected:
    // The joystick events one poll finds, past the connection cache's delay.
    std::vector<Seen> pollJoystickEvents()
    {
        standin::advanceCounter(501 * millisecond);
        std::vector<Seen> seen;
        kx::Event event;
        while (window.pollEvent(event))
            if (isJoystickEvent(event.type))
                seen.push_back(describe(event));
        return seen;
    }

    kx::Window window{kx::VideoMode(64, 48, 32), "joystick events"};
};

TEST_F(JoystickEvents, ReportsEachChangeInOrderAndMovesPastTheThreshold)
{
    struct Step
    {
        const char* name;
        float threshold;
        std::function<void()> act;
        std::vector<Seen> expected;
    };
    const Step steps[] = {
        {"nothing attached", 0.1f, [] {}, {}},
        {"plugged in holding a button, X at its maximum",
         0.1f,
         [] { standin::connectFakeJoystick(1, padWith(0x1, 65535)); },
         {connected(1), pressed(1, 0), moved(1, Axis::X, 100.f)}},
        {"buttons change",
         0.1f,
         [] { standin::setFakeJoystickButtons(1, 0x6); },
         {released(1, 0), pressed(1, 1), pressed(1, 2)}},
        {"X moves less than the threshold",
         0.1f,
         [] { standin::setFakeJoystickAxis(1, 0, 65515); },
         {}},
        {"X moves on: the distance adds up from the last report",
         0.1f,
         [] { standin::setFakeJoystickAxis(1, 0, 65495); },
         {moved(1, Axis::X, 99.878f)}},
        {"Y moves less than a larger threshold",
         5.f,
         [] { standin::setFakeJoystickAxis(1, 1, 34000); },
         {}},
        {"Y moves past the larger threshold",
         5.f,
         [] { standin::setFakeJoystickAxis(1, 1, 36000); },
         {moved(1, Axis::Y, 9.866f)}},
        // One step of the device's range is 0.003; its centre reads as -0.0015.
        {"a tiny threshold reports a one-step move",
         0.002f,
         [] { standin::setFakeJoystickAxis(1, 1, 36001); },
         {moved(1, Axis::Y, 9.869f)}},
        {"two joysticks plugged in come in their order",
         0.1f,
         []
         {
             standin::connectFakeJoystick(3, padWith(0x8, 32767));
             standin::connectFakeJoystick(0, padWith(0x0, 0));
         },
         {connected(0), moved(0, Axis::X, -100.f), connected(3), pressed(3, 3)}},
        {"unplugged holding buttons: releases, then the disconnection",
         0.1f,
         [] { standin::disconnectFakeJoystick(1); },
         {released(1, 1), released(1, 2), disconnected(1)}},
        {"plugged in again, centred: a connection only",
         0.1f,
         [] { standin::connectFakeJoystick(1, padWith(0x0, 32767)); },
         {connected(1)}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        window.setJoystickThreshold(step.threshold);
        step.act();
        const std::vector<Seen> seen = pollJoystickEvents();
        ASSERT_EQ(seen.size(), step.expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ(seen[i].type, step.expected[i].type) << "event " << i;
            EXPECT_EQ(seen[i].joystick, step.expected[i].joystick) << "event " << i;
            EXPECT_EQ(seen[i].buttonOrAxis, step.expected[i].buttonOrAxis) << "event " << i;
            EXPECT_NEAR(seen[i].position, step.expected[i].position, 0.01f) << "event " << i;
        }
    }
    EXPECT_EQ(errorText(), "");
}

TEST_F(JoystickEvents, ANegativeThresholdReportsEveryChange)
{
    plugIn(2, padWith(0x0, 32767));
    window.setJoystickThreshold(-1.f);
    pollJoystickEvents(); // the connection, and every axis off 0
    standin::setFakeJoystickAxis(2, 0, 32768);
    const std::vector<Seen> seen = pollJoystickEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, EventType::JoystickMoved);
    EXPECT_EQ(seen[0].buttonOrAxis, static_cast<unsigned>(Axis::X));
}

TEST_F(JoystickEvents, WaitEventTakesAChangeThatCameBeforeItWasCalled)
{
    pollJoystickEvents();
    standin::connectFakeJoystick(4, padWith(0x0, 32767));
    standin::advanceCounter(501 * millisecond);
    kx::Event event;
    do
        ASSERT_TRUE(window.waitEvent(event));
    while (!isJoystickEvent(event.type));
    EXPECT_EQ(event.type, EventType::JoystickConnected);
    EXPECT_EQ(event.joystickConnect.joystickId, 4u);
}

// No native message comes: the wait still ends with the joystick's change,
// made by another thread while it waits. Should the wait not end, a message
// posted after ten seconds ends it, and the test fails.
TEST_F(JoystickEvents, WaitEventWakesForAChangeWhileItWaits)
{
    plugIn(6, padWith(0x0, 32767));
    pollJoystickEvents();
    std::atomic<bool> woken{false};
    std::atomic<bool> rescued{false};
    const HWND handle = window.getSystemHandle();
    std::thread other(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            standin::setFakeJoystickButtons(6, 0x4);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!woken && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!woken)
            {
                rescued = true;
                PostMessageW(handle, WM_NULL, 0, 0);
            }
        });
    kx::Event event;
    bool waited = false;
    do
        waited = window.waitEvent(event);
    while (waited && !isJoystickEvent(event.type));
    woken = true;
    other.join();
    ASSERT_TRUE(waited);
    EXPECT_FALSE(rescued);
    EXPECT_EQ(event.type, EventType::JoystickButtonPressed);
    EXPECT_EQ(event.joystickButton.joystickId, 6u);
    EXPECT_EQ(event.joystickButton.button, 2u);
}

TEST_F(JoystickEvents, AWindowTakenOverFromTheApplicationGetsNone)
{
    const HWND native = CreateWindowExW(0, L"STATIC", L"taken", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30,
                                        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(native, nullptr);
    {
        kx::Window taken(native);
        standin::connectFakeJoystick(5, padWith(0x1, 65535));
        standin::advanceCounter(501 * millisecond);
        kx::Event event;
        while (taken.pollEvent(event))
            EXPECT_FALSE(isJoystickEvent(event.type)) << static_cast<int>(event.type);
        const std::vector<Seen> seen = pollJoystickEvents();
        ASSERT_EQ(seen.size(), 3u) << "the library's own window still hears of it";
        EXPECT_EQ(seen[0].type, EventType::JoystickConnected);
    }
    DestroyWindow(native);
}

} // namespace

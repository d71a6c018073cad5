// Joystick events of a window of the X11 backend, over recorded event
// devices in a folder the test makes: a joystick plugged in, its buttons,
// axis moves below and past the threshold, and unplugging, in order.
#include "RecordedDevice.hpp"

#include <linux/JoystickDevices.hpp>

#include <kelmo/window/Event.hpp>
#include <kelmo/window/Window.hpp>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;
using kx::EventType;

namespace
{

// One joystick event flattened for comparison: buttonOrAxis holds the button of a press or release
// and the axis of a move, and fields that an event type has no use for stay 0.
struct Seen
{
    EventType type;
    unsigned joystick;
    unsigned buttonOrAxis;
    float position;
};

// Joins a real window to a replayed joystick: the device list watches a temporary folder, a file
// made there stands for plugging in, and opening that file yields the recording. A test sets path
// and recording first, then calls plugIn and reads the window's events.
class EvdevWindowEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/kelmo-evdev-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The device list is pointed at the folder before the window is created, so that the
        // machine's own joysticks stay out of the window's events.
        JoystickDevices::getInstance().reset(folder, [this](const std::string& path, int& error)
                                             { return open(path, error); });
        window.create(kx::VideoMode(64, 48, 24), "joystick events");
        ASSERT_TRUE(window.isOpen());
    }

    void TearDown() override
    {
        window.close();
        // The opener set in SetUp captures this, so it has to be replaced before the fixture is
        // destroyed.
        JoystickDevices::getInstance().reset("/dev/input", openEvdevNode);
        // rmdir removes only an empty folder, so the node goes first.
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }

    std::unique_ptr<EvdevDevice> open(const std::string& opened, int& error)
    {
        // Only the test's own node is replayed; any other path goes to the real opener.
        if (opened != path)
            return openEvdevNode(opened, error);
        return std::make_unique<ReplayedDevice>(recording);
    }

    void plugIn()
    {
        // An empty file is enough, as its appearance is the signal and its contents come from the
        // recording.
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }

    // The joystick events polled until `count` have come, for up to ten
    // seconds.
    std::vector<Seen> joystickEvents(std::size_t count)
    {
        // The inner loop empties the queue before the count is checked again, so more than count
        // events can come back: with 9 seen and 2 queued, 11 are returned. On a timeout there are
        // fewer.
        std::vector<Seen> seen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen.size() < count && std::chrono::steady_clock::now() < deadline)
        {
            kx::Event event;
            while (window.pollEvent(event))
                if (auto described = describe(event))
                    seen.push_back(*described);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seen;
    }

    // Null stands for an event that has nothing to do with joysticks, which the caller drops.
    static std::unique_ptr<Seen> describe(const kx::Event& event)
    {
        switch (event.type)
        {
        case EventType::JoystickConnected:
        case EventType::JoystickDisconnected:
            return std::make_unique<Seen>(Seen{event.type, event.joystickConnect.joystickId, 0, 0});
        case EventType::JoystickButtonPressed:
        case EventType::JoystickButtonReleased:
            return std::make_unique<Seen>(
                Seen{event.type, event.joystickButton.joystickId, event.joystickButton.button, 0});
        case EventType::JoystickMoved:
            return std::make_unique<Seen>(Seen{event.type, event.joystickMove.joystickId,
                                               static_cast<unsigned>(event.joystickMove.axis),
                                               event.joystickMove.position});
        default:
            return nullptr;
        }
    }

    std::string folder;
    std::string path;
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    kx::Window window;
};

TEST_F(EvdevWindowEvents, AJoysticksLifeComesInOrderWithTheThresholdHonoured)
{
    path = folder + "/event0";
    recording->description = gamepad();
    const unsigned x = static_cast<unsigned>(kx::Joystick::Axis::X);
    const unsigned y = static_cast<unsigned>(kx::Joystick::Axis::Y);
    const unsigned z = static_cast<unsigned>(kx::Joystick::Axis::Z);
    const unsigned r = static_cast<unsigned>(kx::Joystick::Axis::R);
    // A button held and X at its maximum; then Y moves 0.03 (below the
    // threshold) and a second button goes down; then the device is gone.
    recording->batches.push_back(
        {event(EV_KEY, BTN_SOUTH, 1), event(EV_ABS, ABS_X, 32767), event(EV_SYN, SYN_REPORT, 0)});
    // A batch is handed out per read, so this small move is judged by itself instead of being
    // overwritten by the later 32767. It has no entry in the expected list.
    recording->batches.push_back({event(EV_ABS, ABS_Y, 10), event(EV_SYN, SYN_REPORT, 0)});
    recording->batches.push_back({event(EV_KEY, BTN_EAST, 1), event(EV_SYN, SYN_REPORT, 0)});
    recording->batches.push_back({event(EV_ABS, ABS_Y, 32767), event(EV_SYN, SYN_REPORT, 0)});
    // Both buttons are still held at this point, which is why the expected list ends with two
    // releases ahead of the disconnection.
    recording->goneAfterBatches = true;
    // Comes last, since the device may be opened and read as soon as its node exists.
    plugIn();

    // clang-format off
    const Seen expected[] = {
        {EventType::JoystickConnected, 0, 0, 0},
        {EventType::JoystickButtonPressed, 0, 0, 0},
        {EventType::JoystickMoved, 0, x, 100.f},
        // The triggers at rest read as their minimum.
        {EventType::JoystickMoved, 0, z, -100.f},
        {EventType::JoystickMoved, 0, r, -100.f},
        {EventType::JoystickButtonPressed, 0, 1, 0},
        {EventType::JoystickMoved, 0, y, 100.f},
        {EventType::JoystickButtonReleased, 0, 0, 0},
        {EventType::JoystickButtonReleased, 0, 1, 0},
        {EventType::JoystickDisconnected, 0, 0, 0},
    };
    // clang-format on
    const std::vector<Seen> seen = joystickEvents(std::size(expected));
    // Checked before the loop, which indexes expected by the size of seen; a surplus event fails
    // here too.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[i].type, expected[i].type) << "event " << i;
        EXPECT_EQ(seen[i].joystick, expected[i].joystick) << "event " << i;
        EXPECT_EQ(seen[i].buttonOrAxis, expected[i].buttonOrAxis) << "event " << i;
        EXPECT_NEAR(seen[i].position, expected[i].position, 0.01f) << "event " << i;
    }
}

// No X event comes: the wait still ends with the joystick plugged in while
// it waits. Should the wait not end, an X event sent after ten seconds ends
// it, and the test fails.
TEST_F(EvdevWindowEvents, WaitEventWakesForAJoystickWhileItWaits)
{
    path = folder + "/event0";
    recording->description = gamepad();
    kx::Event event;
    // Empties the queue of events left from creating the window, so the wait below starts with
    // nothing pending.
    while (window.pollEvent(event))
    {
    }
    std::atomic<bool> woken{false};
    std::atomic<bool> rescued{false};
    // Fetched before the thread starts, so the thread needs only the handle and leaves the window
    // object alone.
    const ::Window handle = window.getSystemHandle();
    std::thread other(
        [&]
        {
            // Gives the main thread time to be inside waitEvent before the node appears.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            plugIn();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!woken && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (woken)
                return;
            rescued = true;
            // A connection of its own keeps this thread off the one the window is using.
            if (Display* display = XOpenDisplay(nullptr))
            {
                XEvent message{};
                message.xclient.type = ClientMessage;
                message.xclient.window = handle;
                message.xclient.format = 32;
                // With an empty event mask the X server delivers the message to the client that
                // created the window. XCloseDisplay then flushes it out.
                XSendEvent(display, handle, False, NoEventMask, &message);
                XCloseDisplay(display);
            }
        });
    // Other window events may still arrive first, so the wait is repeated until the connection
    // comes or waitEvent fails.
    bool waited = false;
    do
        waited = window.waitEvent(event);
    while (waited && event.type != EventType::JoystickConnected);
    // Set before the join, or the thread would sit out its ten seconds. The assertions follow the
    // join because leaving the test with a joinable thread would terminate the program.
    woken = true;
    other.join();
    ASSERT_TRUE(waited);
    // Tells a wait ended by the joystick from one that needed the X message, even if the
    // connection event was seen in both cases.
    EXPECT_FALSE(rescued);
    EXPECT_EQ(event.joystickConnect.joystickId, 0u);
}

} // namespace

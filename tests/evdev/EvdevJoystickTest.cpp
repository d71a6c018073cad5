// Linux joysticks over recorded event streams: the mapping of a device's
// axes and buttons, the state its events give, a dropped report, unplugging,
// and the folder of device nodes watched for joysticks coming and going.
#include "ErrCapture.hpp"
#include "RecordedDevice.hpp"

#include <linux/EvdevJoystick.hpp>
#include <linux/JoystickDevices.hpp>
#include <linux/JoystickImpl.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <stdlib.h>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kx::priv;
using namespace testsupport;

TEST(EvdevJoystickKind, ControllersAreJoysticksAndOtherInputDevicesAreNot)
{
    const struct
    {
        const char* what;
        EvdevDescription description;
        bool joystick;
    } cases[] = {
        {"gamepad", gamepad(), true},
        {"flight stick",
         describeDevice("Stick", {{ABS_X, 0, 1023, 512}, {ABS_Y, 0, 1023, 512}}, {BTN_TRIGGER}),
         true},
        {"wheel with only axes",
         describeDevice("Wheel", {{ABS_X, 0, 65535, 0}, {ABS_Y, 0, 255, 0}}, {}), true},
        {"extra buttons only", describeDevice("Pad", {}, {BTN_TRIGGER_HAPPY1}), true},
        {"gamepad buttons only", describeDevice("Pad", {}, {BTN_SOUTH, BTN_EAST}), true},
        {"touchpad",
         describeDevice("Touchpad", {{ABS_X, 0, 1000, 0}, {ABS_Y, 0, 800, 0}},
                        {BTN_TOUCH, BTN_TOOL_FINGER, BTN_LEFT}),
         false},
        {"tablet", describeDevice("Pen", {{ABS_X, 0, 1000, 0}, {ABS_Y, 0, 800, 0}}, {BTN_TOOL_PEN}),
         false},
        {"mouse", describeDevice("Mouse", {}, {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}), false},
        {"keyboard", describeDevice("Keyboard", {}, {KEY_A, KEY_B, KEY_ENTER}), false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(isJoystick(item.description), item.joystick) << item.what;
}

TEST(EvdevJoystickMapping, AxesTakeTheirPreferredCodeAndButtonsTheOrderOfTheirCodes)
{
    auto recording = std::make_shared<Recording>();
    recording->description = gamepad();
    EvdevJoystick pad = openRecording(recording);
    const JoystickCaps caps = pad.getCapabilities();
    EXPECT_EQ(caps.buttonCount, 11u);
    for (unsigned axis = 0; axis < Joystick::AxisCount; ++axis)
        EXPECT_TRUE(caps.axes[axis]) << axis;
    EXPECT_EQ(pad.getIdentification().name.toNarrow(), "Test Pad");
    // Names are UTF-8.
    recording->description.name = "Pad \xc3\xa9";
    EvdevJoystick named = openRecording(recording);
    EXPECT_EQ(named.getIdentification().name.toUtf8(), "Pad \xc3\xa9");
    EXPECT_EQ(pad.getIdentification().vendorId, 0x045eu);
    EXPECT_EQ(pad.getIdentification().productId, 0x028eu);

    // A stick with a throttle and a rudder in place of Z and RZ.
    recording->description = describeDevice("",
                                            {{ABS_X, 0, 100, 50},
                                             {ABS_Y, 0, 100, 50},
                                             {ABS_THROTTLE, 0, 100, 0},
                                             {ABS_RUDDER, 0, 100, 100}},
                                            {BTN_TRIGGER, BTN_THUMB});
    EvdevJoystick stick = openRecording(recording);
    const JoystickCaps stickCaps = stick.getCapabilities();
    EXPECT_EQ(stickCaps.buttonCount, 2u);
    EXPECT_TRUE(stickCaps.axes[axisIndex(JoystickAxis::Z)]);
    EXPECT_TRUE(stickCaps.axes[axisIndex(JoystickAxis::R)]);
    EXPECT_FALSE(stickCaps.axes[axisIndex(JoystickAxis::U)]);
    EXPECT_FALSE(stickCaps.axes[axisIndex(JoystickAxis::PovX)]);
    EXPECT_EQ(stick.getIdentification().name.toNarrow(), "Unknown Joystick");
    // The state the device reported when it was opened.
    const JoystickState opened = stick.update();
    EXPECT_TRUE(opened.connected);
    EXPECT_FLOAT_EQ(opened.axes[axisIndex(JoystickAxis::Z)], -100.f);
    EXPECT_FLOAT_EQ(opened.axes[axisIndex(JoystickAxis::R)], 100.f);
}

// Buttons from the first code that is no keyboard key (BTN_0 and on), and
// of two axes for one of the library's, the preferred one alone: the other
// moves nothing.
TEST(EvdevJoystickMapping, MiscButtonsCountAndTheSecondChoiceAxisStaysUnmapped)
{
    auto recording = std::make_shared<Recording>();
    recording->description = describeDevice(
        "Box",
        {{ABS_X, 0, 100, 50}, {ABS_Y, 0, 100, 50}, {ABS_Z, 0, 100, 50}, {ABS_THROTTLE, 0, 100, 50}},
        {BTN_0, BTN_TRIGGER});
    EvdevJoystick box = openRecording(recording);
    EXPECT_EQ(box.getCapabilities().buttonCount, 2u);
    recording->batches.push_back(
        {event(EV_KEY, BTN_0, 1), event(EV_ABS, ABS_THROTTLE, 100), event(EV_SYN, SYN_REPORT, 0)});
    const JoystickState state = box.update();
    EXPECT_TRUE(state.buttons[0]);  // BTN_0, the lowest code
    EXPECT_FALSE(state.buttons[1]); // BTN_TRIGGER
    EXPECT_FLOAT_EQ(state.axes[axisIndex(JoystickAxis::Z)], 0.f);
}

// An axis whose range has no width reads 0, not a division by zero.
TEST(EvdevJoystickMapping, AnAxisOfNoRangeReadsZero)
{
    auto recording = std::make_shared<Recording>();
    recording->description =
        describeDevice("Flat", {{ABS_X, 0, 100, 50}, {ABS_Y, 0, 100, 50}, {ABS_Z, 7, 7, 7}}, {});
    EvdevJoystick flat = openRecording(recording);
    EXPECT_EQ(flat.update().axes[axisIndex(JoystickAxis::Z)], 0.f);
    recording->batches.push_back({event(EV_ABS, ABS_Z, 9), event(EV_SYN, SYN_REPORT, 0)});
    EXPECT_EQ(flat.update().axes[axisIndex(JoystickAxis::Z)], 0.f);
}

TEST(EvdevJoystickMapping, NoMoreButtonsThanTheLibraryTracks)
{
    auto recording = std::make_shared<Recording>();
    recording->description = describeDevice("Many", {}, {});
    for (unsigned code = BTN_TRIGGER_HAPPY1; code <= BTN_TRIGGER_HAPPY40; ++code)
        recording->description.keys[code] = true;
    EvdevJoystick joystick = openRecording(recording);
    EXPECT_EQ(joystick.getCapabilities().buttonCount, Joystick::ButtonCount);
    // The 33rd button's events change nothing.
    recording->batches.push_back(
        {event(EV_KEY, BTN_TRIGGER_HAPPY1 + 32, 1), event(EV_SYN, SYN_REPORT, 0)});
    const JoystickState state = joystick.update();
    for (bool pressed : state.buttons)
        EXPECT_FALSE(pressed);
}

TEST(EvdevJoystickEvents, ARecordedStreamMovesTheAxesAndButtons)
{
    auto recording = std::make_shared<Recording>();
    recording->description = gamepad();
    EvdevJoystick pad = openRecording(recording);
    const struct
    {
        std::vector<input_event> events;
        JoystickAxis axis;
        float position;
        unsigned button;
        bool pressed;
    } steps[] = {
        {{event(EV_ABS, ABS_X, 32767), event(EV_SYN, SYN_REPORT, 0)},
         JoystickAxis::X,
         100.f,
         0,
         false},
        {{event(EV_ABS, ABS_Y, -32768), event(EV_KEY, BTN_SOUTH, 1), event(EV_SYN, SYN_REPORT, 0)},
         JoystickAxis::Y,
         -100.f,
         0,
         true},
        {{event(EV_ABS, ABS_Z, 255), event(EV_SYN, SYN_REPORT, 0)},
         JoystickAxis::Z,
         100.f,
         0,
         true},
        {{event(EV_ABS, ABS_RX, 0), event(EV_KEY, BTN_SOUTH, 0), event(EV_SYN, SYN_REPORT, 0)},
         JoystickAxis::U,
         200.f / 65535.f,
         0,
         false},
        // A key repeat (value 2) is still pressed.
        {{event(EV_KEY, BTN_THUMBR, 2), event(EV_SYN, SYN_REPORT, 0)},
         JoystickAxis::V,
         0.f,
         10,
         true},
        // The hat pushed forward is its negative end and reads +100.
        {{event(EV_ABS, ABS_HAT0Y, -1), event(EV_SYN, SYN_REPORT, 0)},
         JoystickAxis::PovY,
         100.f,
         10,
         true},
        {{event(EV_ABS, ABS_HAT0X, 1), event(EV_SYN, SYN_REPORT, 0)},
         JoystickAxis::PovX,
         100.f,
         10,
         true},
        // Codes the device never declared are ignored.
        {{event(EV_ABS, ABS_MISC, 7), event(EV_KEY, KEY_A, 1), event(EV_REL, REL_X, 4)},
         JoystickAxis::PovX,
         100.f,
         10,
         true},
    };
    for (const auto& step : steps)
    {
        recording->batches.push_back(step.events);
        const JoystickState state = pad.update();
        ASSERT_TRUE(state.connected);
        EXPECT_NEAR(state.axes[axisIndex(step.axis)], step.position, 0.01f) << axisIndex(step.axis);
        EXPECT_EQ(state.buttons[step.button], step.pressed) << step.button;
    }
    // Nothing pending leaves the state as it was.
    const JoystickState still = pad.update();
    EXPECT_FLOAT_EQ(still.axes[axisIndex(JoystickAxis::X)], 100.f);
}

TEST(EvdevJoystickEvents, ADroppedReportIsIgnoredUntilTheNextAndTheStateReadAgain)
{
    auto recording = std::make_shared<Recording>();
    recording->description = gamepad();
    EvdevJoystick pad = openRecording(recording);
    const int describedAtOpen = recording->describeCalls;
    // What the device really holds once the buffer overflowed.
    recording->description.axisInfo[ABS_X].value = -32768;
    recording->description.keysDown[BTN_EAST] = true;
    recording->batches.push_back({event(EV_ABS, ABS_Y, 32767), event(EV_SYN, SYN_DROPPED, 0),
                                  event(EV_ABS, ABS_X, 32767), event(EV_KEY, BTN_SOUTH, 1),
                                  event(EV_SYN, SYN_REPORT, 0), event(EV_ABS, ABS_Z, 255)});
    const JoystickState state = pad.update();
    EXPECT_EQ(recording->describeCalls, describedAtOpen + 1);
    EXPECT_FLOAT_EQ(state.axes[axisIndex(JoystickAxis::X)], -100.f);
    // The state read again replaced what came before the drop.
    EXPECT_NEAR(state.axes[axisIndex(JoystickAxis::Y)], 0.f, 0.01f);
    EXPECT_FALSE(state.buttons[0]);
    EXPECT_TRUE(state.buttons[1]);
    EXPECT_FLOAT_EQ(state.axes[axisIndex(JoystickAxis::Z)], 100.f);
}

TEST(EvdevJoystickEvents, AnUnpluggedDeviceReadsDisconnected)
{
    auto recording = std::make_shared<Recording>();
    recording->description = gamepad();
    recording->batches.push_back({event(EV_KEY, BTN_SOUTH, 1), event(EV_SYN, SYN_REPORT, 0)});
    recording->goneAfterBatches = true;
    EvdevJoystick pad = openRecording(recording);
    EXPECT_TRUE(pad.update().buttons[0]);
    const JoystickState gone = pad.update();
    EXPECT_FALSE(gone.connected);
    EXPECT_FALSE(gone.buttons[0]);
    EXPECT_FALSE(pad.update().connected);
}

namespace
{
// A folder of device nodes (plain files here) and the recordings an opener
// hands out for them; a node with no recording fails as the errno given.
class DeviceFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kelmo-evdev-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        JoystickDevices::getInstance().reset(folder, [this](const std::string& path, int& error)
                                             { return open(path, error); });
    }
    void TearDown() override
    {
        JoystickDevices::getInstance().reset("/dev/input", openEvdevNode);
        for (const auto& node : made)
            std::remove(node.c_str());
        rmdir(folder.c_str());
    }

    std::unique_ptr<EvdevDevice> open(const std::string& path, int& error)
    {
        ++opens[path];
        auto failure = failures.find(path);
        if (failure != failures.end())
        {
            error = failure->second;
            return nullptr;
        }
        auto recording = recordings.find(path);
        if (recording == recordings.end())
            return openEvdevNode(path, error);
        return std::make_unique<ReplayedDevice>(recording->second);
    }

    std::string node(const std::string& name, const EvdevDescription* description = nullptr)
    {
        const std::string path = folder + "/" + name;
        if (description)
        {
            recordings[path] = std::make_shared<Recording>();
            recordings[path]->description = *description;
        }
        std::FILE* file = std::fopen(path.c_str(), "w");
        EXPECT_NE(file, nullptr);
        if (file)
            std::fclose(file);
        made.push_back(path);
        return path;
    }

    // Asks until the answer is `expected`, for up to ten seconds.
    static bool becomes(unsigned index, bool expected)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (JoystickDevices::getInstance().isConnected(index) != expected)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::string folder;
    std::vector<std::string> made;
    std::map<std::string, std::shared_ptr<Recording>> recordings;
    std::map<std::string, int> failures;
    std::map<std::string, int> opens;
};
} // namespace

TEST_F(DeviceFolder, JoysticksTakeIdentifiersInTheOrderOfTheirNodesAndOtherNodesAreSkipped)
{
    const EvdevDescription pad = gamepad();
    const EvdevDescription keyboard = describeDevice("Keyboard", {}, {KEY_A});
    node("event10", &pad);
    node("event2", &pad);
    node("event3", &keyboard);
    node("event4"); // a plain file: not an input device
    node("mouse0", &pad);
    node("event", &pad);
    node("event5x", &pad);
    const std::string unreadable = node("event7");
    failures[unreadable] = EACCES;
    const std::string secondUnreadable = node("event8");
    failures[secondUnreadable] = EACCES;
    // Nodes that vanish while being looked at are no failure worth a line.
    failures[node("event5")] = ENOENT;
    failures[node("event6")] = ENODEV;

    ErrCapture errors;
    JoystickDevices& devices = JoystickDevices::getInstance();
    EXPECT_TRUE(devices.isConnected(0));
    EXPECT_TRUE(devices.isConnected(1));
    EXPECT_FALSE(devices.isConnected(2));
    EXPECT_FALSE(devices.isConnected(Joystick::Count));
    EXPECT_EQ(errors.text(), "Failed to open input device " + unreadable +
                                 " to look for joysticks: Permission denied; unreadable devices "
                                 "are skipped\n");
    EXPECT_EQ(opens[folder + "/mouse0"], 0);

    // Identifier 0 is event2, 1 is event10.
    EvdevJoystick first;
    ASSERT_TRUE(first.open(devices.take(0)));
    EXPECT_EQ(devices.take(0), nullptr);
    recordings[folder + "/event2"]->batches.push_back({event(EV_KEY, BTN_SOUTH, 1)});
    EXPECT_TRUE(first.update().buttons[0]);

    // Asking again with nothing changed opens nothing.
    const int opensBefore = opens[folder + "/event3"];
    for (int i = 0; i < 10; ++i)
        devices.isConnected(3);
    EXPECT_EQ(opens[folder + "/event3"], opensBefore);
}

// A joystick whose device cannot be read when it is opened frees its
// identifier: it reads disconnected rather than connected and unusable.
TEST_F(DeviceFolder, AJoystickThatFailsToOpenFreesItsIdentifier)
{
    const EvdevDescription pad = gamepad();
    const std::string path = node("event0", &pad);
    JoystickDevices& devices = JoystickDevices::getInstance();
    ASSERT_TRUE(devices.isConnected(0));
    recordings[path]->describeFails = true;
    JoystickImpl joystick;
    EXPECT_FALSE(joystick.open(0));
    EXPECT_FALSE(devices.isConnected(0));
}

// Closing a joystick closes its device at once.
TEST_F(DeviceFolder, AClosedJoysticksDeviceIsClosed)
{
    const EvdevDescription pad = gamepad();
    const std::string path = node("event0", &pad);
    ASSERT_TRUE(JoystickDevices::getInstance().isConnected(0));
    JoystickImpl joystick;
    ASSERT_TRUE(joystick.open(0));
    EXPECT_EQ(recordings[path].use_count(), 2); // the test's and the open device's
    joystick.close();
    EXPECT_EQ(recordings[path].use_count(), 1);
}

TEST_F(DeviceFolder, AJoystickPluggedInOrOutIsNoticed)
{
    const EvdevDescription pad = gamepad();
    JoystickDevices& devices = JoystickDevices::getInstance();
    EXPECT_FALSE(devices.isConnected(0));

    const std::string path = node("event0", &pad);
    EXPECT_TRUE(becomes(0, true));

    // Removed before anyone opened it: the identifier is free again.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_TRUE(becomes(0, false));

    // A node first unreadable, then made readable (as udev changes its
    // permissions after making it), is looked at again.
    const std::string later = node("event1", &pad);
    failures[later] = EACCES;
    ErrCapture errors;
    EXPECT_FALSE(devices.isConnected(0));
    failures.erase(later);
    ASSERT_EQ(chmod(later.c_str(), 0640), 0);
    EXPECT_TRUE(becomes(0, true));
}

TEST_F(DeviceFolder, TheLibrarysJoystickFollowsItsDeviceUntilItIsUnplugged)
{
    const EvdevDescription pad = gamepad();
    const std::string path = node("event0", &pad);
    ASSERT_TRUE(JoystickImpl::isConnected(0));
    JoystickImpl joystick;
    ASSERT_TRUE(joystick.open(0));
    EXPECT_EQ(joystick.getCapabilities().buttonCount, 11u);
    EXPECT_EQ(joystick.getIdentification().name.toNarrow(), "Test Pad");
    recordings[path]->batches.push_back(
        {event(EV_ABS, ABS_X, 32767), event(EV_SYN, SYN_REPORT, 0)});
    EXPECT_FLOAT_EQ(joystick.update().axes[axisIndex(JoystickAxis::X)], 100.f);

    recordings[path]->goneAfterBatches = true;
    EXPECT_FALSE(joystick.update().connected);
    joystick.close();
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_TRUE(becomes(0, false));

    // Plugged in again, it takes the free identifier once more.
    node("event0", &pad);
    EXPECT_TRUE(becomes(0, true));
}

TEST(EvdevNode, ReadsEveryPendingEventAndTellsWhenTheDeviceIsGone)
{
    // A pipe stands for the device node: what the kernel would send is
    // written into it.
    char folder[] = "/tmp/kelmo-evdev-node-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/event0";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    int error = 0;
    std::unique_ptr<EvdevDevice> device = openEvdevNode(path, error);
    ASSERT_NE(device, nullptr) << error;
    EvdevDescription description;
    EXPECT_FALSE(device->describe(description));

    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    std::vector<input_event> events;
    EXPECT_EQ(device->read(events), EvdevDevice::ReadResult::Nothing);

    // More events than one read of the node takes.
    std::vector<input_event> sent;
    for (int i = 0; i < 150; ++i)
        sent.push_back(event(EV_ABS, ABS_X, i));
    const auto bytes = static_cast<ssize_t>(sent.size() * sizeof(input_event));
    ASSERT_EQ(::write(writer, sent.data(), static_cast<std::size_t>(bytes)), bytes);
    EXPECT_EQ(device->read(events), EvdevDevice::ReadResult::Events);
    ASSERT_EQ(events.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(events[i].value, sent[i].value);

    ::close(writer);
    EXPECT_EQ(device->read(events), EvdevDevice::ReadResult::Gone);
    device.reset();
    std::remove(path.c_str());
    rmdir(folder);

    EXPECT_EQ(openEvdevNode(path, error), nullptr);
    EXPECT_EQ(error, ENOENT);
}

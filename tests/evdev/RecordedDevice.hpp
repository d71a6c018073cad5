// Recorded joystick devices: descriptions of event devices, and a device
// that replays recorded batches of events, for tests of the Linux joysticks.
#pragma once

#include <linux/EvdevDevice.hpp>
#include <linux/EvdevJoystick.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

namespace testsupport
{
using namespace kx::priv;

// Builds descriptions of input devices and plays recorded event batches back through the
// EvdevDevice interface, so the joystick code can run without hardware. A test fills a Recording,
// openRecording wraps it in a ReplayedDevice and an EvdevJoystick takes ownership of that device.
// The test and the device share one Recording, so batches added or flags changed after opening are
// seen by the next describe or read.
struct Range
{
    unsigned code;
    int minimum, maximum, value;
};

inline EvdevDescription describeDevice(const char* name, std::initializer_list<Range> axes,
                                       std::initializer_list<unsigned> keys)
{
    EvdevDescription description;
    description.name = name;
    description.vendor = 0x045e;
    description.product = 0x028e;
    for (const Range& axis : axes)
    {
        // The event code itself is the index into the description. A code listed twice keeps the
        // range given last.
        description.axes[axis.code] = true;
        description.axisInfo[axis.code].minimum = axis.minimum;
        description.axisInfo[axis.code].maximum = axis.maximum;
        description.axisInfo[axis.code].value = axis.value;
    }
    for (unsigned key : keys)
        description.keys[key] = true;
    return description;
}

inline EvdevDescription gamepad()
{
    return describeDevice("Test Pad",
                          {{ABS_X, -32768, 32767, 0},
                           {ABS_Y, -32768, 32767, 0},
                           {ABS_Z, 0, 255, 0},
                           {ABS_RX, -32768, 32767, 0},
                           {ABS_RY, -32768, 32767, 0},
                           {ABS_RZ, 0, 255, 0},
                           {ABS_HAT0X, -1, 1, 0},
                           {ABS_HAT0Y, -1, 1, 0}},
                          {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT,
                           BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR});
}

inline input_event event(unsigned type, unsigned code, int value)
{
    // The empty braces zero the timestamp too, so no field is left indeterminate.
    input_event result = {};
    result.type = static_cast<__u16>(type);
    result.code = static_cast<__u16>(code);
    result.value = value;
    return result;
}

// A device replaying what was recorded from it: each read hands over the
// next batch; a batch marked gone ends it as an unplugged device does.
struct Recording
{
    EvdevDescription description;
    std::deque<std::vector<input_event>> batches;
    // Looked at only once batches is empty, so queued events are handed over before the device
    // goes.
    bool goneAfterBatches = false;
    bool describeFails = false; // as a device unplugged after it was found
    // Counts failed calls as well as successful ones.
    int describeCalls = 0;
};

class ReplayedDevice : public EvdevDevice
{
public:
    explicit ReplayedDevice(std::shared_ptr<Recording> recording) : recording(std::move(recording))
    {
    }
    // The description is filled in even when the call reports failure.
    bool describe(EvdevDescription& description) override
    {
        ++recording->describeCalls;
        description = recording->description;
        return !recording->describeFails;
    }
    // Appends one batch per call and leaves what the caller already holds. Two batches give
    // Events, Events, then Nothing or Gone on each later call; an empty batch still counts as
    // Events.
    ReadResult read(std::vector<input_event>& events) override
    {
        if (recording->batches.empty())
            return recording->goneAfterBatches ? ReadResult::Gone : ReadResult::Nothing;
        const std::vector<input_event> batch = recording->batches.front();
        recording->batches.pop_front();
        events.insert(events.end(), batch.begin(), batch.end());
        return ReadResult::Events;
    }

private:
    std::shared_ptr<Recording> recording;
};

inline EvdevJoystick openRecording(const std::shared_ptr<Recording>& recording)
{
    EvdevJoystick joystick;
    // A failed open marks the test as failed, but the joystick is still returned: ASSERT_TRUE
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(joystick.open(std::make_unique<ReplayedDevice>(recording)));
    return joystick;
}
} // namespace testsupport

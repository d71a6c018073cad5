#pragma once

#include "../Joystick.hpp"
#include "EvdevDevice.hpp"

#include <array>
#include <memory>
#include <vector>

namespace kx::priv
{

// Whether an event device is a game controller rather than a keyboard, a
// mouse, a touchpad or a tablet: joystick or gamepad buttons, or an X and Y
// axis with nothing that touches or draws.
bool isJoystick(const EvdevDescription& description);

// One game controller read through its event device: the device's axes and
// buttons mapped onto the library's, and its state kept up to date from the
// events it sends.
class EvdevJoystick
{
public:
    // Takes the device; false when it cannot describe itself.
    bool open(std::unique_ptr<EvdevDevice> device);
    JoystickCaps getCapabilities() const { return capabilities; }
    JoystickIdentification getIdentification() const { return identification; }
    // Applies the pending events; not connected once the device is gone.
    JoystickState update();

private:
    void map(const EvdevDescription& description);
    void takeCurrentState(const EvdevDescription& description);
    void apply(const input_event& event);
    void setAxis(unsigned code, int value);

    static constexpr int unmapped = -1;

    std::unique_ptr<EvdevDevice> device;
    std::vector<input_event> pending;
    // The library's axis or button for each device code, or unmapped.
    std::array<int, ABS_CNT> axisOf{};
    std::array<int, KEY_CNT> buttonOf{};
    input_absinfo ranges[ABS_CNT] = {};
    // Events after a dropped report are unreliable until the next report,
    // which is followed by reading the whole state again.
    bool dropped = false;
    JoystickCaps capabilities;
    JoystickIdentification identification;
    JoystickState state;
};

} // namespace kx::priv

/*
 * Turns the events of one device into the library's joystick state. open describes the device,
 * builds the tables from device codes to axes and buttons, and takes the state at that moment as
 * the start. Each update then drains the pending events and applies them through the same tables.
 * When the kernel reports lost events, the state is read whole from the device again.
 */
#include "EvdevJoystick.hpp"

#include <algorithm>

namespace kx::priv
{
namespace
{
// The device's axes in the order of preference for each of the library's.
struct AxisChoice
{
    JoystickAxis axis;
    unsigned codes[2];
};
// The second code serves only when the device lacks the first: with ABS_Z and ABS_THROTTLE both
// present, the throttle stays unmapped. Axes without an alternative repeat their code.
constexpr AxisChoice axisChoices[] = {
    {JoystickAxis::X, {ABS_X, ABS_X}},
    {JoystickAxis::Y, {ABS_Y, ABS_Y}},
    {JoystickAxis::Z, {ABS_Z, ABS_THROTTLE}},
    {JoystickAxis::R, {ABS_RZ, ABS_RUDDER}},
    {JoystickAxis::U, {ABS_RX, ABS_WHEEL}},
    {JoystickAxis::V, {ABS_RY, ABS_GAS}},
    {JoystickAxis::PovX, {ABS_HAT0X, ABS_HAT0X}},
    {JoystickAxis::PovY, {ABS_HAT0Y, ABS_HAT0Y}},
};

bool hasKeyIn(const EvdevDescription& description, unsigned first, unsigned end)
{
    for (unsigned code = first; code < end; ++code)
        if (description.keys[code])
            return true;
    return false;
}

// Maps a position to -100 .. 100 around the middle of its range, as the
// Windows joysticks read. A range of zero width reads 0.
float axisPosition(int value, const input_absinfo& range)
{
    // For a range of 0 to 255 the width is 255 and the middle 127.5, so 0 gives -100 and 255 gives
    // 100. Doubles keep the subtraction from overflowing on extreme limits.
    const double width = static_cast<double>(range.maximum) - range.minimum;
    if (width <= 0)
        return 0.f;
    const double middle = (static_cast<double>(range.maximum) + range.minimum) * 0.5;
    return static_cast<float>((value - middle) * 200.0 / width);
}
} // namespace

bool isJoystick(const EvdevDescription& description)
{
    // The end is exclusive, hence the + 1 that takes in the last of the BTN_TRIGGER_HAPPY buttons.
    if (hasKeyIn(description, BTN_JOYSTICK, BTN_DIGI) ||
        hasKeyIn(description, BTN_TRIGGER_HAPPY, BTN_TRIGGER_HAPPY40 + 1))
        return true;
    // Tablets and touchpads also have absolute X and Y axes, and their touch and tool keys tell
    // them apart. An ordinary mouse reports relative axes and fails the test on ABS_X.
    const bool touches = description.keys[BTN_TOUCH] || description.keys[BTN_TOOL_PEN] ||
                         description.keys[BTN_TOOL_FINGER] || description.keys[BTN_STYLUS];
    return description.axes[ABS_X] && description.axes[ABS_Y] && !touches;
}

bool EvdevJoystick::open(std::unique_ptr<EvdevDevice> opened)
{
    EvdevDescription description;
    if (!opened || !opened->describe(description))
        return false;
    // Taken over only after the description succeeded, so a failed open leaves the object as it
    // was.
    device = std::move(opened);
    map(description);
    takeCurrentState(description);
    // The kernel's device names are UTF-8.
    identification.name =
        description.name.empty() ? String("Unknown Joystick") : String::fromUtf8(description.name);
    identification.vendorId = description.vendor;
    identification.productId = description.product;
    return true;
}

void EvdevJoystick::map(const EvdevDescription& description)
{
    axisOf.fill(unmapped);
    buttonOf.fill(unmapped);
    capabilities = JoystickCaps();
    for (const AxisChoice& choice : axisChoices)
    {
        for (unsigned code : choice.codes)
        {
            // The first code found takes the library's axis and ends the search for it.
            if (description.axes[code] && axisOf[code] == unmapped)
            {
                axisOf[code] = static_cast<int>(axisIndex(choice.axis));
                capabilities.axes[axisIndex(choice.axis)] = true;
                break;
            }
        }
    }
    // Buttons are numbered in the order of their codes, from the first code
    // that is not a keyboard key.
    for (unsigned code = BTN_MISC;
         code < KEY_CNT && capabilities.buttonCount < Joystick::ButtonCount; ++code)
        if (description.keys[code])
            buttonOf[code] = static_cast<int>(capabilities.buttonCount++);
}

void EvdevJoystick::takeCurrentState(const EvdevDescription& description)
{
    state = JoystickState();
    state.connected = true;
    // The ranges have to be in place before the loop below, as setAxis scales by them.
    std::copy(std::begin(description.axisInfo), std::end(description.axisInfo), ranges);
    for (unsigned code = 0; code < ABS_CNT; ++code)
        if (axisOf[code] != unmapped)
            setAxis(code, description.axisInfo[code].value);
    for (unsigned code = 0; code < KEY_CNT; ++code)
        if (buttonOf[code] != unmapped)
            state.buttons[buttonOf[code]] = description.keysDown[code];
}

void EvdevJoystick::setAxis(unsigned code, int value)
{
    // The code must be mapped: -1 would turn into a huge index here. Callers check this first.
    const unsigned axis = static_cast<unsigned>(axisOf[code]);
    ranges[code].value = value;
    // Forward on a hat is its negative end, and reads positive, as the
    // Windows point-of-view hat's cosine does.
    float position = axisPosition(value, ranges[code]);
    // A hat with range -1 to 1 pushed forward sends -1, which scales to -100 and becomes 100.
    if (axis == axisIndex(JoystickAxis::PovY))
        position = -position;
    state.axes[axis] = position;
}

void EvdevJoystick::apply(const input_event& event)
{
    if (event.type == EV_SYN && event.code == SYN_DROPPED)
    {
        dropped = true;
        return;
    }
    if (dropped)
    {
        // Everything up to and including the closing report belongs to the incomplete packet and
        // is discarded.
        if (event.type != EV_SYN || event.code != SYN_REPORT)
            return;
        dropped = false;
        EvdevDescription description;
        // If the device cannot be described now, the last known state stays.
        if (device->describe(description))
            takeCurrentState(description);
        return;
    }
    // The bounds are tested before the tables are indexed. A key value of 2, the kernel's
    // autorepeat, counts as held down.
    if (event.type == EV_ABS && event.code < ABS_CNT && axisOf[event.code] != unmapped)
        setAxis(event.code, event.value);
    else if (event.type == EV_KEY && event.code < KEY_CNT && buttonOf[event.code] != unmapped)
        state.buttons[buttonOf[event.code]] = event.value != 0;
}

JoystickState EvdevJoystick::update()
{
    if (!device)
        return JoystickState();
    pending.clear();
    // Events that arrived in the same read as the loss are not applied; the state returned is the
    // default one.
    if (device->read(pending) == EvdevDevice::ReadResult::Gone)
    {
        device.reset();
        state = JoystickState();
        return state;
    }
    for (const input_event& event : pending)
        apply(event);
    return state;
}

} // namespace kx::priv

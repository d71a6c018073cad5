#pragma once

#include <linux/input.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx::priv
{

// What an event device says of itself: its name and identifiers, which keys
// and absolute axes it has, the axes' ranges and the current state.
struct EvdevDescription
{
    std::string name;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::bitset<KEY_CNT> keys;
    std::bitset<ABS_CNT> axes;
    std::bitset<KEY_CNT> keysDown;
    input_absinfo axisInfo[ABS_CNT] = {};
};

// An opened event device, as the joystick code reads it. The device node's
// implementation talks to the kernel; tests replay recorded streams.
class EvdevDevice
{
public:
    enum class ReadResult
    {
        Events,  // some events were appended
        Nothing, // none pending
        Gone     // the device was unplugged or failed
    };

    virtual ~EvdevDevice() = default;
    // The device's identity, capabilities and current state.
    virtual bool describe(EvdevDescription& description) = 0;
    // Appends the pending events without waiting for more.
    virtual ReadResult read(std::vector<input_event>& events) = 0;
};

// Opens an event device node for reading without blocking. On failure, null
// with `error` set to the errno that explains it.
std::unique_ptr<EvdevDevice> openEvdevNode(const std::string& path, int& error);

} // namespace kx::priv

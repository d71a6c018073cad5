#pragma once

#include "../Joystick.hpp"
#include "EvdevDevice.hpp"

#include <kelmo/system/Mutex.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kx::priv
{

// Opens a device node: null with the errno on failure (openEvdevNode, or a
// test's recorded devices).
using EvdevOpener = std::function<std::unique_ptr<EvdevDevice>(const std::string&, int&)>;

// The joysticks among the event devices of one folder (/dev/input), each
// given the lowest free identifier when it appears. The folder is watched
// with inotify, so asking costs a read of nothing until a device node is
// made, removed, or has its permissions changed (as udev does after making
// it); where the folder cannot be watched it is looked at again every two
// seconds. Identifiers are handed out under a lock: windows on several
// threads ask.
class JoystickDevices
{
public:
    static JoystickDevices& getInstance();

    // Points the process's devices at another folder and opener, forgetting
    // every device (for tests).
    void reset(const std::string& folder, EvdevOpener opener);

    // Looks at the folder if it changed; true when a joystick holds the
    // identifier.
    bool isConnected(unsigned index);
    // Hands over the identifier's opened device (once; null if none).
    std::unique_ptr<EvdevDevice> take(unsigned index);
    // Frees the identifier of a joystick that is gone or closed.
    void release(unsigned index);

    ~JoystickDevices();

private:
    struct Slot
    {
        std::string path;
        std::unique_ptr<EvdevDevice> device; // until taken
    };

    JoystickDevices();
    JoystickDevices(const JoystickDevices&) = delete;
    JoystickDevices& operator=(const JoystickDevices&) = delete;

    void watch();
    void stopWatching();
    bool takeChanges();
    void rescan();
    void probe(const std::string& path);
    bool holds(const std::string& path) const;

    Mutex mutex;
    std::string folder = "/dev/input";
    EvdevOpener opener;
    int notifier = -1;
    bool scanned = false;
    std::chrono::steady_clock::time_point lastScan;
    Slot slots[Joystick::Count];
    // Nodes that are not joysticks, or could not be opened: looked at again
    // only when they change.
    std::set<std::string> skipped;
    bool reportedUnreadable = false;
};

} // namespace kx::priv

/*
 * Finds the joysticks among a folder's event nodes and gives each a slot, whose index is its
 * identifier. Everything is driven by isConnected: its first call sets up an inotify watch and
 * scans, and later calls scan again only when takeChanges says so. take hands the opened device to
 * its reader while the path keeps the slot occupied, and release frees the slot. A mutex guards
 * the slots, the skipped paths and the watch across these calls.
 */
#include "JoystickDevices.hpp"
#include "EvdevJoystick.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kx::priv
{
namespace
{
// Matters only while there is no inotify watch; with one, a change in the folder triggers the
// scan.
constexpr auto rescanDelay = std::chrono::seconds(2);

// The number of an event device node's name ("event12" -> 12), or -1.
long eventNumber(const char* name)
{
    if (std::strncmp(name, "event", 5) != 0 || name[5] == '\0')
        return -1;
    long number = 0;
    for (const char* digit = name + 5; *digit; ++digit)
    {
        // The limit is tested before the multiplication, so the number cannot pass 10000009 and
        // fits even a 32-bit long.
        if (*digit < '0' || *digit > '9' || number > 1000000)
            return -1;
        number = number * 10 + (*digit - '0');
    }
    return number;
}

// The folder's event nodes in the order of their numbers.
std::vector<std::string> eventNodes(const std::string& folder)
{
    std::vector<std::pair<long, std::string>> found;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(directory))
        {
            const long number = eventNumber(entry->d_name);
            if (number >= 0)
                found.emplace_back(number, folder + "/" + entry->d_name);
        }
        closedir(directory);
    }
    // Sorting by number puts event2 before event10, which sorting by name would reverse. Free
    // slots are filled in this order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& node : found)
        paths.push_back(std::move(node.second));
    return paths;
}
} // namespace

JoystickDevices& JoystickDevices::getInstance()
{
    static JoystickDevices devices;
    return devices;
}

JoystickDevices::JoystickDevices() : opener(openEvdevNode) {}

JoystickDevices::~JoystickDevices()
{
    stopWatching();
}

void JoystickDevices::reset(const std::string& newFolder, EvdevOpener newOpener)
{
    Lock lock(mutex);
    stopWatching();
    folder = newFolder;
    opener = std::move(newOpener);
    for (Slot& slot : slots)
        slot = Slot();
    skipped.clear();
    // Makes the next isConnected call watch and scan the new folder from the start.
    scanned = false;
    reportedUnreadable = false;
}

void JoystickDevices::watch()
{
    notifier = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifier < 0)
        return;
    // IN_ATTRIB matters because a node's permissions may be set after it is created: one that
    // could not be opened at first gets another try.
    const uint32_t changes = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;
    if (inotify_add_watch(notifier, folder.c_str(), changes) < 0)
        stopWatching();
}

void JoystickDevices::stopWatching()
{
    if (notifier >= 0)
        ::close(notifier);
    // Marks the watch as closed, so that a second call does nothing and takeChanges falls back to
    // the clock.
    notifier = -1;
}

// Reads what inotify noticed; a node that changed is probed afresh. True when
// anything in the folder changed, or when it cannot be watched and the last
// look is old.
bool JoystickDevices::takeChanges()
{
    if (notifier < 0)
        return std::chrono::steady_clock::now() - lastScan >= rescanDelay;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;)
    {
        // The descriptor does not block, so the read fails once the queue is empty and the loop
        // ends.
        const ssize_t size = ::read(notifier, buffer, sizeof(buffer));
        if (size <= 0)
            return changed;
        for (ssize_t offset = 0; offset < size;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // An event about the folder itself carries no name and has no path to forget.
            if (event->len > 0)
                skipped.erase(folder + "/" + event->name);
            changed = true;
            // Records vary in size: the name follows the fixed part and len includes its padding.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void JoystickDevices::rescan()
{
    lastScan = std::chrono::steady_clock::now();
    const std::vector<std::string> nodes = eventNodes(folder);
    // A joystick unplugged before anyone opened it frees its identifier.
    for (Slot& slot : slots)
        if (slot.device && std::find(nodes.begin(), nodes.end(), slot.path) == nodes.end())
            slot = Slot();
    // Runs after the slots were freed, so a new joystick can take over an identifier in the same
    // scan. A slot whose device was taken is not freed above; it waits for release.
    for (const std::string& path : nodes)
        if (!holds(path) && skipped.count(path) == 0)
            probe(path);
}

bool JoystickDevices::holds(const std::string& path) const
{
    return std::any_of(std::begin(slots), std::end(slots),
                       [&](const Slot& slot) { return slot.path == path; });
}

void JoystickDevices::probe(const std::string& path)
{
    int error = 0;
    std::unique_ptr<EvdevDevice> device = opener(path, error);
    if (!device)
    {
        // Nodes vanish while being looked at; other failures (most often a
        // keyboard's node that only root may read) are worth one line.
        if (error != ENOENT && error != ENODEV && !reportedUnreadable)
        {
            reportedUnreadable = true;
            err() << "Failed to open input device " << path
                  << " to look for joysticks: " << std::strerror(error)
                  << "; unreadable devices are skipped" << std::endl;
        }
        // Remembered so that later scans do not open the node again until inotify reports a change
        // to it.
        skipped.insert(path);
        return;
    }
    EvdevDescription description;
    if (!device->describe(description) || !isJoystick(description))
    {
        skipped.insert(path);
        return;
    }
    for (Slot& slot : slots)
    {
        // The lowest free slot is used, and joysticks already placed keep their identifiers.
        if (slot.path.empty())
        {
            slot.path = path;
            slot.device = std::move(device);
            return;
        }
    }
}

bool JoystickDevices::isConnected(unsigned index)
{
    if (index >= Joystick::Count)
        return false;
    Lock lock(mutex);
    if (!scanned)
    {
        scanned = true;
        // Watching starts before the scan, so a node that appears during it still causes an event.
        // The result of takeChanges is not needed here, as the scan follows anyway.
        watch();
        takeChanges();
        rescan();
    }
    else if (takeChanges())
    {
        rescan();
    }
    // Tests the path and not the device, which is null once taken: an opened joystick stays
    // connected until release.
    return !slots[index].path.empty();
}

std::unique_ptr<EvdevDevice> JoystickDevices::take(unsigned index)
{
    Lock lock(mutex);
    // A second take of the same slot gives null, as the first has moved the device out.
    return index < Joystick::Count ? std::move(slots[index].device) : nullptr;
}

void JoystickDevices::release(unsigned index)
{
    Lock lock(mutex);
    // Clears the path too, so a node that is still there is probed afresh at the next scan.
    if (index < Joystick::Count)
        slots[index] = Slot();
}

} // namespace kx::priv

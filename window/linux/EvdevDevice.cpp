/*
 * Describes an event device through ioctl calls and collects its events with reads that do not
 * block. openEvdevNode passes the descriptor to an EvdevNode, which owns it and closes it when
 * destroyed, and so cannot be copied.
 */
#include "EvdevDevice.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kx::priv
{
namespace
{
template <std::size_t Bits> bool readBits(int fd, unsigned long request, std::bitset<Bits>& bits)
{
    // The kernel puts the lowest code in the lowest bit of the first byte: code 304 is bit 0 of
    // byte 38.
    unsigned char bytes[(Bits + 7) / 8] = {};
    if (ioctl(fd, request, bytes) < 0)
        return false;
    for (std::size_t bit = 0; bit < Bits; ++bit)
        bits[bit] = (bytes[bit / 8] >> (bit % 8)) & 1;
    return true;
}

// The device node of the kernel's evdev interface.
class EvdevNode : public EvdevDevice
{
public:
    explicit EvdevNode(int fd) : fd(fd) {}
    ~EvdevNode() override { ::close(fd); }
    EvdevNode(const EvdevNode&) = delete;
    EvdevNode& operator=(const EvdevNode&) = delete;

    bool describe(EvdevDescription& description) override
    {
        // One byte less than the array is offered, so a zero still ends a name that fills the
        // rest.
        char name[256] = {};
        input_id id = {};
        if (ioctl(fd, EVIOCGID, &id) < 0 || ioctl(fd, EVIOCGNAME(sizeof(name) - 1), name) < 0)
            return false;
        description.name = name;
        description.vendor = id.vendor;
        description.product = id.product;
        if (!readBits(fd, EVIOCGBIT(EV_KEY, KEY_CNT / 8 + 1), description.keys) ||
            !readBits(fd, EVIOCGBIT(EV_ABS, ABS_CNT / 8 + 1), description.axes) ||
            !readBits(fd, EVIOCGKEY(KEY_CNT / 8 + 1), description.keysDown))
            return false;
        // Only axes the device has are asked for their range; the other entries stay as they were.
        for (unsigned axis = 0; axis < ABS_CNT; ++axis)
            if (description.axes[axis] &&
                ioctl(fd, EVIOCGABS(axis), &description.axisInfo[axis]) < 0)
                return false;
        return true;
    }

    ReadResult read(std::vector<input_event>& events) override
    {
        input_event buffer[64];
        ReadResult result = ReadResult::Nothing;
        // Reads until nothing is left (EAGAIN), and returns Events if a round brought some. End of
        // file or another error returns Gone, even after earlier rounds have appended events.
        for (;;)
        {
            const ssize_t size = ::read(fd, buffer, sizeof(buffer));
            if (size < 0 && errno == EINTR)
                continue;
            if (size < 0 && errno == EAGAIN)
                return result;
            if (size <= 0)
                return ReadResult::Gone;
            const auto count = static_cast<std::size_t>(size) / sizeof(input_event);
            events.insert(events.end(), buffer, buffer + count);
            result = ReadResult::Events;
        }
    }

private:
    int fd;
};
} // namespace

std::unique_ptr<EvdevDevice> openEvdevNode(const std::string& path, int& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        error = errno;
        return nullptr;
    }
    return std::make_unique<EvdevNode>(fd);
}

} // namespace kx::priv

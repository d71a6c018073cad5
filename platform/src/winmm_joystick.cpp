// Joysticks: winmm's queries over the host's joystick devices (the kernel's
// joystick interface, /dev/input/jsN) and over fake devices that tests plug in.
#include <windows.h>
#include <mmsystem.h>
#include <standin/joystick_control.hpp>

#include <linux/joystick.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
// Windows answers for sixteen identifiers.
constexpr UINT slotCount = 16;
// A host axis reads -32767 to 32767; winmm reports 0 to 65534, so the centre
// of the range is an exact position.
constexpr UINT hostAxisMaximum = 65534;

const wchar_t* const settingsPath = L"System\\CurrentControlSet\\Control\\MediaResources\\Joystick";
const wchar_t* const oemPath =
    L"System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM";

// One open /dev/input/jsN and the state its events have built up.
struct HostDevice
{
    int descriptor = -1;
    standin::FakeJoystick view; // capabilities and position in winmm's terms
    // Host axis number -> winmm axis (0 to 5), 6 and 7 for the hat, -1 unused.
    int axisTarget[ABS_CNT] = {};
    int hatX = 0;
    int hatY = 0;
};

struct Slot
{
    std::optional<standin::FakeJoystick> fake;
    bool fakeConnected = false;
    HostDevice host;
    std::uint64_t positionQueries = 0;
    std::uint64_t capabilityQueries = 0;
};

std::mutex joystickMutex;
Slot slots[slotCount];
bool hostEnabled = true;
std::string hostDeviceDirectory = "/dev/input";
std::string hostClassDirectory = "/sys/class/input";

std::wstring oemKeyName(WORD manufacturer, WORD product)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"VID_%04X&PID_%04X", manufacturer, product);
    return text;
}

// The keys Windows keeps for a device it has found: the current settings
// point at an OEM key, which holds the display name.
void registerDevice(unsigned index, const standin::FakeJoystick& device, const std::wstring& name)
{
    const std::wstring oemKey = oemKeyName(device.manufacturerId, device.productId);
    const std::wstring settings =
        std::wstring(settingsPath) + L"\\" + device.registryKey + L"\\CurrentJoystickSettings";
    const std::wstring valueName = L"Joystick" + std::to_wstring(index + 1) + L"OEMName";
    standin::setRegistryString(HKEY_CURRENT_USER, settings, valueName, oemKey);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        standin::setRegistryString(root, std::wstring(oemPath) + L"\\" + oemKey, L"OEMName", name);
}

unsigned readHexFile(const std::string& path)
{
    unsigned value = 0;
    if (FILE* file = std::fopen(path.c_str(), "r"))
    {
        if (std::fscanf(file, "%x", &value) != 1)
            value = 0;
        std::fclose(file);
    }
    return value;
}

// Where the kernel's axis codes go among winmm's axes.
int targetOf(unsigned absoluteCode)
{
    switch (absoluteCode)
    {
    case ABS_X:
        return 0;
    case ABS_Y:
        return 1;
    case ABS_Z:
    case ABS_THROTTLE:
        return 2;
    case ABS_RZ:
    case ABS_RUDDER:
        return 3;
    case ABS_RX:
        return 4;
    case ABS_RY:
        return 5;
    case ABS_HAT0X:
        return 6;
    case ABS_HAT0Y:
        return 7;
    default:
        return -1;
    }
}

void describeHostDevice(unsigned index, HostDevice& device)
{
    unsigned char axes = 0;
    unsigned char buttons = 0;
    char name[128] = {};
    unsigned char axisMap[ABS_CNT] = {};
    ioctl(device.descriptor, JSIOCGAXES, &axes);
    ioctl(device.descriptor, JSIOCGBUTTONS, &buttons);
    ioctl(device.descriptor, JSIOCGNAME(sizeof(name) - 1), name);
    const bool mapped = ioctl(device.descriptor, JSIOCGAXMAP, axisMap) >= 0;

    standin::FakeJoystick& view = device.view;
    view.name.clear();
    for (const char* c = name; *c != '\0'; ++c)
        view.name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    const std::string sysfs = hostClassDirectory + "/js" + std::to_string(index) + "/device/id/";
    view.manufacturerId = static_cast<WORD>(readHexFile(sysfs + "vendor"));
    view.productId = static_cast<WORD>(readHexFile(sysfs + "product"));
    view.buttonCount = buttons;
    view.capabilities = 0;
    std::fill(std::begin(view.axisMaximum), std::end(view.axisMaximum), hostAxisMaximum);
    std::fill(std::begin(view.axisPosition), std::end(view.axisPosition), hostAxisMaximum / 2);
    const UINT axisFlags[] = {0,
                              0,
                              JOYCAPS_HASZ,
                              JOYCAPS_HASR,
                              JOYCAPS_HASU,
                              JOYCAPS_HASV,
                              JOYCAPS_HASPOV | JOYCAPS_POVCTS,
                              JOYCAPS_HASPOV | JOYCAPS_POVCTS};
    for (unsigned axis = 0; axis < ABS_CNT; ++axis)
    {
        device.axisTarget[axis] = -1;
        if (axis < axes)
            device.axisTarget[axis] = targetOf(mapped ? axisMap[axis] : axis);
        if (device.axisTarget[axis] >= 0)
            view.capabilities |= axisFlags[device.axisTarget[axis]];
    }
    registerDevice(index, view, view.name);
}

// The hat's two axes as a direction in hundredths of a degree.
DWORD hatDirection(int x, int y)
{
    static const DWORD directions[3][3] = {
        {31500, 27000, 22500}, // left: up, centre, down
        {0, JOY_POVCENTERED, 18000},
        {4500, 9000, 13500},
    };
    const auto column = [](int value) { return value < 0 ? 0 : (value > 0 ? 2 : 1); };
    return directions[column(x)][column(y)];
}

void applyEvent(HostDevice& device, const js_event& event)
{
    const unsigned type = event.type & ~JS_EVENT_INIT;
    if (type == JS_EVENT_BUTTON && event.number < 32)
    {
        const DWORD bit = DWORD(1) << event.number;
        device.view.buttons =
            event.value ? (device.view.buttons | bit) : (device.view.buttons & ~bit);
    }
    else if (type == JS_EVENT_AXIS && event.number < ABS_CNT)
    {
        const int target = device.axisTarget[event.number];
        const int value = std::clamp<int>(event.value, -32767, 32767);
        if (target >= 0 && target < 6)
            device.view.axisPosition[target] = static_cast<DWORD>(value + 32767);
        else if (target == 6)
            device.hatX = value;
        else if (target == 7)
            device.hatY = value;
        device.view.pov = hatDirection(device.hatX, device.hatY);
    }
}

void closeHostDevice(HostDevice& device)
{
    if (device.descriptor >= 0)
        close(device.descriptor);
    device = HostDevice();
}

// Opens the device on first need and takes in every event waiting; a device
// that has gone away is closed.
bool pollHostDevice(unsigned index, HostDevice& device)
{
    if (device.descriptor < 0)
    {
        const std::string path = hostDeviceDirectory + "/js" + std::to_string(index);
        device.descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (device.descriptor < 0)
            return false;
        describeHostDevice(index, device);
    }
    js_event event;
    ssize_t count = 0;
    while ((count = read(device.descriptor, &event, sizeof(event))) == sizeof(event))
        applyEvent(device, event);
    if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
    {
        closeHostDevice(device);
        return false;
    }
    return true;
}

// The device answering for an identifier, or the error code Windows gives.
MMRESULT deviceFor(UINT_PTR id, const standin::FakeJoystick*& device)
{
    if (id >= slotCount)
        return JOYERR_PARMS;
    Slot& slot = slots[id];
    if (slot.fake)
    {
        device = &*slot.fake;
        return slot.fakeConnected ? JOYERR_NOERROR : JOYERR_UNPLUGGED;
    }
    if (hostEnabled && pollHostDevice(static_cast<unsigned>(id), slot.host))
    {
        device = &slot.host.view;
        return JOYERR_NOERROR;
    }
    return JOYERR_PARMS;
}

void copyText(WCHAR* target, std::size_t capacity, const std::wstring& text)
{
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), target);
    target[length] = 0;
}

void fillCapabilities(const standin::FakeJoystick& device, JOYCAPSW& caps)
{
    caps = JOYCAPSW();
    caps.wMid = device.manufacturerId;
    caps.wPid = device.productId;
    copyText(caps.szPname, MAXPNAMELEN, device.name);
    copyText(caps.szRegKey, MAXPNAMELEN, device.registryKey);
    UINT* const ranges[6][2] = {{&caps.wXmin, &caps.wXmax}, {&caps.wYmin, &caps.wYmax},
                                {&caps.wZmin, &caps.wZmax}, {&caps.wRmin, &caps.wRmax},
                                {&caps.wUmin, &caps.wUmax}, {&caps.wVmin, &caps.wVmax}};
    for (unsigned axis = 0; axis < 6; ++axis)
    {
        *ranges[axis][0] = device.axisMinimum[axis];
        *ranges[axis][1] = device.axisMaximum[axis];
    }
    caps.wNumButtons = device.buttonCount;
    caps.wMaxButtons = 32;
    caps.wPeriodMin = 10;
    caps.wPeriodMax = 1000;
    caps.wCaps = device.capabilities;
    caps.wMaxAxes = 6;
    caps.wNumAxes = 2;
    for (UINT flag : {JOYCAPS_HASZ, JOYCAPS_HASR, JOYCAPS_HASU, JOYCAPS_HASV})
        caps.wNumAxes += (device.capabilities & flag) ? 1 : 0;
}

// Only what dwFlags asks for is written.
void fillPosition(const standin::FakeJoystick& device, JOYINFOEX& info)
{
    DWORD* const positions[6] = {&info.dwXpos, &info.dwYpos, &info.dwZpos,
                                 &info.dwRpos, &info.dwUpos, &info.dwVpos};
    for (unsigned axis = 0; axis < 6; ++axis)
        if (info.dwFlags & (JOY_RETURNX << axis))
            *positions[axis] = device.axisPosition[axis];
    if (info.dwFlags & JOY_RETURNBUTTONS)
    {
        info.dwButtons = device.buttons;
        info.dwButtonNumber = 0;
        for (DWORD bits = device.buttons; bits != 0; bits &= bits - 1)
            ++info.dwButtonNumber;
    }
    if (info.dwFlags & (JOY_RETURNPOV | JOY_RETURNPOVCTS))
    {
        info.dwPOV = (device.capabilities & JOYCAPS_HASPOV) ? device.pov : JOY_POVCENTERED;
        // Without JOY_RETURNPOVCTS the hat is given in discrete units: the
        // nearest of the four directions.
        if (!(info.dwFlags & JOY_RETURNPOVCTS) && info.dwPOV != JOY_POVCENTERED)
            info.dwPOV = (info.dwPOV + 4500) / 9000 % 4 * 9000;
    }
}

Slot* fakeSlot(unsigned index)
{
    if (index >= slotCount || !slots[index].fake)
        return nullptr;
    return &slots[index];
}
} // namespace

KX_EXTERN_C UINT WINAPI joyGetNumDevs(void)
{
    return slotCount;
}

KX_EXTERN_C MMRESULT WINAPI joyGetPosEx(UINT joystickId, LPJOYINFOEX info)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    if (joystickId < slotCount)
        ++slots[joystickId].positionQueries;
    if (info == nullptr)
        return MMSYSERR_INVALPARAM;
    if (info->dwSize != sizeof(JOYINFOEX))
        return JOYERR_PARMS;
    const standin::FakeJoystick* device = nullptr;
    const MMRESULT result = deviceFor(joystickId, device);
    if (result == JOYERR_NOERROR)
        fillPosition(*device, *info);
    return result;
}

KX_EXTERN_C MMRESULT WINAPI joyGetDevCapsW(UINT_PTR joystickId, LPJOYCAPSW caps, UINT size)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    if (joystickId < slotCount)
        ++slots[joystickId].capabilityQueries;
    if (caps == nullptr)
        return MMSYSERR_INVALPARAM;
    if (size != sizeof(JOYCAPSW))
        return JOYERR_PARMS;
    const standin::FakeJoystick* device = nullptr;
    MMRESULT result = deviceFor(joystickId, device);
    if (result == JOYERR_NOERROR && !device->capabilitiesReadable)
        result = JOYERR_NOCANDO;
    if (result == JOYERR_NOERROR)
        fillCapabilities(*device, *caps);
    return result;
}

namespace standin
{
void connectFakeJoystick(unsigned index, const FakeJoystick& joystick)
{
    if (index >= slotCount)
        return;
    {
        std::lock_guard<std::mutex> guard(joystickMutex);
        slots[index].fake = joystick;
        slots[index].fakeConnected = true;
    }
    registerDevice(index, joystick, joystick.name);
}

void disconnectFakeJoystick(unsigned index)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    if (Slot* slot = fakeSlot(index))
        slot->fakeConnected = false;
}

void removeFakeJoysticks()
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    for (Slot& slot : slots)
    {
        slot.fake.reset();
        slot.fakeConnected = false;
    }
}

void setFakeJoystickAxis(unsigned index, unsigned axis, DWORD position)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    if (Slot* slot = fakeSlot(index); slot && axis < fakeJoystickAxisCount)
        slot->fake->axisPosition[axis] = position;
}

void setFakeJoystickButtons(unsigned index, DWORD buttons)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    if (Slot* slot = fakeSlot(index))
        slot->fake->buttons = buttons;
}

void setFakeJoystickPov(unsigned index, DWORD pov)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    if (Slot* slot = fakeSlot(index))
        slot->fake->pov = pov;
}

void useHostJoysticks(bool enabled)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    hostEnabled = enabled;
    if (!enabled)
        for (Slot& slot : slots)
            closeHostDevice(slot.host);
}

void setHostJoystickDirectories(const std::string& devices, const std::string& classes)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    for (Slot& slot : slots)
        closeHostDevice(slot.host);
    hostDeviceDirectory = devices;
    hostClassDirectory = classes;
}

std::uint64_t joystickPositionQueries(unsigned index)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    return index < slotCount ? slots[index].positionQueries : 0;
}

std::uint64_t joystickCapabilityQueries(unsigned index)
{
    std::lock_guard<std::mutex> guard(joystickMutex);
    return index < slotCount ? slots[index].capabilityQueries : 0;
}
} // namespace standin

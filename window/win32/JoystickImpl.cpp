#include "JoystickImpl.hpp"

#include <kelmo/system/Clock.hpp>
#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>

#include <algorithm>
#include <cmath>

namespace kx::priv
{
namespace
{
// When each identifier was last asked whether a device answers, and the
// answer: asking about a missing device can take long, so the answer is kept
// for a while.
struct ConnectionCacheEntry
{
    bool connected = false;
    Clock timer;
};
ConnectionCacheEntry connectionCache[Joystick::Count];
// Windows may be made on several threads, and each asks the cache.
Mutex& connectionCacheMutex()
{
    static Mutex mutex;
    return mutex;
}
constexpr Time connectionRefreshDelay = Time::fromMilliseconds(500);

constexpr float pi = 3.141592654f;
// Wide characters in the buffer that registry values are read into.
constexpr std::size_t nameCapacity = 256;

const wchar_t* const settingsPath = L"System\\CurrentControlSet\\Control\\MediaResources\\Joystick";
const wchar_t* const oemPath =
    L"System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM";

bool deviceAnswers(unsigned index)
{
    JOYINFOEX info = {};
    info.dwSize = sizeof(JOYINFOEX);
    info.dwFlags = 0;
    return joyGetPosEx(index, &info) == JOYERR_NOERROR;
}

// Maps a position to -100 .. 100 around the middle of its range. A range of
// zero width has no position to speak of and reads 0.
float axisPosition(DWORD position, UINT minimum, UINT maximum)
{
    const std::uint32_t sum = minimum + maximum;
    const std::uint32_t range = maximum - minimum;
    if (range == 0)
        return 0.f;
    return (static_cast<float>(position) - static_cast<float>(sum) * 0.5f) * 200.f /
           static_cast<float>(range);
}

// Wide text up to its first null, but never past `capacity` characters: a
// registry value need not be stored with its terminating null.
std::wstring boundedText(const WCHAR* text, std::size_t capacity)
{
    std::size_t length = 0;
    while (length < capacity && text[length] != 0)
        ++length;
    return std::wstring(text, length);
}

void reportRegistryFailure(const char* problem, unsigned index, LSTATUS code)
{
    err() << problem << index << ": " << JoystickImpl::getErrorString(static_cast<DWORD>(code))
          << std::endl;
}

// Reads a value into `buffer`, closes the key and gives the characters the
// returned byte count covers.
LSTATUS readValueAndClose(HKEY key, const wchar_t* name, WCHAR (&buffer)[nameCapacity],
                          std::size_t& characters)
{
    DWORD size = sizeof(buffer);
    const LSTATUS result =
        RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    characters = std::min<std::size_t>(size / sizeof(WCHAR), nameCapacity);
    return result;
}
} // namespace

void JoystickImpl::initialize()
{
    Lock lock(connectionCacheMutex());
    for (unsigned i = 0; i < Joystick::Count; ++i)
    {
        connectionCache[i].connected = deviceAnswers(i);
        connectionCache[i].timer.restart();
    }
}

bool JoystickImpl::isConnected(unsigned index)
{
    if (index >= Joystick::Count)
        return false;
    Lock lock(connectionCacheMutex());
    ConnectionCacheEntry& entry = connectionCache[index];
    if (entry.timer.elapsed() > connectionRefreshDelay)
    {
        entry.timer.restart();
        entry.connected = deviceAnswers(index);
    }
    return entry.connected;
}

bool JoystickImpl::open(unsigned joystickIndex)
{
    index = joystickIndex;
    if (joyGetDevCapsW(index, &caps, sizeof(JOYCAPSW)) != JOYERR_NOERROR)
        return false;
    identification.name = getDeviceName(index, caps);
    identification.productId = caps.wPid;
    identification.vendorId = caps.wMid;
    return true;
}

void JoystickImpl::close() {}

JoystickCaps JoystickImpl::getCapabilities() const
{
    JoystickCaps capabilities;
    capabilities.buttonCount = std::min<std::uint32_t>(caps.wNumButtons, Joystick::ButtonCount);
    capabilities.axes[axisIndex(JoystickAxis::X)] = true;
    capabilities.axes[axisIndex(JoystickAxis::Y)] = true;
    capabilities.axes[axisIndex(JoystickAxis::Z)] = (caps.wCaps & JOYCAPS_HASZ) != 0;
    capabilities.axes[axisIndex(JoystickAxis::R)] = (caps.wCaps & JOYCAPS_HASR) != 0;
    capabilities.axes[axisIndex(JoystickAxis::U)] = (caps.wCaps & JOYCAPS_HASU) != 0;
    capabilities.axes[axisIndex(JoystickAxis::V)] = (caps.wCaps & JOYCAPS_HASV) != 0;
    capabilities.axes[axisIndex(JoystickAxis::PovX)] = (caps.wCaps & JOYCAPS_HASPOV) != 0;
    capabilities.axes[axisIndex(JoystickAxis::PovY)] = (caps.wCaps & JOYCAPS_HASPOV) != 0;
    return capabilities;
}

JoystickIdentification JoystickImpl::getIdentification() const
{
    return identification;
}

JoystickState JoystickImpl::update()
{
    JoystickState state;
    JOYINFOEX position = {};
    position.dwSize = sizeof(JOYINFOEX);
    position.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNR | JOY_RETURNU |
                       JOY_RETURNV | JOY_RETURNBUTTONS;
    position.dwFlags |= (caps.wCaps & JOYCAPS_POVCTS) ? JOY_RETURNPOVCTS : JOY_RETURNPOV;
    if (joyGetPosEx(index, &position) != JOYERR_NOERROR)
        return state;
    state.connected = true;

    float* const axes = state.axes;
    axes[axisIndex(JoystickAxis::X)] = axisPosition(position.dwXpos, caps.wXmin, caps.wXmax);
    axes[axisIndex(JoystickAxis::Y)] = axisPosition(position.dwYpos, caps.wYmin, caps.wYmax);
    axes[axisIndex(JoystickAxis::Z)] = axisPosition(position.dwZpos, caps.wZmin, caps.wZmax);
    axes[axisIndex(JoystickAxis::R)] = axisPosition(position.dwRpos, caps.wRmin, caps.wRmax);
    axes[axisIndex(JoystickAxis::U)] = axisPosition(position.dwUpos, caps.wUmin, caps.wUmax);
    axes[axisIndex(JoystickAxis::V)] = axisPosition(position.dwVpos, caps.wVmin, caps.wVmax);

    // The hat's direction is in hundredths of a degree clockwise from forward.
    if (position.dwPOV != JOY_POVCENTERED)
    {
        const float angle = static_cast<float>(position.dwPOV) / 18000.f * pi;
        axes[axisIndex(JoystickAxis::PovX)] = std::sin(angle) * 100.f;
        axes[axisIndex(JoystickAxis::PovY)] = std::cos(angle) * 100.f;
    }

    for (unsigned i = 0; i < Joystick::ButtonCount; ++i)
        state.buttons[i] = (position.dwButtons & (DWORD(1) << i)) != 0;
    return state;
}

// The current settings of the device's driver name an OEM key, which holds the
// display name. Both are looked for under the user's settings first.
String JoystickImpl::getDeviceName(unsigned index, const JOYCAPSW& caps)
{
    const String unknown("Unknown Joystick");
    std::wstring path = std::wstring(settingsPath) + L"\\" +
                        boundedText(caps.szRegKey, MAXPNAMELEN) + L"\\CurrentJoystickSettings";
    HKEY root = HKEY_CURRENT_USER;
    HKEY key = nullptr;
    LSTATUS result = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS)
    {
        root = HKEY_LOCAL_MACHINE;
        result = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key);
    }
    if (result != ERROR_SUCCESS)
    {
        reportRegistryFailure("Unable to open registry for joystick at index ", index, result);
        return unknown;
    }

    WCHAR buffer[nameCapacity];
    std::size_t characters = 0;
    const std::wstring valueName = L"Joystick" + std::to_wstring(index + 1) + L"OEMName";
    result = readValueAndClose(key, valueName.c_str(), buffer, characters);
    if (result != ERROR_SUCCESS)
    {
        reportRegistryFailure("Unable to query registry key for joystick at index ", index, result);
        return unknown;
    }

    path = std::wstring(oemPath) + L"\\" + boundedText(buffer, characters);
    result = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS)
    {
        reportRegistryFailure("Unable to open registry key for joystick at index ", index, result);
        return unknown;
    }

    result = readValueAndClose(key, L"OEMName", buffer, characters);
    if (result != ERROR_SUCCESS)
    {
        reportRegistryFailure("Unable to query name for joystick at index ", index, result);
        return unknown;
    }
    // A name that fills the buffer is cut to leave room for the terminator.
    return String(boundedText(buffer, std::min(characters, nameCapacity - 1)));
}

std::string JoystickImpl::getErrorString(DWORD code)
{
    LPWSTR text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return "Unknown error.";
    const String message(text);
    LocalFree(text);
    return message.toNarrow();
}

} // namespace kx::priv

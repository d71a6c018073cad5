// Joysticks with no device attached, and the error texts, as the system gives
// them. Runs over the stand-in and under Wine alike.
#include "ErrCapture.hpp"

#include <JoystickManager.hpp>
#include <win32/JoystickImpl.hpp>

#include <kelmo/system/String.hpp>
#include <kelmo/window/Joystick.hpp>

#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

using kx::priv::Joystick;
using kx::priv::JoystickImpl;
using kx::priv::JoystickManager;
using testsupport::ErrCapture;

namespace
{
// The system's text for a code as the library asks for it: line breaks
// become spaces.
std::string systemText(DWORD code)
{
    wchar_t buffer[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                        nullptr, code, 0, buffer, 512, nullptr);
    return kx::String(std::wstring(buffer, length)).toNarrow();
}
} // namespace

TEST(NoJoystick, EveryEntryIsDisconnectedAndUnnamedWithNothingWritten)
{
    ErrCapture errors;
    JoystickManager& manager = JoystickManager::getInstance();
    manager.update();
    for (unsigned i = 0; i < Joystick::Count; ++i)
    {
        SCOPED_TRACE(i);
        const kx::priv::JoystickState& state = manager.getState(i);
        EXPECT_FALSE(state.connected);
        for (float axis : state.axes)
            EXPECT_EQ(axis, 0.f);
        for (bool button : state.buttons)
            EXPECT_FALSE(button);
        EXPECT_EQ(manager.getIdentification(i).name, kx::String("No Joystick"));
        EXPECT_EQ(manager.getCapabilities(i).buttonCount, 0u);
    }
    EXPECT_EQ(errors.text(), "");
}

TEST(NoJoystick, ThePublicInterfaceReadsNothingEverywhere)
{
    ErrCapture errors;
    kx::Joystick::update();
    for (unsigned i = 0; i < kx::Joystick::Count; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(kx::Joystick::isConnected(i));
        EXPECT_EQ(kx::Joystick::getButtonCount(i), 0u);
        EXPECT_FALSE(kx::Joystick::hasAxis(i, kx::Joystick::Axis::X));
        EXPECT_FALSE(kx::Joystick::isButtonPressed(i, 0));
        EXPECT_EQ(kx::Joystick::getAxisPosition(i, kx::Joystick::Axis::PovY), 0.f);
        const kx::Joystick::Identification identification = kx::Joystick::getIdentification(i);
        EXPECT_EQ(identification.name, kx::String("No Joystick"));
        EXPECT_EQ(identification.vendorId, 0u);
        EXPECT_EQ(identification.productId, 0u);
    }
    EXPECT_EQ(errors.text(), "");
}

TEST(NoJoystick, AnIndexPastTheLastReadsDisconnected)
{
    JoystickManager& manager = JoystickManager::getInstance();
    EXPECT_FALSE(manager.getState(Joystick::Count).connected);
    EXPECT_FALSE(manager.getState(1000).connected);
    EXPECT_EQ(manager.getIdentification(Joystick::Count).name, kx::String("No Joystick"));
}

TEST(NoJoystick, TheDeviceIsNeitherConnectedNorOpened)
{
    EXPECT_FALSE(JoystickImpl::isConnected(0));
    EXPECT_FALSE(JoystickImpl::isConnected(Joystick::Count));
    JoystickImpl joystick;
    EXPECT_FALSE(joystick.open(0));
    EXPECT_EQ(joystick.getIdentification().name, kx::String("No Joystick"));
    EXPECT_FALSE(joystick.update().connected);
}

TEST(WinmmJoystick, RefusesMissingDevicesAndBadArguments)
{
    JOYINFOEX info = {};
    info.dwSize = sizeof(info);
    JOYCAPSW caps = {};
    EXPECT_EQ(joyGetPosEx(0, &info), static_cast<MMRESULT>(JOYERR_PARMS));
    EXPECT_EQ(joyGetPosEx(16, &info), static_cast<MMRESULT>(JOYERR_PARMS));
    EXPECT_EQ(joyGetDevCapsW(7, &caps, sizeof(caps)), static_cast<MMRESULT>(JOYERR_PARMS));
    EXPECT_EQ(joyGetPosEx(0, nullptr), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    EXPECT_EQ(joyGetDevCapsW(0, nullptr, sizeof(caps)), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    info.dwSize = 10;
    EXPECT_EQ(joyGetPosEx(0, &info), static_cast<MMRESULT>(JOYERR_PARMS));
    EXPECT_EQ(joyGetNumDevs(), 16u);
}

TEST(JoystickErrorString, IsTheSystemTextOnOneLineOrUnknownError)
{
    EXPECT_EQ(JoystickImpl::getErrorString(ERROR_FILE_NOT_FOUND), systemText(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(JoystickImpl::getErrorString(ERROR_FILE_NOT_FOUND).find('\n'), std::string::npos);
    EXPECT_FALSE(JoystickImpl::getErrorString(ERROR_MORE_DATA).empty());
    EXPECT_EQ(JoystickImpl::getErrorString(0x2095), "Unknown error.");
}

TEST(JoystickName, IsUnknownWithOneLineWhenNeitherRootHasTheSettingsKey)
{
    ErrCapture errors;
    JOYCAPSW caps = {};
    const wchar_t driver[] = L"KelmoNoSuchJoystickDriver";
    std::copy(std::begin(driver), std::end(driver), caps.szRegKey);
    EXPECT_EQ(JoystickImpl::getDeviceName(3, caps), kx::String("Unknown Joystick"));
    EXPECT_EQ(errors.text(), "Unable to open registry for joystick at index 3: " +
                                 systemText(ERROR_FILE_NOT_FOUND) + "\n");
}

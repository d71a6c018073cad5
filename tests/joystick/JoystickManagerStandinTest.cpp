// The joystick manager and device reading over fake devices.
#include "FakeJoysticks.hpp"

#include <cmath>

using kx::priv::axisIndex;
using kx::priv::Joystick;
using kx::priv::JoystickAxis;
using kx::priv::JoystickImpl;

namespace
{
standin::FakeJoystick withRange(unsigned axis, UINT minimum, UINT maximum, DWORD position)
{
    standin::FakeJoystick device;
    device.capabilities = JOYCAPS_HASZ | JOYCAPS_HASR | JOYCAPS_HASU | JOYCAPS_HASV;
    device.axisMinimum[axis] = minimum;
    device.axisMaximum[axis] = maximum;
    device.axisPosition[axis] = position;
    return device;
}
} // namespace

TEST_F(FakeJoysticks, NoDeviceLeavesEveryEntryDisconnectedWithNothingWritten)
{
    standin::advanceCounter(501 * millisecond);
    manager().update();
    for (unsigned i = 0; i < Joystick::Count; ++i)
    {
        EXPECT_FALSE(manager().getState(i).connected) << i;
        EXPECT_EQ(manager().getIdentification(i).name, kx::String("No Joystick")) << i;
    }
    EXPECT_EQ(errorText(), "");
}

TEST_F(FakeJoysticks, AConnectedDeviceIsOpenedWithItsNameIdentifiersAndState)
{
    standin::FakeJoystick device;
    device.name = L"Pad";
    device.manufacturerId = 0x1234;
    device.productId = 0xABCD;
    device.buttons = 0x5;
    plugIn(0, device);
    const kx::priv::JoystickState& state = manager().getState(0);
    ASSERT_TRUE(state.connected);
    EXPECT_TRUE(state.buttons[0]);
    EXPECT_FALSE(state.buttons[1]);
    EXPECT_TRUE(state.buttons[2]);
    EXPECT_EQ(manager().getIdentification(0).name, kx::String("Pad"));
    EXPECT_EQ(manager().getIdentification(0).vendorId, 0x1234u);
    EXPECT_EQ(manager().getIdentification(0).productId, 0xABCDu);
    EXPECT_FALSE(manager().getState(1).connected);
    EXPECT_EQ(errorText(), "");
}

TEST_F(FakeJoysticks, FortyButtonsAreCappedAtThirtyTwo)
{
    standin::FakeJoystick device;
    device.buttonCount = 40;
    device.buttons = 0x80000001u;
    plugIn(2, device);
    EXPECT_EQ(manager().getCapabilities(2).buttonCount, 32u);
    const kx::priv::JoystickState& state = manager().getState(2);
    for (unsigned i = 0; i < Joystick::ButtonCount; ++i)
        EXPECT_EQ(state.buttons[i], i == 0 || i == 31) << i;
}

TEST_F(FakeJoysticks, CapabilitiesNameTheAxesTheDeviceHas)
{
    struct Case
    {
        UINT caps;
        bool z, r, u, v, pov;
    };
    const Case cases[] = {
        {0, false, false, false, false, false},
        {JOYCAPS_HASZ | JOYCAPS_HASV, true, false, false, true, false},
        {JOYCAPS_HASR | JOYCAPS_HASU | JOYCAPS_HASPOV | JOYCAPS_POV4DIR, false, true, true, false,
         true},
    };
    for (const Case& c : cases)
    {
        standin::FakeJoystick device;
        device.capabilities = c.caps;
        standin::connectFakeJoystick(1, device);
        JoystickImpl joystick;
        ASSERT_TRUE(joystick.open(1));
        const kx::priv::JoystickCaps caps = joystick.getCapabilities();
        SCOPED_TRACE(c.caps);
        EXPECT_TRUE(caps.axes[axisIndex(JoystickAxis::X)]);
        EXPECT_TRUE(caps.axes[axisIndex(JoystickAxis::Y)]);
        EXPECT_EQ(caps.axes[axisIndex(JoystickAxis::Z)], c.z);
        EXPECT_EQ(caps.axes[axisIndex(JoystickAxis::R)], c.r);
        EXPECT_EQ(caps.axes[axisIndex(JoystickAxis::U)], c.u);
        EXPECT_EQ(caps.axes[axisIndex(JoystickAxis::V)], c.v);
        EXPECT_EQ(caps.axes[axisIndex(JoystickAxis::PovX)], c.pov);
        EXPECT_EQ(caps.axes[axisIndex(JoystickAxis::PovY)], c.pov);
    }
}

TEST_F(FakeJoysticks, AxesMapTheirRangeToMinusAndPlusHundred)
{
    struct Case
    {
        UINT minimum, maximum;
        DWORD position;
        float expected;
    };
    const Case cases[] = {
        {0, 65534, 32767, 0.f},   {0, 65534, 0, -100.f},  {0, 65534, 65534, 100.f},
        {100, 300, 200, 0.f},     {100, 300, 150, -50.f}, {100, 300, 300, 100.f},
        {0, 65535, 65535, 100.f}, {7, 7, 7, 0.f}, // a range of zero width reads 0
    };
    for (unsigned axis = 0; axis < standin::fakeJoystickAxisCount; ++axis)
        for (const Case& c : cases)
        {
            standin::connectFakeJoystick(0, withRange(axis, c.minimum, c.maximum, c.position));
            JoystickImpl joystick;
            ASSERT_TRUE(joystick.open(0));
            const kx::priv::JoystickState state = joystick.update();
            ASSERT_TRUE(state.connected);
            EXPECT_FLOAT_EQ(state.axes[axis], c.expected)
                << "axis " << axis << " range " << c.minimum << ".." << c.maximum << " at "
                << c.position;
            // The other axes rest at 32767 of 0..65535, just below the middle.
            EXPECT_NEAR(state.axes[(axis + 1) % 6], 0.f, 0.01f);
        }
}

TEST_F(FakeJoysticks, TheHatIsTwoAxesThatReadZeroWhenCentred)
{
    struct Case
    {
        DWORD pov;
        float x, y;
    };
    const Case cases[] = {
        {JOY_POVCENTERED, 0.f, 0.f},    {JOY_POVFORWARD, 0.f, 100.f}, {JOY_POVRIGHT, 100.f, 0.f},
        {JOY_POVBACKWARD, 0.f, -100.f}, {JOY_POVLEFT, -100.f, 0.f},   {4500, 70.7107f, 70.7107f},
        {3000, 50.f, 86.6025f}, // a continuous hat is read in continuous units
    };
    standin::FakeJoystick device;
    device.capabilities = JOYCAPS_HASPOV | JOYCAPS_POVCTS;
    plugIn(3, device);
    for (const Case& c : cases)
    {
        standin::setFakeJoystickPov(3, c.pov);
        manager().update();
        const kx::priv::JoystickState& state = manager().getState(3);
        EXPECT_NEAR(state.axes[axisIndex(JoystickAxis::PovX)], c.x, 0.001f) << c.pov;
        EXPECT_NEAR(state.axes[axisIndex(JoystickAxis::PovY)], c.y, 0.001f) << c.pov;
    }
    const kx::priv::JoystickState& centred = manager().getState(3);
    standin::setFakeJoystickPov(3, JOY_POVCENTERED);
    manager().update();
    EXPECT_EQ(centred.axes[axisIndex(JoystickAxis::PovX)], 0.f);
    EXPECT_EQ(centred.axes[axisIndex(JoystickAxis::PovY)], 0.f);
}

TEST_F(FakeJoysticks, WithoutAHatThePovAxesAreAbsentAndRead0)
{
    standin::FakeJoystick device;
    device.capabilities = JOYCAPS_HASZ;
    device.pov = JOY_POVRIGHT; // ignored: the device has no hat
    plugIn(4, device);
    EXPECT_FALSE(manager().getCapabilities(4).axes[axisIndex(JoystickAxis::PovX)]);
    EXPECT_FALSE(manager().getCapabilities(4).axes[axisIndex(JoystickAxis::PovY)]);
    EXPECT_EQ(manager().getState(4).axes[axisIndex(JoystickAxis::PovX)], 0.f);
    EXPECT_EQ(manager().getState(4).axes[axisIndex(JoystickAxis::PovY)], 0.f);
}

TEST_F(FakeJoysticks, ADeviceConnectedWithinHalfASecondOfTheLastCheckWaitsForALaterUpdate)
{
    standin::connectFakeJoystick(5);
    const std::uint64_t queries = standin::joystickPositionQueries(5);
    standin::advanceCounter(500 * millisecond); // not more than the delay yet
    manager().update();
    manager().update();
    EXPECT_FALSE(manager().getState(5).connected);
    EXPECT_EQ(standin::joystickPositionQueries(5), queries); // the cache answered

    standin::advanceCounter(1 * microsecond);
    manager().update();
    EXPECT_TRUE(manager().getState(5).connected);
}

TEST_F(FakeJoysticks, ADisconnectedIndexIsAskedAtMostOncePerHalfSecond)
{
    const std::uint64_t queries = standin::joystickPositionQueries(6);
    for (int step = 0; step < 30; ++step)
    {
        standin::advanceCounter(100 * millisecond);
        manager().update();
    }
    // 3 seconds in steps of 100 ms: asked at 600, 1200, ..., 3000 ms.
    EXPECT_EQ(standin::joystickPositionQueries(6) - queries, 5u);
}

TEST_F(FakeJoysticks, AConnectedDeviceIsPolledAtEveryUpdateAndResetWhenItGoesAway)
{
    standin::FakeJoystick device;
    device.name = L"Wheel";
    device.buttons = 1;
    plugIn(7, device);
    ASSERT_TRUE(manager().getState(7).connected);

    const std::uint64_t queries = standin::joystickPositionQueries(7);
    standin::setFakeJoystickButtons(7, 2);
    manager().update();
    EXPECT_EQ(standin::joystickPositionQueries(7), queries + 1);
    EXPECT_FALSE(manager().getState(7).buttons[0]);
    EXPECT_TRUE(manager().getState(7).buttons[1]);

    standin::disconnectFakeJoystick(7);
    manager().update();
    const kx::priv::JoystickState& state = manager().getState(7);
    EXPECT_FALSE(state.connected);
    EXPECT_FALSE(state.buttons[1]);
    EXPECT_EQ(manager().getIdentification(7).name, kx::String("No Joystick"));
    EXPECT_EQ(manager().getIdentification(7).vendorId, 0u);
    EXPECT_EQ(manager().getCapabilities(7).buttonCount, 0u);
}

TEST_F(FakeJoysticks, ADeviceWhoseCapabilitiesCannotBeReadIsTriedAgainLater)
{
    standin::FakeJoystick device;
    device.capabilitiesReadable = false;
    plugIn(1, device);
    EXPECT_FALSE(manager().getState(1).connected);

    device.capabilitiesReadable = true;
    standin::connectFakeJoystick(1, device);
    manager().update(); // the cache still says connected
    EXPECT_TRUE(manager().getState(1).connected);
}

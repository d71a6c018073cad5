// The public joystick interface over fake devices: what a program reads after
// Joystick::update, and the answers for numbers out of range.
#include "FakeJoysticks.hpp"

#include <kelmo/window/Joystick.hpp>

using Axis = kx::Joystick::Axis;

namespace
{

class PublicJoystick : public FakeJoysticks
{
protected:
    void plugInPublic(unsigned index, const standin::FakeJoystick& device)
    {
        standin::connectFakeJoystick(index, device);
        standin::advanceCounter(501 * millisecond);
        kx::Joystick::update();
    }
};

TEST_F(PublicJoystick, ReadsTheDeviceAfterAnUpdate)
{
    standin::FakeJoystick device;
    device.buttonCount = 40;
    device.capabilities = JOYCAPS_HASZ | JOYCAPS_HASPOV | JOYCAPS_POVCTS;
    device.axisPosition[0] = 0;     // X at its minimum
    device.axisPosition[1] = 65535; // Y at its maximum
    device.buttons = (1u << 0) | (1u << 31);
    device.pov = 9000; // a quarter turn to the right
    plugInPublic(2, device);

    EXPECT_TRUE(kx::Joystick::isConnected(2));
    EXPECT_FALSE(kx::Joystick::isConnected(1));
    EXPECT_EQ(kx::Joystick::getButtonCount(2), 32u);

    struct AxisCase
    {
        Axis axis;
        bool present;
    };
    const AxisCase axes[] = {{Axis::X, true},    {Axis::Y, true},   {Axis::Z, true},
                             {Axis::R, false},   {Axis::U, false},  {Axis::V, false},
                             {Axis::PovX, true}, {Axis::PovY, true}};
    for (const AxisCase& entry : axes)
        EXPECT_EQ(kx::Joystick::hasAxis(2, entry.axis), entry.present)
            << "axis " << static_cast<unsigned>(entry.axis);

    EXPECT_FLOAT_EQ(kx::Joystick::getAxisPosition(2, Axis::X), -100.f);
    EXPECT_FLOAT_EQ(kx::Joystick::getAxisPosition(2, Axis::Y), 100.f);
    EXPECT_NEAR(kx::Joystick::getAxisPosition(2, Axis::PovX), 100.f, 0.01f);
    EXPECT_NEAR(kx::Joystick::getAxisPosition(2, Axis::PovY), 0.f, 0.01f);

    EXPECT_TRUE(kx::Joystick::isButtonPressed(2, 0));
    EXPECT_FALSE(kx::Joystick::isButtonPressed(2, 1));
    EXPECT_TRUE(kx::Joystick::isButtonPressed(2, 31));

    const kx::Joystick::Identification identification = kx::Joystick::getIdentification(2);
    EXPECT_EQ(identification.name.toNarrow(), "Fake Joystick");
    EXPECT_EQ(identification.vendorId, 0x045Eu);
    EXPECT_EQ(identification.productId, 0x028Eu);

    // The state is that of the last update.
    standin::setFakeJoystickButtons(2, 0);
    EXPECT_TRUE(kx::Joystick::isButtonPressed(2, 0));
    kx::Joystick::update();
    EXPECT_FALSE(kx::Joystick::isButtonPressed(2, 0));
}

TEST_F(PublicJoystick, AnUnpluggedDeviceReadsAsNoJoystick)
{
    plugInPublic(0, standin::FakeJoystick());
    ASSERT_TRUE(kx::Joystick::isConnected(0));
    standin::disconnectFakeJoystick(0);
    kx::Joystick::update();

    EXPECT_FALSE(kx::Joystick::isConnected(0));
    EXPECT_EQ(kx::Joystick::getButtonCount(0), 0u);
    EXPECT_FALSE(kx::Joystick::hasAxis(0, Axis::X));
    EXPECT_EQ(kx::Joystick::getIdentification(0).name.toNarrow(), "No Joystick");
    EXPECT_EQ(kx::Joystick::getIdentification(0).vendorId, 0u);
}

TEST_F(PublicJoystick, NumbersOutOfRangeReadAsNothing)
{
    standin::FakeJoystick device;
    device.buttons = 0xFFFFFFFFu;
    plugInPublic(7, device);
    ASSERT_TRUE(kx::Joystick::isConnected(7));

    EXPECT_FALSE(kx::Joystick::isConnected(kx::Joystick::Count));
    EXPECT_EQ(kx::Joystick::getButtonCount(kx::Joystick::Count), 0u);
    EXPECT_FALSE(kx::Joystick::isButtonPressed(7, kx::Joystick::ButtonCount));
    EXPECT_FALSE(kx::Joystick::hasAxis(7, static_cast<Axis>(kx::Joystick::AxisCount)));
    EXPECT_EQ(kx::Joystick::getAxisPosition(7, static_cast<Axis>(kx::Joystick::AxisCount)), 0.f);
    EXPECT_EQ(kx::Joystick::getIdentification(kx::Joystick::Count).name.toNarrow(), "No Joystick");
    EXPECT_EQ(errorText(), "");
}

} // namespace

// A joystick attached before the program starts is known at once: the
// connection check runs when the joystick layer is set up, not only after the
// check's delay. Its own process, so that nothing set the layer up before.
#include <kelmo/window/Joystick.hpp>

#include <standin/joystick_control.hpp>
#include <standin/kernel_control.hpp>

#include <gtest/gtest.h>

TEST(JoystickStartup, AJoystickAttachedBeforeIsConnectedAtOnce)
{
    standin::useHostJoysticks(false);
    standin::connectFakeJoystick(3);
    // The counter stands still: no delay can have passed.
    standin::useVirtualCounter(true);
    kx::Joystick::update();
    EXPECT_TRUE(kx::Joystick::isConnected(3));
    EXPECT_FALSE(kx::Joystick::isConnected(2));
    standin::useVirtualCounter(false);
    standin::removeFakeJoysticks();
    standin::useHostJoysticks(true);
}

// What the window does to the platform that only the stand-in shows: the
// swap interval, the frame-time wait on a virtual counter, activation
// failures.
#include "RenderTestSupport.hpp"

#include <kelmo/window/Window.hpp>

#include <standin/gl_control.hpp>
#include <standin/kernel_control.hpp>

#include <gtest/gtest.h>

namespace
{

using rendertest::ErrCapture;
using rendertest::NativeView;

constexpr std::int64_t ticksPerMillisecond = 10000;

class VirtualTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        standin::setCounterFrequency(10000000);
        standin::useVirtualCounter(true);
        standin::setCounter(0);
    }
    void TearDown() override
    {
        standin::useVirtualCounter(false);
        standin::resetGlDriver();
    }
};

TEST(WindowStandin, CreateSwitchesVerticalSynchronisationOff)
{
    NativeView view;
    EXPECT_EQ(standin::swapInterval(view.handle()), 1);
    kx::Window window;
    window.create(view.handle());
    EXPECT_EQ(standin::swapInterval(view.handle()), 0);
}

TEST(WindowStandin, DisplayPresentsOneFrame)
{
    NativeView view;
    kx::Window window;
    window.create(view.handle());
    const std::uint64_t before = standin::presentedFrames(view.handle());
    window.display();
    EXPECT_EQ(standin::presentedFrames(view.handle()), before + 1);
}

TEST_F(VirtualTime, DisplayWithoutLimitNeverSleeps)
{
    NativeView view;
    kx::Window window;
    window.create(view.handle());
    const std::uint64_t sleeps = standin::sleepCalls();
    for (int frame = 0; frame < 3; ++frame)
        window.display();
    EXPECT_EQ(standin::sleepCalls(), sleeps);
}

TEST_F(VirtualTime, DisplayWaitsOutTheRestOfTheFrameTime)
{
    NativeView view;
    kx::Window window;
    window.create(view.handle());
    window.setFramerateLimit(50); // 20 ms a frame

    // 12 ms after the set-up: 8 ms are left.
    standin::advanceCounter(12 * ticksPerMillisecond);
    std::uint64_t sleeps = standin::sleepCalls();
    window.display();
    EXPECT_EQ(standin::sleepCalls(), sleeps + 1);
    EXPECT_EQ(standin::lastSleepMilliseconds(), 8u);

    // The next frame counts from the end of that display: 5 ms, so 15 left.
    standin::advanceCounter(5 * ticksPerMillisecond);
    sleeps = standin::sleepCalls();
    window.display();
    EXPECT_EQ(standin::sleepCalls(), sleeps + 1);
    EXPECT_EQ(standin::lastSleepMilliseconds(), 15u);

    // A frame longer than the limit does not wait.
    standin::advanceCounter(25 * ticksPerMillisecond);
    sleeps = standin::sleepCalls();
    window.display();
    EXPECT_EQ(standin::sleepCalls(), sleeps);

    // ...and the one after it is measured from that display again.
    standin::advanceCounter(19 * ticksPerMillisecond);
    window.display();
    EXPECT_EQ(standin::lastSleepMilliseconds(), 1u);
}

TEST_F(VirtualTime, ZeroLimitRemovesTheWait)
{
    NativeView view;
    kx::Window window;
    window.create(view.handle());
    window.setFramerateLimit(50);
    window.setFramerateLimit(0);
    const std::uint64_t sleeps = standin::sleepCalls();
    window.display();
    EXPECT_EQ(standin::sleepCalls(), sleeps);
}

TEST_F(VirtualTime, FailedActivationIsReportedAndTheFrameTimeStillApplies)
{
    NativeView view;
    kx::Window window;
    window.create(view.handle());
    window.setFramerateLimit(50);
    // Another context current, so that the window must really switch.
    kx::Window other;
    NativeView otherView(400, 20);
    other.create(otherView.handle());

    ErrCapture errors;
    const std::uint64_t frames = standin::presentedFrames(view.handle());
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE);
    const std::uint64_t sleeps = standin::sleepCalls();
    window.display();
    standin::resetGlDriver();

    EXPECT_EQ(errors.text(), "Failed to activate the window's context\n");
    EXPECT_EQ(standin::presentedFrames(view.handle()), frames);
    EXPECT_EQ(standin::sleepCalls(), sleeps + 1);
}

// A context that cannot be made current: the set-up tries it before vertical
// synchronisation and again just before onCreate, and says so each time.
TEST(WindowCreate, AContextThatCannotBeActivatedIsReportedTwice)
{
    NativeView view;
    kx::Window window;
    ErrCapture errors;
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE);
    window.create(view.handle());
    standin::resetGlDriver();
    const std::string text = errors.text();
    const std::string line = "Failed to activate the window's context\n";
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << text;
}

} // namespace

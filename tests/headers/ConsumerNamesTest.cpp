// A program with names of its own that the Windows headers define as macros.
// It includes every public header and must build and run with MinGW as it
// does natively: the headers keep the platform's macros away.
#include <kelmo/Audio.hpp>
#include <kelmo/Graphics.hpp>
#include <kelmo/System.hpp>
#include <kelmo/Window.hpp>

#include <gtest/gtest.h>

namespace
{

struct Factory
{
    int CreateWindow() const { return 1; }
    int CreateWindowW() const { return 2; }
};

struct Clip
{
    float near = 0.5f;
    float far = 100.f;
};

enum class Outcome
{
    ERROR,
    DELETE,
    IN,
    OUT
};

TEST(PublicHeaders, LeaveTheProgramsOwnNamesAlone)
{
    const Factory factory;
    EXPECT_EQ(factory.CreateWindow() + factory.CreateWindowW(), 3);
    const Clip clip;
    EXPECT_LT(clip.near, clip.far);
    EXPECT_NE(static_cast<int>(Outcome::ERROR), static_cast<int>(Outcome::OUT));
    EXPECT_NE(static_cast<int>(Outcome::DELETE), static_cast<int>(Outcome::IN));

    kx::Window window;
    const kx::WindowHandle handle = window.getSystemHandle();
    EXPECT_EQ(handle, kx::WindowHandle());
    EXPECT_FALSE(window.isOpen());
}

} // namespace

#pragma once

#include <kelmo/system/String.hpp>

#include <cstdint>

namespace kx
{

/// \brief The game controllers (joysticks) attached to the system, numbered 0
///        to Count - 1.
///
/// The state read here is the one of the last update: Joystick::update, or
/// the creation of a window, which updates the joysticks too. A joystick that
/// is not connected has no buttons and no axes, and reads 0 everywhere. A
/// missing joystick is asked about at most every half second, so updating
/// often costs little.
///
/// Used on the thread that creates the windows.
class Joystick
{
public:
    static constexpr unsigned int Count = 8;        ///< Joysticks tracked.
    static constexpr unsigned int ButtonCount = 32; ///< Buttons per joystick at most.
    static constexpr unsigned int AxisCount = 8;    ///< Axes per joystick at most.

    /// \brief An axis of a joystick; the point-of-view hat counts as the two
    ///        axes PovX and PovY.
    enum class Axis : unsigned int
    {
        X = 0,
        Y = 1,
        Z = 2,
        R = 3,
        U = 4,
        V = 5,
        PovX = 6,
        PovY = 7
    };

    /// \brief What a joystick calls itself.
    struct Identification
    {
        String name = String("No Joystick"); ///< Display name.
        std::uint32_t vendorId = 0;          ///< Manufacturer identifier.
        std::uint32_t productId = 0;         ///< Product identifier.
    };

    /// \brief Whether the joystick was connected at the last update; false for
    ///        a number out of range.
    static bool isConnected(unsigned int joystick);

    /// \brief How many buttons the joystick has (at most ButtonCount).
    static unsigned int getButtonCount(unsigned int joystick);

    /// \brief Whether the joystick has the axis.
    static bool hasAxis(unsigned int joystick, Axis axis);

    /// \brief Whether the button was held down at the last update; false for
    ///        a button number out of range.
    static bool isButtonPressed(unsigned int joystick, unsigned int button);

    /// \brief The axis position at the last update, from -100 to 100 (0 in
    ///        the middle). PovX is positive to the right, PovY forward.
    static float getAxisPosition(unsigned int joystick, Axis axis);

    /// \brief The joystick's name and identifiers; "No Joystick" and 0 when it
    ///        is not connected.
    static Identification getIdentification(unsigned int joystick);

    /// \brief Reads every joystick again: the connected ones are polled, and
    ///        those that appeared are opened.
    static void update();
};

} // namespace kx

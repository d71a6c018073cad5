#pragma once

/// \file
/// The game controllers' state.

#include <kelmo/window/Export.hpp>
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
class KELMO_WINDOW_API Joystick
{
public:
    static constexpr unsigned int Count = 8;        ///< Joysticks tracked.
    static constexpr unsigned int ButtonCount = 32; ///< Buttons per joystick at most.
    static constexpr unsigned int AxisCount = 8;    ///< Axes per joystick at most.

    /// \brief An axis of a joystick; the point-of-view hat counts as the two
    ///        axes PovX and PovY.
    enum class Axis : unsigned int
    {
        X = 0,    ///< Horizontal stick position.
        Y = 1,    ///< Vertical stick position.
        Z = 2,    ///< The third axis (often a throttle).
        R = 3,    ///< The fourth axis (often a rudder).
        U = 4,    ///< The fifth axis.
        V = 5,    ///< The sixth axis.
        PovX = 6, ///< The hat, left to right.
        PovY = 7  ///< The hat, back to front.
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
    /// \param joystick number from 0 to Count - 1
    /// \return true when connected
    static bool isConnected(unsigned int joystick);

    /// \brief How many buttons the joystick has (at most ButtonCount).
    /// \param joystick number from 0 to Count - 1
    /// \return the count; 0 when not connected
    static unsigned int getButtonCount(unsigned int joystick);

    /// \brief Whether the joystick has the axis.
    /// \param joystick number from 0 to Count - 1
    /// \param axis the axis
    /// \return true when the connected joystick has it
    static bool hasAxis(unsigned int joystick, Axis axis);

    /// \brief Whether the button was held down at the last update; false for
    ///        a button number out of range.
    /// \param joystick number from 0 to Count - 1
    /// \param button number from 0 to getButtonCount() - 1
    /// \return true when held
    static bool isButtonPressed(unsigned int joystick, unsigned int button);

    /// \brief The axis position at the last update, from -100 to 100 (0 in
    ///        the middle). PovX is positive to the right, PovY forward.
    /// \param joystick number from 0 to Count - 1
    /// \param axis the axis
    /// \return the position; 0 when the joystick or the axis is missing
    static float getAxisPosition(unsigned int joystick, Axis axis);

    /// \brief The joystick's name and identifiers; "No Joystick" and 0 when it
    ///        is not connected.
    /// \param joystick number from 0 to Count - 1
    /// \return the display name from the registry ("Unknown Joystick", with a
    ///         line on the error stream, when it cannot be read) and the vendor
    ///         and product identifiers
    static Identification getIdentification(unsigned int joystick);

    /// \brief Reads every joystick again: the connected ones are polled, and
    ///        those that appeared are opened.
    static void update();
};

} // namespace kx

#pragma once

/// \file
/// Display modes.

#include <kelmo/window/Export.hpp>

#include <cstdint>
#include <vector>

namespace kx
{

/// \brief A display mode: its size in pixels and its colour depth.
///
/// For a window the library creates, the width and height are those of the
/// client area; the colour depth matters only for fullscreen windows.
class KELMO_WINDOW_API VideoMode
{
public:
    /// \brief A mode of 0 × 0 pixels at 0 bits per pixel.
    VideoMode() = default;
    /// \brief A mode of the given size and depth.
    /// \param width width in pixels
    /// \param height height in pixels
    /// \param bitsPerPixel colour depth, usually 32; the desktop's when left
    ///        out
    VideoMode(std::uint32_t width, std::uint32_t height,
              std::uint32_t bitsPerPixel = getDesktopMode().bitsPerPixel);

    /// \brief The desktop's current mode, queried afresh on every call.
    /// \return the mode; 0 × 0 pixels at 0 bits per pixel when the query fails
    static VideoMode getDesktopMode();

    /// \brief The modes a fullscreen window can use, queried afresh on every
    /// call.
    ///
    /// Each mode appears once, the best first: larger widths, then larger
    /// heights, then larger depths come earlier.
    /// \return the modes; empty when the display cannot be queried
    static std::vector<VideoMode> getFullscreenModes();

    /// \brief Whether this mode is one a fullscreen window can use.
    /// \return true when getFullscreenModes() lists the mode
    bool isValid() const;

    /// \brief Width in pixels.
    std::uint32_t width = 0;
    /// \brief Height in pixels.
    std::uint32_t height = 0;
    /// \brief Colour depth in bits per pixel.
    std::uint32_t bitsPerPixel = 0;
};

/// \brief Whether two modes have the same size and depth.
/// \param left one mode
/// \param right the other
/// \return true when all three members are equal
KELMO_WINDOW_API bool operator==(const VideoMode& left, const VideoMode& right);
/// \brief Whether two modes differ.
/// \param left one mode
/// \param right the other
/// \return true when any member differs
KELMO_WINDOW_API bool operator!=(const VideoMode& left, const VideoMode& right);

} // namespace kx

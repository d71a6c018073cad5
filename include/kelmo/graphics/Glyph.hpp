#pragma once

#include <kelmo/graphics/Rect.hpp>

namespace kx
{

/// \brief One character of a font at one size, as the font's texture holds it.
class Glyph
{
public:
    /// \brief A glyph that draws nothing and advances by nothing.
    Glyph() : advance(0.f), bounds(), textureRect() {}

    /// \brief How far the pen moves after the glyph, in pixels.
    float advance;
    /// \brief The glyph's rectangle relative to the pen on the baseline, y down.
    FloatRect bounds;
    /// \brief Where the glyph lies in the font's texture, in texels.
    IntRect textureRect;
};

} // namespace kx

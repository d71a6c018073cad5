#pragma once

/// \file
/// How drawn pixels combine with the target.

#include <kelmo/graphics/Export.hpp>

#include <cstdint>

namespace kx
{

/// \brief How a drawn pixel combines with the target, separately for the
///        colour channels and for alpha.
///
/// In the terms of OpenGL's blend function and equation: result = src *
/// srcFactor (equation) dst * dstFactor, with src the drawn colour and dst the
/// target's. Separate alpha factors need EXT_blend_func_separate (without it
/// the colour factors serve for alpha too); Subtract needs EXT_blend_minmax and
/// EXT_blend_subtract, and without them the first draw asking for it writes
/// three lines on the error stream, "Selecting a blend equation not possible"
/// among them, and the driver's equation stays as it was.
class KELMO_GRAPHICS_API BlendMode
{
public:
    /// \brief What a colour is multiplied by.
    enum Factor : std::int32_t
    {
        /// (0, 0, 0, 0)
        Zero,
        /// (1, 1, 1, 1)
        One,
        /// The drawn colour.
        SrcColor,
        /// 1 minus the drawn colour.
        OneMinusSrcColor,
        /// The target's colour.
        DstColor,
        /// 1 minus the target's colour.
        OneMinusDstColor,
        /// The drawn alpha.
        SrcAlpha,
        /// 1 minus the drawn alpha.
        OneMinusSrcAlpha,
        /// The target's alpha.
        DstAlpha,
        /// 1 minus the target's alpha.
        OneMinusDstAlpha
    };

    /// \brief How the two products combine.
    enum Equation : std::int32_t
    {
        /// src * srcFactor + dst * dstFactor
        Add,
        /// src * srcFactor - dst * dstFactor
        Subtract
    };

    /// \brief Alpha blending (the same as alphaBlend).
    constexpr BlendMode() : BlendMode(SrcAlpha, OneMinusSrcAlpha, Add, One, OneMinusSrcAlpha, Add)
    {
    }

    /// \brief A blend mode with every part given.
    /// \param colorSrcFactor factor of the drawn colour
    /// \param colorDstFactor factor of the target's colour
    /// \param colorEquation how the colour products combine
    /// \param alphaSrcFactor factor of the drawn alpha
    /// \param alphaDstFactor factor of the target's alpha
    /// \param alphaEquation how the alpha products combine
    constexpr BlendMode(Factor colorSrcFactor, Factor colorDstFactor, Equation colorEquation,
                        Factor alphaSrcFactor, Factor alphaDstFactor, Equation alphaEquation)
        : colorSrcFactor(colorSrcFactor), colorDstFactor(colorDstFactor),
          colorEquation(colorEquation), alphaSrcFactor(alphaSrcFactor),
          alphaDstFactor(alphaDstFactor), alphaEquation(alphaEquation)
    {
    }

    /// \brief The drawn colour over the target by its alpha (the default).
    static const BlendMode alphaBlend;
    /// \brief The drawn colour, weighted by its alpha, added to the target.
    static const BlendMode additiveBlend;
    /// \brief The target multiplied by the drawn colour.
    static const BlendMode multiplyBlend;
    /// \brief The drawn colour replaces the target's.
    static const BlendMode noBlend;

    /// Factor of the drawn colour.
    Factor colorSrcFactor;
    /// Factor of the target's colour.
    Factor colorDstFactor;
    /// Combination of the colour products.
    Equation colorEquation;
    /// Factor of the drawn alpha.
    Factor alphaSrcFactor;
    /// Factor of the target's alpha.
    Factor alphaDstFactor;
    /// Combination of the alpha products.
    Equation alphaEquation;
};

/// \brief Whether two blend modes are the same in all six parts.
/// \param left one mode
/// \param right the other
/// \return true when equal
KELMO_GRAPHICS_API bool operator==(const BlendMode& left, const BlendMode& right);
/// \brief Whether two blend modes differ.
/// \param left one mode
/// \param right the other
/// \return true when any part differs
KELMO_GRAPHICS_API bool operator!=(const BlendMode& left, const BlendMode& right);

} // namespace kx

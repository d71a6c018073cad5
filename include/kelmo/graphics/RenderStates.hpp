#pragma once

/// \file
/// The states of one draw.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/BlendMode.hpp>
#include <kelmo/graphics/Transform.hpp>

namespace kx
{

class Shader;
class Texture;

/// \brief Everything one draw needs besides its vertices.
///
/// Drawables receive it by value and may change their copy. The pointers do
/// not own: the texture and the shader must live until the draw returns.
class KELMO_GRAPHICS_API RenderStates
{
public:
    /// \brief Alpha blending, identity, no texture, no shader.
    constexpr RenderStates() : RenderStates(BlendMode()) {}
    /// \brief States with this blend mode, identity, no texture, no shader.
    /// \param blendMode how the draw's colours combine with the target's
    constexpr RenderStates(const BlendMode& blendMode)
        : blendMode(blendMode), transform(), texture(nullptr), shader(nullptr)
    {
    }

    /// \brief What draws that ask for nothing special pass; never modified.
    static const RenderStates defaultStates;

    BlendMode blendMode;    ///< How colours combine with the target's.
    Transform transform;    ///< Applied to the vertices before the view.
    const Texture* texture; ///< Not owned; null draws untextured.
    const Shader* shader;   ///< Not owned; null uses the fixed pipeline.
};

} // namespace kx

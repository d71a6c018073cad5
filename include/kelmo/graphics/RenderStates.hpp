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
    /// \brief States with this transform, alpha blending, no texture, no shader.
    /// \param transform applied to the vertices before the view
    constexpr RenderStates(const Transform& transform)
        : blendMode(BlendMode()), transform(transform), texture(nullptr), shader(nullptr)
    {
    }
    /// \brief States with this texture, alpha blending, identity, no shader.
    /// \param texture not owned; null draws untextured
    constexpr RenderStates(const Texture* texture)
        : blendMode(BlendMode()), transform(), texture(texture), shader(nullptr)
    {
    }
    /// \brief States with this shader, alpha blending, identity, no texture.
    /// \param shader not owned; null uses the fixed pipeline
    constexpr RenderStates(const Shader* shader)
        : blendMode(BlendMode()), transform(), texture(nullptr), shader(shader)
    {
    }
    /// \brief States with all four given.
    /// \param blendMode how the draw's colours combine with the target's
    /// \param transform applied to the vertices before the view
    /// \param texture not owned; null draws untextured
    /// \param shader not owned; null uses the fixed pipeline
    constexpr RenderStates(const BlendMode& blendMode, const Transform& transform,
                           const Texture* texture, const Shader* shader)
        : blendMode(blendMode), transform(transform), texture(texture), shader(shader)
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

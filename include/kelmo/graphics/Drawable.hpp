#pragma once

/// \file
/// Objects that draw themselves.

#include <kelmo/graphics/RenderStates.hpp>

namespace kx
{

class RenderTarget;

/// \brief Interface of objects that draw themselves on a render target.
///
/// A program's own drawable derives from this class and is drawn with
/// RenderTarget::draw(const Drawable&, const RenderStates&), which calls
/// draw() here.
class Drawable
{
public:
    /// \brief Virtual: drawables may be deleted through this base.
    virtual ~Drawable() = default;

protected:
    friend class RenderTarget;

    /// \brief Draws the object.
    ///
    /// Typically adds its own transform and texture to the states and hands
    /// its vertices to RenderTarget::draw(const Vertex*, std::size_t,
    /// PrimitiveType, const RenderStates&).
    /// \param target where to draw
    /// \param states its own copy of the caller's states, which it may change
    ///        freely
    virtual void draw(RenderTarget& target, RenderStates states) const = 0;
};

} // namespace kx

#pragma once

/// \file
/// The 2D camera of a render target.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vector2.hpp>

namespace kx
{

/// \brief The 2D camera of a render target.
///
/// It is the world rectangle shown (centre, size, rotation) and the part of
/// the target it is shown in (the viewport), as fractions of the target's size.
/// A render target's default view shows its pixels one world unit each, with y
/// growing downwards.
class KELMO_GRAPHICS_API View
{
public:
    /// \brief The world rectangle (0, 0, 1000, 1000) on the whole target.
    View();

    /// \brief Shows a world rectangle, unrotated, on the whole target.
    /// \param rect the world rectangle shown
    explicit View(const FloatRect& rect);

    /// \brief Shows the world rectangle of this centre and size, unrotated, on
    ///        the whole target.
    /// \param center the world point at the middle of the viewport
    /// \param size the width and height of the world rectangle shown
    View(const Vector2f& center, const Vector2f& size);

    /// \brief Shows a world rectangle, unrotated; the viewport is kept.
    /// \param rect the world rectangle shown
    void reset(const FloatRect& rect);

    /// \brief Sets the world point shown at the middle of the viewport.
    /// \param x world x
    /// \param y world y
    void setCenter(float x, float y);
    /// \brief Sets the world point shown at the middle of the viewport.
    /// \param center world x and y
    void setCenter(const Vector2f& center);
    /// \brief The world point shown at the middle of the viewport.
    /// \return world x and y
    const Vector2f& getCenter() const { return center; }

    /// \brief Sets the width and height of the world rectangle shown.
    /// \param width world width
    /// \param height world height; negative shows the world with y growing upwards
    void setSize(float width, float height);
    /// \brief Sets the width and height of the world rectangle shown.
    /// \param size world width and height
    void setSize(const Vector2f& size);
    /// \brief The size of the world rectangle shown.
    /// \return world width and height
    const Vector2f& getSize() const { return size; }

    /// \brief Moves the centre by the offset, in world units.
    /// \param offsetX added to the centre's x
    /// \param offsetY added to the centre's y
    void move(float offsetX, float offsetY);
    /// \brief Moves the centre by the offset, in world units.
    /// \param offset added to the centre
    void move(const Vector2f& offset);

    /// \brief Adds to the rotation.
    /// \param angle degrees
    void rotate(float angle);

    /// \brief Multiplies the size by a factor.
    /// \param factor above 1 shows more of the world (things look smaller), below 1
    ///        less
    void zoom(float factor);

    /// \brief Sets the rotation; the shown rectangle turns about its centre.
    /// \param angle degrees
    void setRotation(float angle);
    /// \brief The rotation.
    /// \return degrees
    float getRotation() const { return rotation; }

    /// \brief Sets the part of the target the view is shown in.
    /// \param viewport left, top, width and height as fractions (0 to 1) of the
    ///        target's size; (0, 0, 1, 1) is the whole target
    void setViewport(const FloatRect& viewport);
    /// \brief The part of the target the view is shown in.
    /// \return fractions of the target's size
    const FloatRect& getViewport() const { return viewport; }

    /// \brief The projection onto OpenGL's normalised device square.
    /// \return the transform taking the shown rectangle's left edge to x = -1 and
    ///         its top edge to y = +1; cached until a setter runs
    const Transform& getTransform() const;

    /// \brief Maps normalised device coordinates back to world coordinates.
    /// \return the inverse of getTransform(), cached like it
    const Transform& getInverseTransform() const;

private:
    void invalidate();

    Vector2f center;
    Vector2f size;
    float rotation;
    FloatRect viewport;
    mutable Transform transform;
    mutable Transform inverseTransform;
    mutable bool transformUpdated;
    mutable bool inverseTransformUpdated;
};

} // namespace kx

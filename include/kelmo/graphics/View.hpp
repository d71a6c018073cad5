#pragma once

#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vector2.hpp>

namespace kx
{

// The 2D camera of a render target: the world rectangle shown (centre, size,
// rotation) and the part of the target it is shown in, as fractions of the
// target's size.
class View
{
public:
    // The world rectangle (0, 0, 1000, 1000) on the whole target.
    View();

    // Shows rect unrotated; the viewport is kept.
    void reset(const FloatRect& rect);

    /// \brief The world point shown at the middle of the viewport.
    void setCenter(float x, float y);
    /// \brief The world point shown at the middle of the viewport.
    void setCenter(const Vector2f& center);
    const Vector2f& getCenter() const { return center; }

    /// \brief The width and height of the world rectangle shown; a negative
    /// height shows the world with y growing upwards.
    void setSize(float width, float height);
    /// \brief The width and height of the world rectangle shown.
    void setSize(const Vector2f& size);
    const Vector2f& getSize() const { return size; }

    /// \brief Moves the centre by the offset, in world units.
    void move(float offsetX, float offsetY);
    /// \brief Moves the centre by the offset, in world units.
    void move(const Vector2f& offset);

    /// \brief Adds angle (degrees) to the rotation.
    void rotate(float angle);

    /// \brief Multiplies the size by factor: above 1 shows more of the world
    /// (things look smaller), below 1 less.
    void zoom(float factor);

    // Degrees; the shown rectangle turns about its centre.
    void setRotation(float angle);
    float getRotation() const { return rotation; }

    void setViewport(const FloatRect& viewport);
    const FloatRect& getViewport() const { return viewport; }

    // The projection onto OpenGL's normalised device square: the left edge
    // goes to x = -1, the top edge to y = +1.
    const Transform& getTransform() const;

    /// \brief Maps normalised device coordinates back to world coordinates;
    /// cached like the projection.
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

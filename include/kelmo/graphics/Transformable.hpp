#pragma once

/// \file
/// Position, rotation and scale of drawn objects.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vector2.hpp>

namespace kx
{

/// \brief Base of objects placed by an origin, a position, a rotation and a
///        scale (sprites, shapes, text).
///
/// The origin is the local point that lands on the position and about which
/// the object turns and scales. The combined transform is built on demand and
/// cached until a setter runs. Units are world units (pixels in a default
/// view) and degrees.
class KELMO_GRAPHICS_API Transformable
{
public:
    /// \brief Origin and position (0, 0), rotation 0, scale (1, 1).
    Transformable();
    /// \brief Virtual: objects may be deleted through this base.
    virtual ~Transformable();

    /// \brief Places the origin at a world position.
    /// \param x world x
    /// \param y world y
    void setPosition(float x, float y);
    /// \brief Places the origin at a world position.
    /// \param position world x and y
    void setPosition(const Vector2f& position);
    /// \brief Where the origin is placed.
    /// \return the world position
    const Vector2f& getPosition() const { return position; }

    /// \brief Sets the local point that lands on the position and about which
    ///        the object turns and scales.
    /// \param x local x
    /// \param y local y
    void setOrigin(float x, float y);
    /// \brief Sets the local point that lands on the position and about which
    ///        the object turns and scales.
    /// \param origin local x and y
    void setOrigin(const Vector2f& origin);
    /// \brief The origin.
    /// \return the local point
    const Vector2f& getOrigin() const { return origin; }

    /// \brief Sets the rotation about the origin.
    /// \param angle degrees, clockwise on a screen whose y axis points down;
    ///        stored in [0, 360)
    void setRotation(float angle);
    /// \brief The rotation.
    /// \return degrees in [0, 360)
    float getRotation() const { return rotation; }

    /// \brief Moves the position by the offset.
    /// \param offsetX added to the x position
    /// \param offsetY added to the y position
    void move(float offsetX, float offsetY);
    /// \brief Moves the position by the offset.
    /// \param offset added to the position
    void move(const Vector2f& offset);

    /// \brief Adds to the rotation, kept in [0, 360).
    /// \param angle degrees, clockwise
    void rotate(float angle);

    /// \brief Sets the scale factors along the local x and y axes, about the
    ///        origin; (1, 1) by default. A negative factor mirrors.
    /// \param factorX factor along x
    /// \param factorY factor along y
    void setScale(float factorX, float factorY);
    /// \brief Sets the scale factors along the local x and y axes, about the
    ///        origin.
    /// \param factors the factors along x and y
    void setScale(const Vector2f& factors);
    /// \brief The scale factors.
    /// \return the factors along x and y
    const Vector2f& getScale() const { return scaleFactors; }

    /// \brief Multiplies the current scale factors by these.
    /// \param factorX multiplies the x factor
    /// \param factorY multiplies the y factor
    void scale(float factorX, float factorY);
    /// \brief Multiplies the current scale factors by these.
    /// \param factors multiply the x and y factors
    void scale(const Vector2f& factors);

    /// \brief The transform from local to world coordinates.
    /// \return the transform mapping a local point to position + R(rotation) *
    ///         (scale * (point - origin)); valid until the next setter call
    const Transform& getTransform() const;
    /// \brief The transform from world back to local coordinates.
    /// \return the inverse of getTransform(), cached like it; the identity
    ///         when a scale factor is 0
    const Transform& getInverseTransform() const;

private:
    void invalidate();

    Vector2f origin;
    Vector2f position;
    float rotation;
    Vector2f scaleFactors;
    mutable Transform transform;
    mutable bool transformNeedUpdate;
    mutable Transform inverseTransform;
    mutable bool inverseTransformNeedUpdate;
    // The cosine and sine of the rotation they were taken for (bit for bit),
    // so that moving or scaling does not take them again.
    mutable float trigRotation;
    mutable float cosine;
    mutable float sine;
};

} // namespace kx

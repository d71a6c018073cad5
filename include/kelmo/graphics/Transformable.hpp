#pragma once

#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vector2.hpp>

namespace kx
{

// Base of objects placed by an origin, a position, a rotation and a scale.
// The combined transform is built on demand and cached until a setter runs.
class Transformable
{
public:
    Transformable();
    virtual ~Transformable();

    void setPosition(float x, float y);
    void setPosition(const Vector2f& position);
    const Vector2f& getPosition() const { return position; }

    void setOrigin(float x, float y);
    void setOrigin(const Vector2f& origin);
    const Vector2f& getOrigin() const { return origin; }

    // Degrees, clockwise on a screen whose y axis points down; stored in [0, 360).
    void setRotation(float angle);
    float getRotation() const { return rotation; }

    /// \brief Moves the position by the offset.
    void move(float offsetX, float offsetY);
    /// \brief Moves the position by the offset.
    void move(const Vector2f& offset);

    /// \brief Adds angle (degrees) to the rotation, kept in [0, 360).
    void rotate(float angle);

    /// \brief Scale factors along the local x and y axes, about the origin;
    /// (1, 1) by default. A negative factor mirrors.
    void setScale(float factorX, float factorY);
    /// \brief Scale factors along the local x and y axes, about the origin.
    void setScale(const Vector2f& factors);
    const Vector2f& getScale() const { return scaleFactors; }

    /// \brief Multiplies the current scale factors by these.
    void scale(float factorX, float factorY);
    /// \brief Multiplies the current scale factors by these.
    void scale(const Vector2f& factors);

    // Maps a local point to position + R(rotation) * (scale * (point - origin)).
    const Transform& getTransform() const;
    /// \brief Maps a point back from where getTransform() puts it to local
    /// coordinates; cached like the transform. The identity when a scale
    /// factor is 0.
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
};

} // namespace kx

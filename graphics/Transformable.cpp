#include <kelmo/graphics/Transformable.hpp>

#include <cmath>
#include <cstring>

namespace kx
{

Transformable::Transformable()
    : origin(0.f, 0.f), position(0.f, 0.f), rotation(0.f), scaleFactors(1.f, 1.f), transform(),
      transformNeedUpdate(true), inverseTransform(), inverseTransformNeedUpdate(true),
      trigRotation(0.f), cosine(1.f), sine(-0.f)
{
}

Transformable::~Transformable() = default;

void Transformable::setPosition(float x, float y)
{
    setPosition(Vector2f(x, y));
}

void Transformable::setPosition(const Vector2f& newPosition)
{
    position = newPosition;
    invalidate();
}

void Transformable::setOrigin(float x, float y)
{
    setOrigin(Vector2f(x, y));
}

void Transformable::setOrigin(const Vector2f& newOrigin)
{
    origin = newOrigin;
    invalidate();
}

void Transformable::setRotation(float angle)
{
    // fmodf keeps the sign of angle; -0 is not below 0 and stays as it is.
    rotation = std::fmod(angle, 360.f);
    invalidate();
    if (rotation < 0.f)
        rotation += 360.f;
}

void Transformable::move(float offsetX, float offsetY)
{
    setPosition(position.x + offsetX, position.y + offsetY);
}

void Transformable::move(const Vector2f& offset)
{
    move(offset.x, offset.y);
}

void Transformable::rotate(float angle)
{
    setRotation(rotation + angle);
}

void Transformable::setScale(float factorX, float factorY)
{
    setScale(Vector2f(factorX, factorY));
}

void Transformable::setScale(const Vector2f& factors)
{
    scaleFactors = factors;
    invalidate();
}

void Transformable::scale(float factorX, float factorY)
{
    setScale(scaleFactors.x * factorX, scaleFactors.y * factorY);
}

void Transformable::scale(const Vector2f& factors)
{
    scale(factors.x, factors.y);
}

const Transform& Transformable::getTransform() const
{
    if (transformNeedUpdate)
    {
        // Compared as bits: -0 and 0 have sines of different signs, and a
        // NaN is taken again, giving NaN again.
        if (std::memcmp(&trigRotation, &rotation, sizeof rotation) != 0)
        {
            const float angle = (rotation * -3.141592654f) / 180.f;
            cosine = std::cos(angle);
            sine = std::sin(angle);
            trigRotation = rotation;
        }
        const float c = cosine;
        const float s = sine;
        const float sxc = scaleFactors.x * c;
        const float syc = scaleFactors.y * c;
        const float sxs = scaleFactors.x * s;
        const float sys = scaleFactors.y * s;
        const float tx = position.x - (origin.x * sxc + origin.y * sys);
        const float ty = (origin.x * sxs - origin.y * syc) + position.y;
        // The other ten elements are the identity's from construction on:
        // only these six ever change.
        float* matrix = transform.matrix;
        matrix[0] = sxc;
        matrix[1] = -sxs;
        matrix[4] = sys;
        matrix[5] = syc;
        matrix[12] = tx;
        matrix[13] = ty;
        transformNeedUpdate = false;
    }
    return transform;
}

const Transform& Transformable::getInverseTransform() const
{
    if (inverseTransformNeedUpdate)
    {
        inverseTransform = getTransform().getInverse();
        inverseTransformNeedUpdate = false;
    }
    return inverseTransform;
}

void Transformable::invalidate()
{
    transformNeedUpdate = true;
    inverseTransformNeedUpdate = true;
}

} // namespace kx

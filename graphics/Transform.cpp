#include <kelmo/graphics/Transform.hpp>

#include <algorithm>

namespace kx
{

// Constant-initialised: the constructor is constexpr.
const Transform Transform::identity;

Transform& Transform::combine(const Transform& other)
{
    const float* a = matrix;
    const float* b = other.matrix;
    *this = Transform(
        a[0] * b[0] + a[4] * b[1] + a[12] * b[3], a[0] * b[4] + a[4] * b[5] + a[12] * b[7],
        a[0] * b[12] + a[4] * b[13] + a[12] * b[15], a[1] * b[0] + a[5] * b[1] + a[13] * b[3],
        a[1] * b[4] + a[5] * b[5] + a[13] * b[7], a[1] * b[12] + a[5] * b[13] + a[13] * b[15],
        a[3] * b[0] + a[7] * b[1] + a[15] * b[3], a[3] * b[4] + a[7] * b[5] + a[15] * b[7],
        a[3] * b[12] + a[7] * b[13] + a[15] * b[15]);
    return *this;
}

Vector2f Transform::transformPoint(float x, float y) const
{
    return Vector2f(matrix[0] * x + matrix[4] * y + matrix[12],
                    matrix[1] * x + matrix[5] * y + matrix[13]);
}

FloatRect Transform::transformRect(const FloatRect& rectangle) const
{
    const float right = rectangle.left + rectangle.width;
    const float bottom = rectangle.top + rectangle.height;
    const Vector2f corners[] = {
        transformPoint(rectangle.left, rectangle.top), transformPoint(rectangle.left, bottom),
        transformPoint(right, rectangle.top), transformPoint(right, bottom)};
    Vector2f low = corners[0];
    Vector2f high = corners[0];
    for (const Vector2f& corner : corners)
    {
        low = Vector2f(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high = Vector2f(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    return FloatRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

Transform Transform::getInverse() const
{
    const float* m = matrix;
    const float det = m[0] * (m[15] * m[5] - m[7] * m[13]) - m[1] * (m[15] * m[4] - m[7] * m[12]) +
                      m[3] * (m[13] * m[4] - m[5] * m[12]);
    if (det == 0.f)
        return identity;
    return Transform((m[15] * m[5] - m[7] * m[13]) / det, -(m[15] * m[4] - m[7] * m[12]) / det,
                     (m[13] * m[4] - m[5] * m[12]) / det, -(m[15] * m[1] - m[3] * m[13]) / det,
                     (m[15] * m[0] - m[3] * m[12]) / det, -(m[13] * m[0] - m[1] * m[12]) / det,
                     (m[7] * m[1] - m[3] * m[5]) / det, -(m[7] * m[0] - m[3] * m[4]) / det,
                     (m[5] * m[0] - m[1] * m[4]) / det);
}

Transform& operator*=(Transform& left, const Transform& right)
{
    return left.combine(right);
}

Transform operator*(const Transform& left, const Transform& right)
{
    Transform result = left;
    return result.combine(right);
}

} // namespace kx

#include <kelmo/graphics/Transform.hpp>

#include <algorithm>
#include <cstring>

namespace kx
{

// Constant-initialised: the constructor is constexpr.
const Transform Transform::identity;

// A column of the product at a time, four rows each, written so that
// compilers can do the four rows at once: each element is the same three
// products added in the same order as written out one by one. The z row and
// column stay the identity's.
Transform& Transform::combine(const Transform& other)
{
    const float* a = matrix;
    const float* b = other.matrix;
    float product[16];
    const int used[3] = {0, 4, 12};
    for (int column : used)
    {
        const float* c = b + column;
        for (int row = 0; row < 4; ++row)
            product[column + row] = a[row] * c[0] + a[4 + row] * c[1] + a[12 + row] * c[3];
        product[column + 2] = 0.f;
    }
    product[8] = 0.f;
    product[9] = 0.f;
    product[10] = 1.f;
    product[11] = 0.f;
    // Written after every element of other is read: other may be this.
    std::memcpy(matrix, product, sizeof product);
    return *this;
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

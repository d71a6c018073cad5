#include <kelmo/graphics/Transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kx
{

// Constant-initialised: the constructor is constexpr.
const Transform Transform::identity;

namespace
{

// Four rows of one column of a matrix.
struct Column
{
    float rows[4];
};

Column columnAt(const float* matrix)
{
    Column column;
    std::memcpy(column.rows, matrix, sizeof column.rows);
    return column;
}

// x * sx + y * sy + w * sw, row by row: compilers do the four rows at once.
Column weightedSum(const Column& x, float sx, const Column& y, float sy, const Column& w, float sw)
{
    Column sum;
    for (int row = 0; row < 4; ++row)
        sum.rows[row] = x.rows[row] * sx + y.rows[row] * sy + w.rows[row] * sw;
    return sum;
}

} // namespace

// A column of the product at a time, each element the same three products
// added in the same order as written out one by one; the columns of this
// matrix are held in locals, so that compilers keep each column in one
// register. The z row and column stay the identity's.
Transform& Transform::combine(const Transform& other)
{
    const Column x = columnAt(matrix), y = columnAt(matrix + 4), w = columnAt(matrix + 12);
    const float* b = other.matrix;
    Column first = weightedSum(x, b[0], y, b[1], w, b[3]);
    Column second = weightedSum(x, b[4], y, b[5], w, b[7]);
    Column last = weightedSum(x, b[12], y, b[13], w, b[15]);
    first.rows[2] = second.rows[2] = last.rows[2] = 0.f;
    const Column z{{0.f, 0.f, 1.f, 0.f}};
    // Written after every element of other is read: other may be this.
    std::memcpy(matrix, first.rows, sizeof first.rows);
    std::memcpy(matrix + 4, second.rows, sizeof second.rows);
    std::memcpy(matrix + 8, z.rows, sizeof z.rows);
    std::memcpy(matrix + 12, last.rows, sizeof last.rows);
    return *this;
}

Transform& Transform::translate(float x, float y)
{
    return combine(Transform(1.f, 0.f, x, 0.f, 1.f, y, 0.f, 0.f, 1.f));
}

Transform& Transform::translate(const Vector2f& offset)
{
    return translate(offset.x, offset.y);
}

Transform& Transform::rotate(float angle)
{
    return rotate(angle, Vector2f());
}

Transform& Transform::rotate(float angle, const Vector2f& center)
{
    // The usual matrix: with y pointing down, a positive angle turns clockwise.
    const float radians = angle * 3.141592654f / 180.f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return combine(Transform(c, -s, center.x * (1.f - c) + center.y * s, s, c,
                             center.y * (1.f - c) - center.x * s, 0.f, 0.f, 1.f));
}

Transform& Transform::scale(float x, float y)
{
    return combine(Transform(x, 0.f, 0.f, 0.f, y, 0.f, 0.f, 0.f, 1.f));
}

Transform& Transform::scale(const Vector2f& factors)
{
    return scale(factors.x, factors.y);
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

#include <kelmo/graphics/Transform.hpp>

#include <algorithm>
#include <cstring>

namespace kx
{

// Constant-initialised: the constructor is constexpr.
const Transform Transform::identity;

namespace
{
// Four floats worked on at once: a column of the matrix.
typedef float Column __attribute__((vector_size(16)));

Column loadColumn(const float* elements)
{
    Column column;
    std::memcpy(&column, elements, sizeof column);
    return column;
}
} // namespace

// A column of the product at a time: each element is the same three
// products added in the same order as written out one by one, so the
// results are the same to the bit. The z row and column stay the identity's.
Transform& Transform::combine(const Transform& other)
{
    const Column x = loadColumn(matrix), y = loadColumn(matrix + 4), w = loadColumn(matrix + 12);
    const float* b = other.matrix;
    Column columns[3];
    const int used[3] = {0, 4, 12};
    for (int i = 0; i < 3; ++i)
    {
        const float* c = b + used[i];
        columns[i] = x * c[0] + y * c[1] + w * c[3];
        columns[i][2] = 0.f;
    }
    // Written after every element of other is read: other may be this.
    static const float zColumn[4] = {0.f, 0.f, 1.f, 0.f};
    std::memcpy(matrix, &columns[0], sizeof(Column));
    std::memcpy(matrix + 4, &columns[1], sizeof(Column));
    std::memcpy(matrix + 8, zColumn, sizeof zColumn);
    std::memcpy(matrix + 12, &columns[2], sizeof(Column));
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

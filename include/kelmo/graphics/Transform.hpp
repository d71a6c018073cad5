#pragma once

#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Vector2.hpp>

namespace kx
{

// A 2D affine transform kept as the 4x4 column-major matrix that
// glLoadMatrixf takes. The 3x3 matrix
//   | a00 a01 a02 |
//   | a10 a11 a12 |
//   | a20 a21 a22 |
// sits in elements 0, 4, 12 / 1, 5, 13 / 3, 7, 15; the z row and column are
// those of the identity.
class Transform
{
public:
    // The identity.
    constexpr Transform() : Transform(1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f) {}

    // The nine entries of the 3x3 matrix, row by row.
    constexpr Transform(float a00, float a01, float a02, float a10, float a11, float a12, float a20,
                        float a21, float a22)
        : matrix{a00, a10, 0.f, a20, a01, a11, 0.f, a21, 0.f, 0.f, 1.f, 0.f, a02, a12, 0.f, a22}
    {
    }

    // The 16 elements, column-major.
    const float* getMatrix() const { return matrix; }

    // Replaces this with this x other, so that other applies first.
    Transform& combine(const Transform& other);

    // Ignores the third row: no projective division.
    Vector2f transformPoint(float x, float y) const;
    Vector2f transformPoint(const Vector2f& point) const
    {
        return transformPoint(point.x, point.y);
    }

    /// \brief The smallest axis-aligned rectangle holding the four transformed
    /// corners of rectangle, with a positive size.
    FloatRect transformRect(const FloatRect& rectangle) const;

    // The inverse, or the identity when the matrix is singular.
    Transform getInverse() const;

    static const Transform identity;

    float matrix[16];
};

// left.combine(right): right applies first, then left.
Transform& operator*=(Transform& left, const Transform& right);
Transform operator*(const Transform& left, const Transform& right);

} // namespace kx

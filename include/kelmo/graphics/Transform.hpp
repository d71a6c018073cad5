#pragma once

/// \file
/// 2D affine transforms.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Vector2.hpp>

namespace kx
{

/// \brief A 2D affine transform kept as the 4x4 column-major matrix that
///        glLoadMatrixf takes.
///
/// The 3x3 matrix
///
///     | a00 a01 a02 |
///     | a10 a11 a12 |
///     | a20 a21 a22 |
///
/// sits in elements 0, 4, 12 / 1, 5, 13 / 3, 7, 15; the z row and column are
/// those of the identity.
class KELMO_GRAPHICS_API Transform
{
public:
    /// \brief The identity.
    constexpr Transform() : Transform(1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f) {}

    /// \brief A transform from the nine entries of the 3x3 matrix, row by row.
    /// \param a00 row 0, column 0
    /// \param a01 row 0, column 1
    /// \param a02 row 0, column 2 (x translation)
    /// \param a10 row 1, column 0
    /// \param a11 row 1, column 1
    /// \param a12 row 1, column 2 (y translation)
    /// \param a20 row 2, column 0
    /// \param a21 row 2, column 1
    /// \param a22 row 2, column 2
    constexpr Transform(float a00, float a01, float a02, float a10, float a11, float a12, float a20,
                        float a21, float a22)
        : matrix{a00, a10, 0.f, a20, a01, a11, 0.f, a21, 0.f, 0.f, 1.f, 0.f, a02, a12, 0.f, a22}
    {
    }

    /// \brief The matrix for OpenGL.
    /// \return the 16 elements, column-major, valid while the transform lives
    const float* getMatrix() const { return matrix; }

    /// \brief Replaces this with this × other, so that other applies first.
    /// \param other the transform applied before this one
    /// \return this transform
    Transform& combine(const Transform& other);

    /// \brief Combines a translation, applied before this transform.
    ///
    /// Like combine, each of these returns this transform, so that steps
    /// chain: `Transform().translate(position).rotate(angle)` turns a point
    /// about the origin, then moves it.
    /// \param x offset along x
    /// \param y offset along y
    /// \return this transform
    Transform& translate(float x, float y);
    /// \brief translate(offset.x, offset.y).
    /// \param offset the offset
    /// \return this transform
    Transform& translate(const Vector2f& offset);
    /// \brief Combines a rotation about (0, 0), applied before this transform.
    /// \param angle in degrees, clockwise on the screen (y pointing down), as
    ///        Transformable::setRotation turns
    /// \return this transform
    Transform& rotate(float angle);
    /// \brief Combines a rotation about a point, applied before this transform.
    /// \param angle in degrees, clockwise on the screen
    /// \param center the point that stays in place
    /// \return this transform
    Transform& rotate(float angle, const Vector2f& center);
    /// \brief Combines a scaling about (0, 0), applied before this transform.
    /// \param x factor along x
    /// \param y factor along y
    /// \return this transform
    Transform& scale(float x, float y);
    /// \brief scale(factors.x, factors.y).
    /// \param factors the factors
    /// \return this transform
    Transform& scale(const Vector2f& factors);

    /// \brief Maps a point; the third row is ignored (no projective division).
    /// \param x the point's x
    /// \param y the point's y
    /// \return the mapped point
    Vector2f transformPoint(float x, float y) const
    {
        return Vector2f(matrix[0] * x + matrix[4] * y + matrix[12],
                        matrix[1] * x + matrix[5] * y + matrix[13]);
    }
    /// \brief Maps a point; the third row is ignored (no projective division).
    /// \param point the point
    /// \return the mapped point
    Vector2f transformPoint(const Vector2f& point) const
    {
        return transformPoint(point.x, point.y);
    }

    /// \brief The smallest axis-aligned rectangle holding the four transformed
    ///        corners of a rectangle.
    /// \param rectangle the rectangle mapped
    /// \return the bounds, with a positive size
    FloatRect transformRect(const FloatRect& rectangle) const;

    /// \brief The inverse transform.
    /// \return the inverse, or the identity when the matrix is singular
    Transform getInverse() const;

    /// \brief The transform that changes nothing.
    static const Transform identity;

    /// The 16 elements, column-major.
    float matrix[16];
};

/// \brief left.combine(right): right applies first, then left.
/// \param left the transform changed
/// \param right the transform applied first
/// \return left
KELMO_GRAPHICS_API Transform& operator*=(Transform& left, const Transform& right);
/// \brief The product left × right: right applies first, then left.
/// \param left the transform applied second
/// \param right the transform applied first
/// \return the product
KELMO_GRAPHICS_API Transform operator*(const Transform& left, const Transform& right);

} // namespace kx

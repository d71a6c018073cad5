#include <kelmo/graphics/Glsl.hpp>

#include <algorithm>

namespace kx
{
namespace Glsl
{

Mat3::Mat3(const float* columnMajor) : array()
{
    std::copy(columnMajor, columnMajor + 9, array);
}

// The transform keeps its 3x3 matrix in elements 0, 1, 3 / 4, 5, 7 / 12, 13,
// 15 of its 4x4 one (columns).
Mat3::Mat3(const Transform& transform) : array()
{
    const float* m = transform.getMatrix();
    const float columns[9] = {m[0], m[1], m[3], m[4], m[5], m[7], m[12], m[13], m[15]};
    std::copy(columns, columns + 9, array);
}

Mat4::Mat4(const float* columnMajor) : array()
{
    std::copy(columnMajor, columnMajor + 16, array);
}

Mat4::Mat4(const Transform& transform) : Mat4(transform.getMatrix()) {}

} // namespace Glsl
} // namespace kx

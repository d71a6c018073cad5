#pragma once

/// \file
/// Kinds of primitives.

namespace kx
{

/// \brief How consecutive vertices of an array form primitives.
enum PrimitiveType
{
    Points,        ///< Each vertex a point.
    Lines,         ///< Each pair of vertices a line.
    LineStrip,     ///< A line through all vertices in order.
    Triangles,     ///< Each three vertices a triangle.
    TriangleStrip, ///< Each vertex after the first two a triangle with the two before it.
    TriangleFan, ///< Each vertex after the first two a triangle with the one before and the first.
    Quads        ///< Each four vertices a quadrilateral.
};

} // namespace kx

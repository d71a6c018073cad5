#include <kelmo/graphics/ShapeBatch.hpp>

#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/graphics/Shape.hpp>

namespace kx
{

void ShapeBatch::add(const Shape& shape)
{
    if (shape.fill.empty())
        return;
    const std::size_t index = transforms.size();
    transforms.push_back(shape.getTransform());
    // The fan as OpenGL takes it apart: triangle i is 0, i + 1, i + 2.
    const std::vector<Vertex>& fill = shape.fill;
    Piece piece{vertices.size(), 0, index, shape.texture};
    for (std::size_t i = 0; i + 2 < fill.size(); ++i)
        for (std::size_t corner : {std::size_t{0}, i + 1, i + 2})
            vertices.push_back(fill[corner]);
    piece.count = vertices.size() - piece.first;
    pieces.push_back(piece);
    if (shape.outline.empty())
        return;
    // The strip likewise: i, i + 1, i + 2, with the first two swapped in odd
    // triangles, so that every triangle keeps its winding.
    const std::vector<Vertex>& outline = shape.outline;
    piece = Piece{vertices.size(), 0, index, nullptr};
    for (std::size_t i = 0; i + 2 < outline.size(); ++i)
    {
        const bool odd = i % 2 == 1;
        for (std::size_t corner : {odd ? i + 1 : i, odd ? i : i + 1, i + 2})
            vertices.push_back(outline[corner]);
    }
    piece.count = vertices.size() - piece.first;
    pieces.push_back(piece);
}

void ShapeBatch::clear()
{
    vertices.clear();
    transforms.clear();
    pieces.clear();
}

std::size_t ShapeBatch::appendRun(std::size_t first, const Transform& parent) const
{
    // Each shape's transform is combined with the parent's as the shape's own
    // draw combines them.
    triangles.clear();
    const Texture* texture = pieces[first].texture;
    std::size_t end = first;
    for (; end < pieces.size() && pieces[end].texture == texture; ++end)
    {
        const Piece& piece = pieces[end];
        Transform combined = parent;
        combined.combine(transforms[piece.shape]);
        for (std::size_t i = piece.first; i < piece.first + piece.count; ++i)
        {
            Vertex vertex = vertices[i];
            vertex.position = combined.transformPoint(vertex.position);
            triangles.push_back(vertex);
        }
    }
    return end;
}

void ShapeBatch::draw(RenderTarget& target, RenderStates states) const
{
    const Transform parent = states.transform;
    states.transform = Transform::identity;
    triangles.reserve(vertices.size());
    for (std::size_t first = 0; first < pieces.size();)
    {
        states.texture = pieces[first].texture;
        first = appendRun(first, parent);
        target.draw(triangles.data(), triangles.size(), Triangles, states);
    }
}

} // namespace kx

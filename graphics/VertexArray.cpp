#include <kelmo/graphics/VertexArray.hpp>

#include "Bounds.hpp"

#include <kelmo/graphics/RenderTarget.hpp>

namespace kx
{

VertexArray::VertexArray() : primitiveType(Points) {}

VertexArray::VertexArray(PrimitiveType type, std::size_t vertexCount)
    : vertices(vertexCount), primitiveType(type)
{
}

FloatRect VertexArray::getBounds() const
{
    return priv::boundsOf(vertices.data(), vertices.size());
}

void VertexArray::draw(RenderTarget& target, RenderStates states) const
{
    target.draw(vertices.data(), vertices.size(), primitiveType, states);
}

} // namespace kx

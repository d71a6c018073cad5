#pragma once

#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/PrimitiveType.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace kx
{

/// \brief A growable list of vertices drawn as one primitive type.
///
/// A plain value: copying copies the vertices. It has no transform of its
/// own; the states it is drawn with place it.
class VertexArray : public Drawable
{
public:
    /// \brief No vertices, drawn as points.
    VertexArray();

    /// \brief vertexCount default vertices drawn as the type.
    explicit VertexArray(PrimitiveType type, std::size_t vertexCount = 0);

    /// \brief The number of vertices.
    std::size_t getVertexCount() const { return vertices.size(); }

    /// \brief The vertex at index; the index must be below the count.
    Vertex& operator[](std::size_t index) { return vertices[index]; }
    /// \brief The vertex at index; the index must be below the count.
    const Vertex& operator[](std::size_t index) const { return vertices[index]; }

    /// \brief Removes every vertex.
    void clear() { vertices.clear(); }

    /// \brief Keeps the first vertexCount vertices, adding default ones as needed.
    void resize(std::size_t vertexCount) { vertices.resize(vertexCount); }

    /// \brief Adds one vertex at the end.
    void append(const Vertex& vertex) { vertices.push_back(vertex); }

    /// \brief How the vertices form primitives.
    void setPrimitiveType(PrimitiveType type) { primitiveType = type; }
    /// \brief How the vertices form primitives.
    PrimitiveType getPrimitiveType() const { return primitiveType; }

    /// \brief The smallest rectangle holding every vertex position; empty
    /// when there are none.
    FloatRect getBounds() const;

protected:
    /// \brief Draws all vertices with the states as given.
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    std::vector<Vertex> vertices;
    PrimitiveType primitiveType;
};

} // namespace kx

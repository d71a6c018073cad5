#pragma once

/// \file
/// Lists of vertices.

#include <kelmo/graphics/Export.hpp>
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
class KELMO_GRAPHICS_API VertexArray : public Drawable
{
public:
    /// \brief No vertices, drawn as points.
    VertexArray();

    /// \brief vertexCount default vertices drawn as the type.
    /// \param type how the vertices form primitives
    /// \param vertexCount the number of vertices
    explicit VertexArray(PrimitiveType type, std::size_t vertexCount = 0);

    /// \brief The number of vertices.
    /// \return the count
    std::size_t getVertexCount() const { return vertices.size(); }

    /// \brief A vertex, to change.
    /// \param index below the count
    /// \return the vertex, valid until the array is resized
    Vertex& operator[](std::size_t index) { return vertices[index]; }
    /// \brief A vertex.
    /// \param index below the count
    /// \return the vertex, valid until the array is resized
    const Vertex& operator[](std::size_t index) const { return vertices[index]; }

    /// \brief Removes every vertex.
    void clear() { vertices.clear(); }

    /// \brief Keeps the first vertexCount vertices, adding default ones as needed.
    /// \param vertexCount the new count
    void resize(std::size_t vertexCount) { vertices.resize(vertexCount); }

    /// \brief Adds one vertex at the end.
    /// \param vertex the vertex, copied
    void append(const Vertex& vertex) { vertices.push_back(vertex); }

    /// \brief Sets how the vertices form primitives.
    /// \param type the primitive type
    void setPrimitiveType(PrimitiveType type) { primitiveType = type; }
    /// \brief How the vertices form primitives.
    /// \return the primitive type
    PrimitiveType getPrimitiveType() const { return primitiveType; }

    /// \brief The smallest rectangle holding every vertex position.
    /// \return local coordinates; empty when there are no vertices
    FloatRect getBounds() const;

protected:
    /// \brief Draws all vertices with the states as given.
    /// \param target where to draw
    /// \param states the caller's states
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    std::vector<Vertex> vertices;
    PrimitiveType primitiveType;
};

} // namespace kx

#pragma once

/// \file
/// Many shapes drawn with few draw calls.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace kx
{

class Shape;
class Texture;

/// \brief A list of shapes drawn in as few OpenGL draw calls as their
///        textures allow.
///
/// add() copies what a shape would draw at that moment: its fill and its
/// outline, their colours and texture coordinates, its transform and
/// texture. Drawing the batch then draws the same triangles as drawing those
/// shapes one by one, in the order they were added, with the same states:
/// one draw call for each run of consecutive pieces that share a texture,
/// where a shape's fill is drawn with its texture and its outline without
/// one. Untextured shapes, or textured ones without outlines, take one call
/// however many there are; textured shapes with outlines take two each.
///
/// The vertices are transformed on the CPU, where a shape drawn on its own
/// has OpenGL apply its transform: the pixels are the same wherever the
/// driver's matrix arithmetic rounds as the CPU's (Mesa's llvmpipe does).
/// Later changes to a shape do not reach the batch: clear() it and add the
/// shapes again. The batch does not own the textures: they must live as long
/// as the batch is drawn. A batch is drawn by one thread at a time.
///
/// \code
/// kx::ShapeBatch batch;
/// for (const kx::CircleShape& circle : circles)
///     batch.add(circle);
/// window.draw(batch);
/// \endcode
class KELMO_GRAPHICS_API ShapeBatch : public Drawable
{
public:
    /// \brief Appends the shape as it is now, drawn after those added before.
    /// \param shape the shape; a shape of fewer than three points adds nothing
    void add(const Shape& shape);
    /// \brief Forgets every shape; the memory is kept for the next ones.
    void clear();
    /// \brief How many shapes the batch holds.
    /// \return the number of shapes added since the last clear()
    std::size_t getShapeCount() const { return transforms.size(); }

protected:
    /// \brief Draws the shapes: one draw call per run of one texture.
    /// \param target where to draw
    /// \param states combined with each shape's own transform and texture
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    // The fill or the outline of one shape, as triangles in `vertices`.
    struct Piece
    {
        std::size_t first;
        std::size_t count;
        std::size_t shape; // its transform in `transforms`
        const Texture* texture;
    };

    std::size_t appendRun(std::size_t first, const Transform& parent) const;

    std::vector<Vertex> vertices; // untransformed
    std::vector<Transform> transforms;
    std::vector<Piece> pieces;
    mutable std::vector<Vertex> triangles; // the run being drawn, transformed
};

} // namespace kx

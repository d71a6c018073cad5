#pragma once

/// \file
/// Many sprites drawn with few draw calls.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace kx
{

class Sprite;
class Texture;

/// \brief A list of sprites drawn in as few OpenGL draw calls as their
///        textures allow.
///
/// add() copies what a sprite would draw at that moment: its quad, colour,
/// texture rectangle, transform and texture. Drawing the batch then gives
/// exactly the pixels of drawing those sprites one by one, in the order they
/// were added, with the same states; it makes one draw call for each run of
/// consecutive sprites that share a texture, so sprites of one texture take
/// one call however many there are. Later changes to a sprite do not reach
/// the batch: clear() it and add the sprites again.
///
/// Like a sprite, the batch does not own the textures: they must live as long
/// as the batch is drawn. Sprites without a texture are left out, as they
/// draw nothing. A batch is drawn by one thread at a time.
///
/// \code
/// kx::SpriteBatch batch;
/// for (const kx::Sprite& sprite : sprites)
///     batch.add(sprite);
/// window.draw(batch);
/// \endcode
class KELMO_GRAPHICS_API SpriteBatch : public Drawable
{
public:
    /// \brief Appends the sprite as it is now, drawn after those added before.
    /// \param sprite the sprite; nothing is added when it has no texture
    void add(const Sprite& sprite);

    /// \brief Forgets every sprite; the memory is kept for the next ones.
    void clear();

    /// \brief Makes room for that many sprites in all.
    /// \param count the number of sprites the batch will hold
    void reserve(std::size_t count);

    /// \brief How many sprites the batch holds.
    /// \return the number of sprites added since the last clear()
    std::size_t getSpriteCount() const { return items.size(); }

protected:
    /// \brief Draws the sprites: one draw call per run of one texture.
    /// \param target where to draw
    /// \param states combined with each sprite's own transform and texture
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    struct Item
    {
        Vertex corners[4];
        Transform transform;
        const Texture* texture;
    };

    std::size_t appendRun(std::size_t first, const Transform& parent) const;

    std::vector<Item> items;
    mutable std::vector<Vertex> triangles; // the run being drawn, transformed
};

} // namespace kx

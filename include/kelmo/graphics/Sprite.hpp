#pragma once

#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/Transformable.hpp>
#include <kelmo/graphics/Vertex.hpp>

namespace kx
{

class Texture;

// A textured rectangle showing part of a texture, placed by its transform.
// The texture is not owned and must outlive the sprite's draws.
class Sprite : public Drawable, public Transformable
{
public:
    // Shows the whole texture.
    explicit Sprite(const Texture& texture);
    ~Sprite() override = default;

    // With resetRect, or when the sprite shows nothing yet, the rectangle
    // becomes the whole new texture; otherwise it is kept.
    void setTexture(const Texture& texture, bool resetRect = false);
    const Texture* getTexture() const { return texture; }

    // In texels. A negative width or height mirrors the image in place.
    void setTextureRect(const IntRect& rect);
    const IntRect& getTextureRect() const { return textureRect; }

    /// \brief The colour the texture is modulated with (White, the default,
    /// shows it unchanged); its alpha fades the sprite.
    void setColor(const Color& color);
    /// \brief The colour the texture is modulated with.
    const Color& getColor() const { return vertices[0].color; }

    /// \brief The rectangle the sprite covers in its own coordinates: (0, 0)
    /// and the absolute size of the texture rectangle.
    FloatRect getLocalBounds() const;

    /// \brief The smallest axis-aligned rectangle holding the sprite once
    /// placed by getTransform().
    FloatRect getGlobalBounds() const;

    // Top-left, bottom-left, top-right, bottom-right: a triangle strip.
    const Vertex* getVertices() const { return vertices; }

protected:
    void draw(RenderTarget& target, RenderStates states) const override;

private:
    void updateVertices();

    Vertex vertices[4];
    const Texture* texture;
    IntRect textureRect;
};

} // namespace kx

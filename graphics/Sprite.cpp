#include <kelmo/graphics/Sprite.hpp>

#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <cmath>

namespace kx
{

Sprite::Sprite() : texture(nullptr), textureRect()
{
    updateVertices();
}

Sprite::Sprite(const Texture& texture) : texture(nullptr), textureRect()
{
    setTexture(texture, false);
}

void Sprite::setTexture(const Texture& newTexture, bool resetRect)
{
    if (resetRect || (texture == nullptr && textureRect == IntRect()))
    {
        const Vector2u size = newTexture.getSize();
        setTextureRect(IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
    }
    texture = &newTexture;
}

void Sprite::setTextureRect(const IntRect& rect)
{
    if (rect == textureRect)
        return;
    textureRect = rect;
    updateVertices();
}

void Sprite::setColor(const Color& color)
{
    for (Vertex& vertex : vertices)
        vertex.color = color;
}

FloatRect Sprite::getLocalBounds() const
{
    // The bottom-right vertex holds the absolute size.
    return FloatRect(0.f, 0.f, vertices[3].position.x, vertices[3].position.y);
}

FloatRect Sprite::getGlobalBounds() const
{
    return getTransform().transformRect(getLocalBounds());
}

void Sprite::updateVertices()
{
    // Taken in float: the absolute value of the most negative int overflows.
    const float width = std::fabs(static_cast<float>(textureRect.width));
    const float height = std::fabs(static_cast<float>(textureRect.height));
    vertices[0].position = Vector2f(0, 0);
    vertices[1].position = Vector2f(0, height);
    vertices[2].position = Vector2f(width, 0);
    vertices[3].position = Vector2f(width, height);

    // The coordinates keep the rectangle's sign, so a negative size mirrors.
    const float left = static_cast<float>(textureRect.left);
    const float right = static_cast<float>(textureRect.width) + left;
    const float top = static_cast<float>(textureRect.top);
    const float bottom = static_cast<float>(textureRect.height) + top;
    vertices[0].texCoords = Vector2f(left, top);
    vertices[1].texCoords = Vector2f(left, bottom);
    vertices[2].texCoords = Vector2f(right, top);
    vertices[3].texCoords = Vector2f(right, bottom);
}

void Sprite::draw(RenderTarget& target, RenderStates states) const
{
    if (texture == nullptr)
        return;
    states.transform.combine(getTransform());
    states.texture = texture;
    target.draw(vertices, 4, TriangleStrip, states);
}

} // namespace kx

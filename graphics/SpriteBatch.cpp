#include <kelmo/graphics/SpriteBatch.hpp>

#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/graphics/Sprite.hpp>

namespace kx
{

namespace
{

// A sprite's strip of four corners as two triangles, in the order OpenGL
// takes them from the strip, so the rasteriser sees the same triangles.
constexpr int stripAsTriangles[6] = {0, 1, 2, 2, 1, 3};

} // namespace

void SpriteBatch::add(const Sprite& sprite)
{
    if (sprite.getTexture() == nullptr)
        return;
    Item item;
    const Vertex* corners = sprite.getVertices();
    for (int i = 0; i < 4; ++i)
        item.corners[i] = corners[i];
    item.transform = sprite.getTransform();
    item.texture = sprite.getTexture();
    items.push_back(item);
}

void SpriteBatch::clear()
{
    items.clear();
}

void SpriteBatch::reserve(std::size_t count)
{
    items.reserve(count);
}

std::size_t SpriteBatch::appendRun(std::size_t first, const Transform& parent) const
{
    // The corners are transformed on the CPU with the product a sprite's own
    // draw makes, which is what the target does for a quad: the same floats.
    triangles.clear();
    const Texture* texture = items[first].texture;
    std::size_t end = first;
    for (; end < items.size() && items[end].texture == texture; ++end)
    {
        const Item& item = items[end];
        Transform combined = parent;
        combined *= item.transform;
        Vertex corners[4];
        for (int i = 0; i < 4; ++i)
        {
            corners[i] = item.corners[i];
            corners[i].position = combined.transformPoint(item.corners[i].position);
        }
        for (int index : stripAsTriangles)
            triangles.push_back(corners[index]);
    }
    return end;
}

void SpriteBatch::draw(RenderTarget& target, RenderStates states) const
{
    const Transform parent = states.transform;
    states.transform = Transform::identity;
    triangles.reserve(6 * items.size());
    for (std::size_t first = 0; first < items.size();)
    {
        states.texture = items[first].texture;
        first = appendRun(first, parent);
        target.draw(triangles.data(), triangles.size(), Triangles, states);
    }
}

} // namespace kx

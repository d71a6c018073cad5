#include <kelmo/graphics/Shape.hpp>

#include "Bounds.hpp"

#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <cmath>

namespace kx
{
namespace
{

float dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}

// The unit normal of the edge from a to b that points away from the centre;
// (0, 0) for an edge of no length.
Vector2f outwardNormal(const Vector2f& a, const Vector2f& b, const Vector2f& centre)
{
    Vector2f normal(a.y - b.y, b.x - a.x);
    const float length = std::sqrt(dot(normal, normal));
    if (length == 0.f)
        return Vector2f(0.f, 0.f);
    normal = Vector2f(normal.x / length, normal.y / length);
    if (dot(normal, Vector2f(centre.x - a.x, centre.y - a.y)) > 0.f)
        normal = Vector2f(-normal.x, -normal.y);
    return normal;
}

// The corner's offset for a band of thickness 1: along the bisector of the
// two edge normals, long enough that both edges move by exactly 1.
Vector2f mitreOffset(const Vector2f& before, const Vector2f& after)
{
    const float factor = 1.f + dot(before, after);
    if (factor <= 0.f)
        return before; // a spike turning back on itself: no finite mitre
    return Vector2f((before.x + after.x) / factor, (before.y + after.y) / factor);
}

Vector2f centreOf(const FloatRect& rect)
{
    return Vector2f(rect.left + rect.width / 2.f, rect.top + rect.height / 2.f);
}

// The mean of the points: strictly inside a convex shape, where the centre of
// its bounds may lie on an edge (a right triangle's hypotenuse) or outside.
Vector2f meanOf(const Vertex* points, std::size_t count)
{
    Vector2f sum(0.f, 0.f);
    for (std::size_t i = 0; i < count; ++i)
        sum = Vector2f(sum.x + points[i].position.x, sum.y + points[i].position.y);
    const auto n = static_cast<float>(count);
    return Vector2f(sum.x / n, sum.y / n);
}

float fractionAlong(float value, float start, float length)
{
    return length == 0.f ? 0.f : (value - start) / length;
}

} // namespace

Shape::Shape()
    : texture(nullptr), textureRect(), fillColor(255, 255, 255, 255),
      outlineColor(255, 255, 255, 255), outlineThickness(0.f), insideBounds(), bounds()
{
}

void Shape::setTexture(const Texture* newTexture, bool resetRect)
{
    if (newTexture != nullptr && (resetRect || (texture == nullptr && textureRect == IntRect())))
    {
        const Vector2u size = newTexture->getSize();
        setTextureRect(IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
    }
    texture = newTexture;
}

void Shape::setTextureRect(const IntRect& rect)
{
    textureRect = rect;
    updateTexCoords();
}

void Shape::setFillColor(const Color& color)
{
    fillColor = color;
    updateFillColors();
}

void Shape::setOutlineColor(const Color& color)
{
    outlineColor = color;
    updateOutlineColors();
}

void Shape::setOutlineThickness(float thickness)
{
    outlineThickness = thickness;
    update();
}

FloatRect Shape::getLocalBounds() const
{
    return bounds;
}

FloatRect Shape::getGlobalBounds() const
{
    return getTransform().transformRect(getLocalBounds());
}

void Shape::update()
{
    const std::size_t count = getPointCount();
    if (count < 3)
    {
        fill.clear();
        outline.clear();
        insideBounds = bounds = FloatRect();
        return;
    }
    fill.resize(count + 2);
    for (std::size_t i = 0; i < count; ++i)
        fill[i + 1].position = getPoint(i);
    fill[count + 1].position = fill[1].position;
    insideBounds = priv::boundsOf(fill.data() + 1, count);
    fill[0].position = centreOf(insideBounds);

    updateFillColors();
    updateTexCoords();
    updateOutline();
}

void Shape::updateFillColors()
{
    for (Vertex& vertex : fill)
        vertex.color = fillColor;
}

void Shape::updateTexCoords()
{
    const auto left = static_cast<float>(textureRect.left);
    const auto top = static_cast<float>(textureRect.top);
    const auto width = static_cast<float>(textureRect.width);
    const auto height = static_cast<float>(textureRect.height);
    for (Vertex& vertex : fill)
    {
        const float u = fractionAlong(vertex.position.x, insideBounds.left, insideBounds.width);
        const float v = fractionAlong(vertex.position.y, insideBounds.top, insideBounds.height);
        vertex.texCoords = Vector2f(left + u * width, top + v * height);
    }
}

void Shape::updateOutline()
{
    if (outlineThickness == 0.f)
    {
        outline.clear();
        bounds = insideBounds;
        return;
    }
    const std::size_t count = fill.size() - 2;
    const Vector2f centre = meanOf(fill.data() + 1, count);
    outline.resize((count + 1) * 2);
    for (std::size_t i = 0; i < count; ++i)
    {
        // fill[1 .. count] hold the points; neighbours wrap around.
        const Vector2f& previous = fill[i == 0 ? count : i].position;
        const Vector2f& point = fill[i + 1].position;
        const Vector2f& next = fill[i + 2].position;
        const Vector2f offset =
            mitreOffset(outwardNormal(previous, point, centre), outwardNormal(point, next, centre));
        outline[i * 2].position = point;
        outline[i * 2 + 1].position =
            Vector2f(point.x + offset.x * outlineThickness, point.y + offset.y * outlineThickness);
    }
    outline[count * 2] = outline[0];
    outline[count * 2 + 1] = outline[1];
    updateOutlineColors();
    bounds = priv::boundsOf(outline.data(), outline.size());
}

void Shape::updateOutlineColors()
{
    for (Vertex& vertex : outline)
        vertex.color = outlineColor;
}

void Shape::draw(RenderTarget& target, RenderStates states) const
{
    states.transform.combine(getTransform());
    states.texture = texture;
    target.draw(fill.data(), fill.size(), TriangleFan, states);
    if (!outline.empty())
    {
        states.texture = nullptr;
        target.draw(outline.data(), outline.size(), TriangleStrip, states);
    }
}

} // namespace kx

#include <kelmo/graphics/Text.hpp>

#include "Bounds.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/graphics/Texture.hpp>
#include <kelmo/system/Err.hpp>

#include <atomic>
#include <cmath>

namespace kx
{

namespace
{
// One line for the whole process about texts without a font.
std::atomic<bool> missingFontWarned{false};

// Tab stops are every four spaces from the start of the line.
float nextTabStop(float x, float spaceAdvance)
{
    const float tabWidth = 4.f * spaceAdvance;
    if (!(tabWidth > 0.f))
        return x;
    return (std::floor(x / tabWidth) + 1.f) * tabWidth;
}
} // namespace

Text::Text()
    : font(nullptr), characterSize(30), letterSpacing(0.f), fillColor(255, 255, 255, 255), bounds(),
      geometryOutdated(true)
{
}

Text::Text(const String& string, const Font& font, std::uint32_t characterSize)
    : string(string), font(&font), characterSize(characterSize), letterSpacing(0.f),
      fillColor(255, 255, 255, 255), bounds(), geometryOutdated(true)
{
}

void Text::setString(const String& newString)
{
    if (newString == string)
        return;
    string = newString;
    geometryOutdated = true;
}

void Text::setFont(const Font& newFont)
{
    font = &newFont;
    geometryOutdated = true;
}

void Text::setCharacterSize(std::uint32_t size)
{
    characterSize = size;
    geometryOutdated = true;
}

void Text::setLetterSpacing(float pixels)
{
    letterSpacing = pixels;
    geometryOutdated = true;
}

void Text::setFillColor(const Color& color)
{
    fillColor = color;
    for (Vertex& vertex : vertices)
        vertex.color = color;
}

FloatRect Text::getLocalBounds() const
{
    ensureGeometry();
    return bounds;
}

FloatRect Text::getGlobalBounds() const
{
    return getTransform().transformRect(getLocalBounds());
}

void Text::ensureGeometry() const
{
    if (!geometryOutdated && (font == nullptr || font->generation == fontGeneration))
        return;
    geometryOutdated = false;
    fontGeneration = font ? font->generation : 0;
    vertices.clear();
    if (font == nullptr)
    {
        bounds = FloatRect();
        return;
    }

    const float lineSpacing = font->getLineSpacing(characterSize);
    const float spaceAdvance = font->getGlyph(U' ', characterSize).advance + letterSpacing;
    float x = 0.f;
    float y = static_cast<float>(characterSize);
    char32_t previous = 0;
    for (char32_t codePoint : string.data())
    {
        x += font->getKerning(previous, codePoint, characterSize);
        previous = codePoint;
        if (codePoint == U'\n')
        {
            x = 0.f;
            y += lineSpacing;
            continue;
        }
        if (codePoint == U'\t')
        {
            x = nextTabStop(x, spaceAdvance);
            continue;
        }
        const Glyph& glyph = font->getGlyph(codePoint, characterSize);
        if (glyph.textureRect != IntRect())
            addGlyphQuad(x, y, glyph.bounds, glyph.textureRect);
        x += glyph.advance + letterSpacing;
    }
    bounds = priv::boundsOf(vertices.data(), vertices.size());
}

void Text::addGlyphQuad(float x, float y, const FloatRect& glyphBounds, const IntRect& texels) const
{
    const float left = x + glyphBounds.left;
    const float top = y + glyphBounds.top;
    const float right = left + glyphBounds.width;
    const float bottom = top + glyphBounds.height;
    const auto u0 = static_cast<float>(texels.left);
    const auto v0 = static_cast<float>(texels.top);
    const auto u1 = static_cast<float>(texels.left + texels.width);
    const auto v1 = static_cast<float>(texels.top + texels.height);
    const Vertex corners[6] = {
        {{left, top}, fillColor, {u0, v0}},    {{right, top}, fillColor, {u1, v0}},
        {{left, bottom}, fillColor, {u0, v1}}, {{left, bottom}, fillColor, {u0, v1}},
        {{right, top}, fillColor, {u1, v0}},   {{right, bottom}, fillColor, {u1, v1}}};
    vertices.insert(vertices.end(), corners, corners + 6);
}

void Text::draw(RenderTarget& target, RenderStates states) const
{
    ensureGeometry();
    if (font == nullptr && !string.empty() && !missingFontWarned.exchange(true))
        err() << "A text without a font draws nothing: give it one with Text::setFont" << std::endl;
    if (font == nullptr || vertices.empty())
        return;
    states.transform *= getTransform();
    states.texture = &font->getTexture(characterSize);
    target.draw(vertices.data(), vertices.size(), Triangles, states);
}

} // namespace kx

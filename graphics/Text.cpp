/*
 * Turns a string into coloured, textured triangles for one font and character size. The setters
 * that affect layout mark the geometry outdated, and ensureGeometry rebuilds the vertices and
 * bounds when a bounds query or a draw next needs them, so several changes in a row cost one
 * layout. Drawing then passes the cached vertices to the target with the font's texture for that
 * size. The font is kept by address and has to outlive the text's use of it.
 */
#include <kelmo/graphics/Text.hpp>

#include "FontInternals.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/graphics/Texture.hpp>
#include <kelmo/system/Err.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace kx
{

namespace
{
// One line for the whole process about texts without a font.
std::atomic<bool> missingFontWarned{false};

// Tab stops are every four spaces from the start of the line.
float nextTabStop(float x, float spaceAdvance)
{
    // With a space of 8 the stops lie 32 apart: x 10 moves to 32, and x 32 moves on to 64, since a
    // stop already reached counts as passed.
    const float tabWidth = 4.f * spaceAdvance;
    // Written as a negation so that a NaN width is caught along with zero and negative ones, which
    // a strongly negative letter spacing can give.
    if (!(tabWidth > 0.f))
        return x;
    return (std::floor(x / tabWidth) + 1.f) * tabWidth;
}

// The smallest rectangle holding every quad added so far.
struct QuadBounds
{
    bool any = false;
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;

    void add(float quadLeft, float quadTop, float quadRight, float quadBottom)
    {
        // The first quad replaces the zeros; a minimum against them would stretch the box to the
        // origin.
        if (!any)
        {
            *this = QuadBounds{true, quadLeft, quadTop, quadRight, quadBottom};
            return;
        }
        left = std::min(left, quadLeft);
        top = std::min(top, quadTop);
        right = std::max(right, quadRight);
        bottom = std::max(bottom, quadBottom);
    }

    FloatRect rect() const { return FloatRect(left, top, right - left, bottom - top); }
};

// Two triangles covering the glyph's texels placed with its top-left corner
// at left, top.
void addGlyphQuad(std::vector<Vertex>& vertices, const Color& color, float left, float top,
                  float right, float bottom, const IntRect& texels)
{
    const auto u0 = static_cast<float>(texels.left);
    const auto v0 = static_cast<float>(texels.top);
    const auto u1 = static_cast<float>(texels.left + texels.width);
    const auto v1 = static_cast<float>(texels.top + texels.height);
    const Vertex corners[6] = {
        {{left, top}, color, {u0, v0}},    {{right, top}, color, {u1, v0}},
        {{left, bottom}, color, {u0, v1}}, {{left, bottom}, color, {u0, v1}},
        {{right, top}, color, {u1, v0}},   {{right, bottom}, color, {u1, v1}}};
    vertices.insert(vertices.end(), corners, corners + 6);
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
    // Colour does not move any glyph, so existing vertices are repainted without a new layout; a
    // later rebuild uses fillColor.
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
    // The vertices hold texel rectangles taken from the font, so a changed font generation
    // outdates them even when no setter was called.
    if (!geometryOutdated && (font == nullptr || font->generation == fontGeneration))
        return;
    // Cleared before the early return below, so a text without a font or page is not laid out
    // again on every call.
    geometryOutdated = false;
    fontGeneration = font ? font->generation : 0;
    vertices.clear();
    bounds = FloatRect();
    priv::FontPage* page = font ? priv::FontInternals::page(*font, characterSize) : nullptr;
    if (page == nullptr)
        return;

    using priv::FontInternals;
    const float lineSpacing = font->getLineSpacing(characterSize);
    // Letter spacing counts here too: an advance of 8 with spacing 2 puts the tab stops 40 apart.
    const float spaceAdvance =
        FontInternals::glyph(*font, *page, U' ', characterSize).advance + letterSpacing;
    vertices.reserve(6 * string.data().size());
    QuadBounds quads;
    float x = 0.f;
    float y = static_cast<float>(characterSize);
    char32_t previous = 0;
    for (char32_t codePoint : string.data())
    {
        x += FontInternals::kerning(*font, *page, previous, codePoint, characterSize);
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
        const Glyph& glyph = FontInternals::glyph(*font, *page, codePoint, characterSize);
        // Glyphs without texels, as a space usually is, add no quad but still advance x, so the
        // bounds leave trailing ones out.
        if (glyph.textureRect != IntRect())
        {
            const float left = x + glyph.bounds.left;
            const float top = y + glyph.bounds.top;
            const float right = left + glyph.bounds.width;
            const float bottom = top + glyph.bounds.height;
            addGlyphQuad(vertices, fillColor, left, top, right, bottom, glyph.textureRect);
            quads.add(left, top, right, bottom);
        }
        x += glyph.advance + letterSpacing;
    }
    if (quads.any)
        bounds = quads.rect();
}

void Text::draw(RenderTarget& target, RenderStates states) const
{
    ensureGeometry();
    // The exchange comes last, so a text that has a font or is empty does not use up the single
    // warning.
    if (font == nullptr && !string.empty() && !missingFontWarned.exchange(true))
        err() << "A text without a font draws nothing: give it one with Text::setFont" << std::endl;
    if (font == nullptr || vertices.empty())
        return;
    states.transform *= getTransform();
    states.texture = &font->getTexture(characterSize);
    target.draw(vertices.data(), vertices.size(), Triangles, states);
}

} // namespace kx

#include "FontPage.hpp"

#include <kelmo/system/Err.hpp>

#include <algorithm>
#include <cstddef>
#include <ostream>

namespace kx
{
namespace priv
{
namespace
{

// Empty texels around each glyph, so that filtering never blends in a
// neighbour.
constexpr std::uint32_t padding = 1;
constexpr std::uint32_t initialSize = 128;

// White with no coverage.
void clearTexels(std::vector<std::uint8_t>& texels, std::size_t count)
{
    texels.assign(count * 4, 0);
    for (std::size_t i = 0; i < count; ++i)
        texels[i * 4] = texels[i * 4 + 1] = texels[i * 4 + 2] = 255;
}

} // namespace

FontPage::FontPage() : width(initialSize), height(initialSize), nextRowTop(0)
{
    clearTexels(texels, static_cast<std::size_t>(width) * height);
    createTexture();
}

void FontPage::reportFull()
{
    err() << "Failed to add a new character to the font: the maximum texture size has been "
          << "reached" << std::endl;
}

void FontPage::createTexture()
{
    if (texture.create(width, height))
        texture.update(texels.data(), width, height, 0, 0);
}

FontPage::Row* FontPage::existingRowFor(std::uint32_t glyphWidth, std::uint32_t glyphHeight)
{
    // Tall enough but not much taller, with room on the right.
    for (Row& row : rows)
    {
        const bool heightFits = glyphHeight <= row.height && row.height <= glyphHeight * 13 / 10;
        if (heightFits && row.used + glyphWidth <= width)
            return &row;
    }
    return nullptr;
}

FontPage::Row* FontPage::rowFor(std::uint32_t glyphWidth, std::uint32_t glyphHeight)
{
    for (;;)
    {
        if (Row* row = existingRowFor(glyphWidth, glyphHeight))
            return row;
        if (glyphWidth <= width && nextRowTop + glyphHeight <= height)
        {
            rows.push_back(Row{nextRowTop, glyphHeight, 0});
            nextRowTop += glyphHeight;
            return &rows.back();
        }
        if (!grow(glyphWidth))
            return nullptr;
    }
}

// Doubles the height while it can, so rows stay short, and the width when the
// glyph is wider than the page or the height is at the maximum.
bool FontPage::grow(std::uint32_t glyphWidth)
{
    const std::uint32_t maximum = Texture::getMaximumSize();
    std::uint32_t newWidth = width;
    std::uint32_t newHeight = height;
    if (glyphWidth <= width && height <= maximum / 2)
        newHeight = height * 2;
    else if (width <= maximum / 2)
        newWidth = width * 2;
    else
    {
        reportFull();
        return false;
    }

    std::vector<std::uint8_t> grown;
    clearTexels(grown, static_cast<std::size_t>(newWidth) * newHeight);
    for (std::uint32_t y = 0; y < height; ++y)
        std::copy_n(texels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4, width * 4,
                    grown.begin() + static_cast<std::ptrdiff_t>(y) * newWidth * 4);
    texels.swap(grown);
    width = newWidth;
    height = newHeight;
    createTexture();
    return true;
}

IntRect FontPage::add(std::uint32_t glyphWidth, std::uint32_t glyphHeight,
                      const std::uint8_t* coverage)
{
    Row* row = rowFor(glyphWidth + 2 * padding, glyphHeight + 2 * padding);
    if (row == nullptr)
        return IntRect();
    const std::uint32_t left = row->used + padding;
    const std::uint32_t top = row->top + padding;
    row->used += glyphWidth + 2 * padding;

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(glyphWidth) * glyphHeight * 4, 255);
    for (std::size_t i = 0; i < static_cast<std::size_t>(glyphWidth) * glyphHeight; ++i)
        pixels[i * 4 + 3] = coverage[i];
    for (std::uint32_t y = 0; y < glyphHeight; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * glyphWidth * 4,
                    glyphWidth * 4,
                    texels.begin() + (static_cast<std::ptrdiff_t>(top + y) * width + left) * 4);
    texture.update(pixels.data(), glyphWidth, glyphHeight, left, top);
    return IntRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(glyphWidth),
                   static_cast<int>(glyphHeight));
}

} // namespace priv
} // namespace kx

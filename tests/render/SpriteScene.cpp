#include "SpriteScene.hpp"

#include <cstdlib>
#include <sstream>

namespace rendertest
{
namespace
{

constexpr int viewWidth = 300;
constexpr int viewHeight = 400;
constexpr std::uint32_t black = 0xFF000000u;

// The scene's geometry worked out by hand: local point (u, v) of the sprite
// goes to (150 - (v - 16), 200 + (u - 32)) by the turn about the centre
// (16 units up the picture is 16 pixels right on screen), and shows texel
// (64 - u, v) because the rectangle runs from 64 to 0. So screen point
// (X, Y) shows texel (232 - Y, 166 - X).
bool colourAt(double X, double Y, std::uint32_t& colour)
{
    const double texelX = 232.0 - Y;
    const double texelY = 166.0 - X;
    if (texelX < 0 || texelX >= pictureWidth || texelY < 0 || texelY >= pictureHeight)
    {
        colour = black;
        return true;
    }
    colour = pictureTexel(static_cast<int>(texelX), static_cast<int>(texelY));
    return true;
}

bool channelsClose(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 8)
            return false;
    return true;
}

} // namespace

SpriteScene::SpriteScene(kx::WindowHandle view)
    : texture(makePictureTexture()), window(view), sprite(*texture)
{
    sprite.setTextureRect(kx::IntRect(pictureWidth, 0, -pictureWidth, pictureHeight));
    sprite.setOrigin(pictureWidth * 0.5f, pictureHeight * 0.5f);
    sprite.setRotation(90);
    sprite.setPosition(150, 200);
}

void SpriteScene::draw()
{
    window.clear(kx::Color(0, 0, 0, 255));
    window.draw(sprite);
}

bool expectedPixel(int x, int y, std::uint32_t& colour)
{
    // A pixel whose centre and the points a pixel away all agree is clear.
    std::uint32_t centre = 0;
    colourAt(x + 0.5, y + 0.5, centre);
    const double offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : offsets)
    {
        std::uint32_t around = 0;
        colourAt(x + 0.5 + offset[0], y + 0.5 + offset[1], around);
        if (around != centre)
            return false;
    }
    colour = centre;
    return true;
}

std::string comparePicture(const std::function<std::uint32_t(int x, int y)>& pixel)
{
    std::ostringstream mismatches;
    int count = 0;
    int checkedInside = 0;
    for (int y = 0; y < viewHeight; ++y)
        for (int x = 0; x < viewWidth; ++x)
        {
            std::uint32_t expected = 0;
            if (!expectedPixel(x, y, expected))
                continue;
            if (expected != black)
                ++checkedInside;
            const std::uint32_t actual = pixel(x, y);
            if (!channelsClose(actual, expected) && ++count <= 8)
                mismatches << "(" << x << ", " << y << "): " << std::hex << actual << " instead of "
                           << expected << std::dec << "\n";
        }
    if (checkedInside < 1000)
        mismatches << "only " << checkedInside << " pixels of the picture checked\n";
    if (count > 0)
        mismatches << count << " pixels differ\n";
    return mismatches.str();
}

} // namespace rendertest

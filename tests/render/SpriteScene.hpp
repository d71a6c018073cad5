// The picture drawn by a sprite that is mirrored by a negative rectangle,
// turned 90 degrees about its centre and moved to the middle of a 300 by 400
// view; and where each of its texels must land.
#pragma once

#include "RenderTestSupport.hpp"

#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Sprite.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rendertest
{

struct SpriteScene
{
    explicit SpriteScene(kx::WindowHandle view);

    // Clears to black and draws the sprite; the frame is not presented.
    void draw();

    std::unique_ptr<kx::Texture> texture;
    kx::RenderWindow window;
    kx::Sprite sprite;
};

// The colour (0xAABBGGRR) pixel (x, y) of the view must have, or false when
// the pixel lies on an edge between colours, where filtering may go either
// way.
bool expectedPixel(int x, int y, std::uint32_t& colour);

// Compares every pixel of the 300 by 400 view that has a clear expectation;
// empty when all match, else the first mismatches.
std::string comparePicture(const std::function<std::uint32_t(int x, int y)>& pixel);

} // namespace rendertest

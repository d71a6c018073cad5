// What the batch tests share: the draw calls an action makes, as the
// stand-in's recording driver counts them, and a render texture's pixels.
#pragma once

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderTexture.hpp>

#include <standin/gl_control.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace batchtest
{

inline std::size_t drawCallsOf(const std::function<void()>& action)
{
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    action();
    standin::recordGlCalls(false);
    const std::size_t calls = standin::recordedGlCallCount("glDrawArrays");
    standin::clearRecordedGlCalls();
    return calls;
}

// RGBA bytes, rows from the top.
inline std::vector<std::uint8_t> pixelsOf(kx::RenderTexture& target)
{
    target.display();
    const kx::Image image = target.getTexture().copyToImage();
    const std::uint8_t* bytes = image.getPixelData();
    return std::vector<std::uint8_t>(bytes, bytes + 4 * image.getSize().x * image.getSize().y);
}

} // namespace batchtest

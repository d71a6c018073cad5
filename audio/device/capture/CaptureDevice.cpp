/*
 * Keeps the render callback between start() and stop() and runs it on demand, on the thread that
 * calls render(), without locking.
 */
#include "CaptureDevice.hpp"

namespace kx::priv
{
bool CaptureDevice::start(RenderCallback render)
{
    callback = std::move(render);
    return true;
}

void CaptureDevice::stop()
{
    callback = nullptr;
}

std::vector<float> CaptureDevice::render(std::size_t frames)
{
    std::vector<float> out(frames * playing.channelCount, 0.0f);
    if (callback && frames > 0)
        callback(out.data(), frames);
    return out;
}

} // namespace kx::priv

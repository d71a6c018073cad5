#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace kx::priv
{
/// The frame layout an output device plays: interleaved 32-bit float samples
/// in [-1, 1], channelCount of them per frame.
struct AudioFormat
{
    unsigned sampleRate = 44100;
    unsigned channelCount = 2;
};

/// Fills exactly `frames` frames at `out` (channelCount floats each). Called
/// on the device's own thread only, never while the device is stopped.
using RenderCallback = std::function<void(float* out, std::size_t frames)>;

/// One output device pulling frames from the mixer. Devices differ in where
/// the frames go (the system's output, a capture buffer, nowhere) and in
/// who paces the pulling (the device's clock, or a test asking for frames).
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;

    /// The format the device actually plays (it may differ from the one asked
    /// for); the mixer renders in this format.
    virtual AudioFormat format() const = 0;

    /// Starts pulling frames through `render`; false (with one error line) if
    /// the device cannot start.
    virtual bool start(RenderCallback render) = 0;

    /// Stops pulling and returns once the device's thread has ended and the
    /// frames already rendered have been played; no call of the callback
    /// runs after it returns. Calling it on a stopped device does nothing.
    virtual void stop() = 0;

    /// How many times the device ran dry and played silence in place of
    /// frames it had not been given in time.
    virtual std::uint64_t underrunCount() const = 0;
};

/// Opens the operating system's default output (WASAPI on Windows, ALSA on
/// Linux), chosen at build time; null (with one error line naming why) when
/// none can be opened, so that the caller can fall back to the null device.
std::unique_ptr<AudioDevice> openSystemDevice(const AudioFormat& wanted);

} // namespace kx::priv

#pragma once

#include "Voice.hpp"
#include "device/AudioDevice.hpp"

#include <kelmo/audio/Vector3.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kx::priv
{
/// The library's mixer: every voice, the listener and the one output device
/// that pulls frames from it. Made with the first source and kept while any
/// source or holder keeps it.
///
/// The device thread runs render() alone: it takes the lock twice per block,
/// each time for a copy (the voices' controls, then their progress back),
/// and allocates nothing. The application's threads take the same lock to
/// change a voice, never for long.
class Mixer
{
public:
    /// The mixer, made on first use with `device` or, without one, the
    /// system's output (the null device when none opens); given a device
    /// while it exists, it moves to that device.
    static std::shared_ptr<Mixer> get(std::unique_ptr<AudioDevice> device = nullptr);

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    std::mutex& mutex() { return lock; }
    AudioFormat format() const { return deviceFormat; }
    AudioDevice& device() const { return *output; }

    void attach(Voice& voice);
    void detach(Voice& voice);
    /// Returns once no block started before the call is still being mixed.
    /// Call without holding the lock.
    void waitForRender();

    /// Mixes `frames` frames of the device's format into `out`.
    void render(float* out, std::size_t frames);

private:
    struct Entry
    {
        Voice* voice;
        VoiceControl control;
        bool finished;
    };

    void useDevice(std::unique_ptr<AudioDevice> device);
    void takeSnapshot();
    void writeBack();
    void mixEntry(Entry& entry, float* out, std::size_t frames);

    std::mutex lock;
    std::unique_ptr<AudioDevice> output;
    AudioFormat deviceFormat;
    std::vector<Voice*> voices;
    std::vector<Entry> snapshot;
    float snapshotVolume = 1;
    Vector3f snapshotListener;
    bool rendering = false;
    std::atomic<std::uint64_t> renderCount{0};
};

/// The listener's settings, kept apart from the mixer so that they hold
/// while no mixer exists. Guarded by their own short lock.
struct ListenerState
{
    float globalVolume = 1;
    Vector3f position;
};
ListenerState listenerState();
void setListenerState(const ListenerState& state);

/// The soft limit applied to every mixed sample: values within +-0.875 are
/// kept exactly, larger ones bend towards +-1, which they never reach (with
/// u the excess over 0.875 in eighths: 0.875 + 0.125 * u / (1 + u)).
inline float softLimit(float sample)
{
    constexpr float start = 0.875f;
    const float size = sample < 0 ? -sample : sample;
    if (!(size > start))
        return sample;
    const float over = (size - start) / (1.0f - start);
    const float bent = start + (1.0f - start) * (over / (1.0f + over));
    return sample < 0 ? -bent : bent;
}

} // namespace kx::priv

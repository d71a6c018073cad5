#include <kelmo/audio/AudioSource.hpp>

#include "Mixer.hpp"

#include <algorithm>

namespace kx
{
namespace
{
/// Runs `change` on the voice's control under the mixer's lock.
template <typename Change> void steer(priv::Voice& voice, Change change)
{
    const std::lock_guard<std::mutex> guard(voice.mixer().mutex());
    change(voice.control);
}

template <typename Read> auto look(const priv::Voice& voice, Read read)
{
    const std::lock_guard<std::mutex> guard(voice.mixer().mutex());
    return read(voice.control);
}
} // namespace

AudioSource::AudioSource(std::unique_ptr<priv::Voice> voice) : voice(std::move(voice)) {}

AudioSource::~AudioSource() = default;

priv::Voice& AudioSource::getVoice() const
{
    return *voice;
}

AudioSource::Status AudioSource::getStatus() const
{
    return look(*voice, [](const priv::VoiceControl& c) { return c.status; });
}

void AudioSource::setVolume(float volume)
{
    steer(*voice, [&](priv::VoiceControl& c) { c.volume = std::max(volume, 0.0f); });
}

float AudioSource::getVolume() const
{
    return look(*voice, [](const priv::VoiceControl& c) { return c.volume; });
}

void AudioSource::setPitch(float pitch)
{
    steer(*voice, [&](priv::VoiceControl& c)
          { c.pitch = std::clamp(pitch == pitch ? pitch : 1.0f, 1.0f / 1024, 256.0f); });
}

float AudioSource::getPitch() const
{
    return look(*voice, [](const priv::VoiceControl& c) { return c.pitch; });
}

void AudioSource::setPosition(const Vector3f& position)
{
    steer(*voice, [&](priv::VoiceControl& c) { c.position = position; });
}

Vector3f AudioSource::getPosition() const
{
    return look(*voice, [](const priv::VoiceControl& c) { return c.position; });
}

void AudioSource::setRelativeToListener(bool relative)
{
    steer(*voice, [&](priv::VoiceControl& c) { c.relative = relative; });
}

bool AudioSource::isRelativeToListener() const
{
    return look(*voice, [](const priv::VoiceControl& c) { return c.relative; });
}

void AudioSource::setMinDistance(float distance)
{
    steer(*voice, [&](priv::VoiceControl& c) { c.minDistance = std::max(distance, 1e-6f); });
}

float AudioSource::getMinDistance() const
{
    return look(*voice, [](const priv::VoiceControl& c) { return c.minDistance; });
}

void AudioSource::setAttenuation(float attenuation)
{
    steer(*voice, [&](priv::VoiceControl& c) { c.attenuation = std::max(attenuation, 0.0f); });
}

float AudioSource::getAttenuation() const
{
    return look(*voice, [](const priv::VoiceControl& c) { return c.attenuation; });
}

} // namespace kx

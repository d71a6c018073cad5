#include <kelmo/audio/Sound.hpp>
#include <kelmo/audio/SoundBuffer.hpp>

#include "Frames.hpp"
#include "Mixer.hpp"

#include <algorithm>

namespace kx
{
namespace
{
using Status = AudioSource::Status;

std::mutex& mixerLock(priv::Voice& voice)
{
    return voice.mixer().mutex();
}
} // namespace

Sound::Sound() : AudioSource(std::make_unique<priv::Voice>()) {}

Sound::Sound(const SoundBuffer& buffer) : Sound()
{
    setBuffer(buffer);
}

Sound::~Sound()
{
    if (buffer)
    {
        auto& list = const_cast<SoundBuffer*>(buffer)->sounds;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void Sound::play()
{
    const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
    priv::VoiceControl& control = getVoice().control;
    if (control.samples)
        control.status = Status::Playing;
}

void Sound::pause()
{
    const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
    priv::VoiceControl& control = getVoice().control;
    if (control.status == Status::Playing)
        control.status = Status::Paused;
}

void Sound::stop()
{
    const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
    priv::VoiceControl& control = getVoice().control;
    control.status = Status::Stopped;
    control.frame = 0;
    control.fraction = 0;
    ++control.version;
}

void Sound::setBuffer(const SoundBuffer& newBuffer)
{
    if (buffer)
    {
        stop();
        auto& list = const_cast<SoundBuffer*>(buffer)->sounds;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    buffer = &newBuffer;
    const_cast<SoundBuffer&>(newBuffer).sounds.push_back(this);
    const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
    priv::VoiceControl& control = getVoice().control;
    control.status = Status::Stopped;
    control.samples = newBuffer.getSamples();
    control.channelCount = newBuffer.getChannelCount();
    control.sampleRate = newBuffer.getSampleRate();
    control.frameCount =
        control.channelCount ? newBuffer.getSampleCount() / control.channelCount : 0;
    control.frame = 0;
    control.fraction = 0;
    ++control.version;
}

const SoundBuffer* Sound::getBuffer() const
{
    return buffer;
}

void Sound::setLoop(bool loop)
{
    const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
    getVoice().control.loop = loop;
}

bool Sound::getLoop() const
{
    const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
    return getVoice().control.loop;
}

void Sound::setPlayingOffset(Time offset)
{
    const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
    priv::VoiceControl& control = getVoice().control;
    control.frame = std::min(priv::framesFromTime(offset, control.sampleRate), control.frameCount);
    control.fraction = 0;
    ++control.version;
}

Time Sound::getPlayingOffset() const
{
    const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
    const priv::VoiceControl& control = getVoice().control;
    return priv::timeFromFrames(control.frame, control.sampleRate);
}

void Sound::detachBuffer()
{
    {
        const std::lock_guard<std::mutex> guard(mixerLock(getVoice()));
        priv::VoiceControl& control = getVoice().control;
        control.status = Status::Stopped;
        control.samples = nullptr;
        control.frameCount = 0;
        control.frame = 0;
        ++control.version;
    }
    // The samples are freed after this: no block may still be reading them.
    getVoice().mixer().waitForRender();
    buffer = nullptr;
}

} // namespace kx

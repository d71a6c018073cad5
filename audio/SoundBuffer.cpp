/*
 * Holds a sound decoded whole into interleaved 16-bit samples. The file and memory loaders wrap
 * their input in a source, decode it into a local vector and hand that to take();
 * loadFromSamples() checks its arguments and ends there too. A load that fails before take()
 * leaves the buffer as it was. Copies of a buffer share one constant sample vector, while the list
 * of attached sounds belongs to a single buffer and is detached before its samples change.
 */
#include <kelmo/audio/Sound.hpp>
#include <kelmo/audio/SoundBuffer.hpp>

#include "ErrLine.hpp"
#include "Frames.hpp"
#include "decoders/SoundSources.hpp"
#include "decoders/WavDecoder.hpp"

#include <algorithm>

namespace kx
{
namespace
{
/// Decodes a whole input; false (with one error line) when it is refused or damaged.
bool decodeAll(priv::SoundSource& source, std::vector<std::int16_t>& samples, priv::SoundInfo& info)
{
    const std::unique_ptr<priv::SoundDecoder> decoder = priv::makeSoundDecoder(source);
    if (!decoder || !decoder->open(source, info))
        return false;
    // The header's count bounds what is read (the input's size bounds it in
    // turn), so that a hostile header cannot make it allocate without limit.
    constexpr std::size_t piece = 65536;
    // For an input of 1000 bytes at most 8000 + 65536 = 73536 frames are read, whatever count the
    // header gives.
    const std::uint64_t most = std::min<std::uint64_t>(info.frameCount, source.size() * 8 + piece);
    samples.reserve(static_cast<std::size_t>(most * info.channelCount));
    std::uint64_t frames = 0;
    while (frames < most)
    {
        // The vector grows by one piece before each read: a count of 150000 is read as 65536,
        // 65536 and 18928 frames. A short read ends the loop, and the resize after it drops the
        // unfilled tail.
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece, most - frames));
        samples.resize(static_cast<std::size_t>((frames + wanted) * info.channelCount));
        const std::size_t got = decoder->read(&samples[frames * info.channelCount], wanted);
        frames += got;
        if (got < wanted)
            break;
    }
    samples.resize(static_cast<std::size_t>(frames * info.channelCount));
    if (decoder->failed())
    {
        priv::ErrLine() << "Failed to load the sound: its data is damaged after frame " << frames;
        return false;
    }
    return true;
}
} // namespace

SoundBuffer::SoundBuffer() = default;

// Shares the samples but starts with no attached sounds: those of `other` stay with `other`.
SoundBuffer::SoundBuffer(const SoundBuffer& other)
    : samples(other.samples), channelCount(other.channelCount), sampleRate(other.sampleRate)
{
}

SoundBuffer& SoundBuffer::operator=(const SoundBuffer& other)
{
    if (this != &other)
    {
        // The sounds let go while the old samples still exist; the next line frees them if no copy
        // shares them.
        detachSounds();
        samples = other.samples;
        channelCount = other.channelCount;
        sampleRate = other.sampleRate;
    }
    return *this;
}

SoundBuffer::~SoundBuffer()
{
    detachSounds();
}

bool SoundBuffer::loadFromFile(const std::string& path)
{
    priv::FileSoundSource source(path);
    if (!source.isOpen())
    {
        priv::ErrLine() << "Failed to open the sound file \"" << path << "\"";
        return false;
    }
    std::vector<std::int16_t> decoded;
    priv::SoundInfo info;
    return decodeAll(source, decoded, info) &&
           take(std::move(decoded), info.channelCount, info.sampleRate);
}

bool SoundBuffer::loadFromMemory(const void* data, std::size_t size)
{
    priv::MemorySoundSource source(data, size);
    std::vector<std::int16_t> decoded;
    priv::SoundInfo info;
    return decodeAll(source, decoded, info) &&
           take(std::move(decoded), info.channelCount, info.sampleRate);
}

bool SoundBuffer::loadFromSamples(const std::int16_t* data, std::uint64_t sampleCount,
                                  unsigned channels, unsigned rate)
{
    // sampleCount counts samples, not frames: with 2 channels, 6 samples make 3 frames and 7 are
    // refused. Null data passes only with a count of 0, which gives a loaded buffer without
    // frames.
    if (channels < 1 || channels > 8 || rate == 0 || sampleCount % channels != 0 ||
        (sampleCount > 0 && !data))
    {
        priv::ErrLine() << "Failed to load the sound from samples: " << sampleCount
                        << " samples of " << channels << " channels at " << rate
                        << " Hz do not fit (1 to 8 channels, whole frames, a rate above 0)";
        return false;
    }
    return take(std::vector<std::int16_t>(data, data + sampleCount), channels, rate);
}

bool SoundBuffer::saveToFile(const std::string& path) const
{
    if (!samples || channelCount == 0)
    {
        priv::ErrLine() << "Failed to save the sound \"" << path << "\": the buffer is empty";
        return false;
    }
    return priv::writeWavFile(path, samples->data(), samples->size(), channelCount, sampleRate);
}

const std::int16_t* SoundBuffer::getSamples() const
{
    return samples && !samples->empty() ? samples->data() : nullptr;
}

std::uint64_t SoundBuffer::getSampleCount() const
{
    return samples ? samples->size() : 0;
}

unsigned SoundBuffer::getSampleRate() const
{
    return sampleRate;
}

unsigned SoundBuffer::getChannelCount() const
{
    return channelCount;
}

Time SoundBuffer::getDuration() const
{
    // Guards the division below, as a buffer that was never loaded has no channels. 88200 samples
    // of 2 channels are 44100 frames.
    if (channelCount == 0)
        return Time::zero;
    return priv::timeFromFrames(getSampleCount() / channelCount, sampleRate);
}

bool SoundBuffer::take(std::vector<std::int16_t>&& decoded, unsigned channels, unsigned rate)
{
    detachSounds();
    // A new vector takes the place of the old one, which is not written to, so copies that share
    // the old one keep their sound.
    samples = std::make_shared<const std::vector<std::int16_t>>(std::move(decoded));
    channelCount = channels;
    sampleRate = rate;
    return true;
}

void SoundBuffer::detachSounds()
{
    // Moved to a local first, so the loop does not depend on `sounds` even if detachBuffer()
    // changes it.
    const std::vector<Sound*> playing = std::move(sounds);
    sounds.clear();
    for (Sound* sound : playing)
        sound->detachBuffer();
}

} // namespace kx

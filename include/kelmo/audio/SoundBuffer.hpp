#pragma once

/// \file
/// Samples in memory.

#include <kelmo/audio/Export.hpp>
#include <kelmo/system/Time.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx
{
class Sound;

/// \brief A whole sound in memory: interleaved 16-bit signed samples of 1 to 8
/// channels at any rate.
///
/// Files are WAV (PCM of 8, 16, 24 or 32 bits, 32- or 64-bit float, plain or
/// WAVE_FORMAT_EXTENSIBLE) and Ogg Vorbis; other sample types are converted
/// to 16 bits (float rounded to the nearest step and clamped). A load that
/// fails writes one error line, returns false and leaves the buffer as it was.
/// Sounds playing the buffer stop when it is loaded again or destroyed.
class KELMO_AUDIO_API SoundBuffer
{
public:
    /// \brief An empty buffer: no samples, no channels, rate 0.
    SoundBuffer();
    /// \brief A copy of another buffer's samples (sounds are not copied).
    /// \param other the buffer to copy
    SoundBuffer(const SoundBuffer& other);
    /// \brief Takes a copy of another buffer's samples; sounds playing this one stop.
    /// \param other the buffer to copy
    /// \return this buffer
    SoundBuffer& operator=(const SoundBuffer& other);
    /// \brief Stops the sounds playing it.
    ~SoundBuffer();

    /// \brief Loads a WAV or Ogg Vorbis file whole.
    /// \param path the file's path
    /// \return whether it was loaded
    bool loadFromFile(const std::string& path);
    /// \brief Loads a WAV or Ogg Vorbis file held in memory, as loadFromFile does.
    /// \param data the file's bytes
    /// \param size how many there are
    /// \return whether it was loaded
    bool loadFromMemory(const void* data, std::size_t size);
    /// \brief Takes a copy of interleaved samples.
    /// \param samples sampleCount samples, channelCount per frame
    /// \param sampleCount how many samples, a multiple of channelCount
    /// \param channelCount 1 to 8
    /// \param sampleRate frames per second, above 0
    /// \return false (with one error line) when the counts do not fit
    bool loadFromSamples(const std::int16_t* samples, std::uint64_t sampleCount,
                         unsigned channelCount, unsigned sampleRate);
    /// \brief Writes the samples as a 16-bit PCM WAV file.
    /// \param path the file's path
    /// \return false (with one error line) when the file cannot be written or
    /// the buffer is empty
    bool saveToFile(const std::string& path) const;

    /// \brief The interleaved samples.
    /// \return getSampleCount() samples, null when empty
    const std::int16_t* getSamples() const;
    /// \brief How many samples there are (frames times channels).
    /// \return the count
    std::uint64_t getSampleCount() const;
    /// \brief Frames per second.
    /// \return the rate, 0 when empty
    unsigned getSampleRate() const;
    /// \brief Samples per frame.
    /// \return 1 to 8, 0 when empty
    unsigned getChannelCount() const;
    /// \brief How long the samples play at pitch 1.
    /// \return the duration, rounded down to a microsecond
    Time getDuration() const;

private:
    friend class Sound;
    bool take(std::vector<std::int16_t>&& samples, unsigned channelCount, unsigned sampleRate);
    void detachSounds();

    std::shared_ptr<const std::vector<std::int16_t>> samples;
    unsigned channelCount = 0;
    unsigned sampleRate = 0;
    std::vector<Sound*> sounds;
};

} // namespace kx

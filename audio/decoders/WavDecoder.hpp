#pragma once

#include "SoundDecoder.hpp"

#include <string>
#include <vector>

namespace kx::priv
{
/// WAV: PCM of 8 (unsigned), 16, 24 or 32 bits, IEEE float of 32 or 64 bits,
/// plain or WAVE_FORMAT_EXTENSIBLE. The header and every chunk are checked
/// against the input's size before any sample is read.
class WavDecoder : public SoundDecoder
{
public:
    bool open(SoundSource& source, SoundInfo& info) override;
    std::size_t read(std::int16_t* out, std::size_t frames) override;
    bool seek(std::uint64_t frame) override;
    bool failed() const override { return broken; }

    /// Why `source` is not a WAV this decoder plays, or empty when it is;
    /// on success the stream format is filled in.
    std::string check(SoundSource& source);

private:
    SoundSource* input = nullptr;
    SoundInfo found;
    bool isFloat = false;
    unsigned bitsPerSample = 0;
    unsigned blockAlign = 0;
    std::uint64_t dataStart = 0;
    std::uint64_t nextFrame = 0;
    bool broken = false;
    std::vector<unsigned char> scratch;
};

/// Writes 16-bit PCM samples as a WAV file (WAVE_FORMAT_EXTENSIBLE beyond
/// two channels); false (with one error line) when it cannot.
bool writeWavFile(const std::string& path, const std::int16_t* samples, std::uint64_t sampleCount,
                  unsigned channelCount, unsigned sampleRate);

} // namespace kx::priv

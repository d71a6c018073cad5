/*
 * Chooses the decoder from the first four bytes of the input and creates it unopened; the caller
 * still has to call open().
 */
#include "SoundDecoder.hpp"

#include "../ErrLine.hpp"
#include "VorbisDecoder.hpp"
#include "WavDecoder.hpp"

#include <cstring>

namespace kx::priv
{
std::unique_ptr<SoundDecoder> makeSoundDecoder(SoundSource& source)
{
    char signature[4] = {};
    const std::size_t got = source.read(signature, sizeof signature);
    // Rewound before the comparison, so refused inputs are also left at their start.
    source.seek(0);
    if (got == sizeof signature && std::memcmp(signature, "RIFF", 4) == 0)
        return std::make_unique<WavDecoder>();
    if (got == sizeof signature && std::memcmp(signature, "OggS", 4) == 0)
        return makeVorbisDecoder();
    ErrLine() << "Failed to open the sound: not a WAV or Ogg Vorbis file";
    return nullptr;
}

} // namespace kx::priv

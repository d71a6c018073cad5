// Feeds arbitrary bytes to the decoder the audio module picks for them by
// their signature (makeSoundDecoder), seeded with WAV files of every sample
// layout the module reads.
#include "SoundFuzzing.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    soundfuzz::discardErrorLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    soundfuzz::fuzzDecoder([](kx::priv::SoundSource& source)
                           { return kx::priv::makeSoundDecoder(source); },
                           data, size);
    return 0;
}

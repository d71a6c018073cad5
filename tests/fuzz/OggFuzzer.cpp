// Feeds arbitrary bytes to the Ogg Vorbis decoder: its checks, then the
// decoder library behind them (see SoundFuzzing.hpp for what is checked).
// Each whole page's CRC is put right first: a mutation almost never keeps a
// CRC right, and the checks behind it are what is worth reaching.
#include "OggPage.hpp"
#include "SoundFuzzing.hpp"
#include "VorbisDecoder.hpp"

#include <vector>

namespace
{
void fixPageCrcs(std::vector<std::uint8_t>& file)
{
    for (std::size_t at = 0; file.size() - at >= 27 && std::memcmp(&file[at], "OggS", 4) == 0;)
    {
        const std::size_t segments = file[at + 26];
        if (file.size() - at < 27 + segments)
            return;
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += file[at + 27 + i];
        if (file.size() - at < size)
            return;
        const std::uint32_t crc = kx::priv::oggPageCrc(&file[at], size);
        for (int i = 0; i < 4; ++i)
            file[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        at += size;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    soundfuzz::discardErrorLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file(data, data + size);
    fixPageCrcs(file);
    soundfuzz::fuzzDecoder([](kx::priv::SoundSource&) { return kx::priv::makeVorbisDecoder(); },
                           file.data(), file.size());
    return 0;
}

#pragma once

#include "OggPage.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx::priv
{
/// Limits of the files the Vorbis decoder accepts.
constexpr unsigned maxVorbisChannels = 8;
constexpr unsigned maxVorbisRate = 768000;
constexpr std::size_t maxVorbisHeaderBytes = 1u << 20;

/// The three Vorbis headers of a file, read and checked before the decoder
/// sees them.
struct VorbisHeaders
{
    unsigned channelCount = 0;
    unsigned sampleRate = 0;
    unsigned blockSizeShort = 0;
    unsigned blockSizeLong = 0;
    std::uint32_t serial = 0;
    std::uint32_t lastSequence = 0;
    std::vector<std::uint8_t> pages; ///< the header pages as they are in the file
};

/// Reads the header pages at the source's position and checks them; the
/// source is left at the first audio page. Null, or why the file is refused.
const char* readVorbisHeaders(SoundSource& source, VorbisHeaders& headers);

/// The checks of each header packet, whole (type byte and "vorbis" included).
const char* checkIdentificationHeader(const std::uint8_t* packet, std::size_t size,
                                      VorbisHeaders& headers);
const char* checkCommentHeader(const std::uint8_t* packet, std::size_t size);
const char* checkSetupHeader(const std::uint8_t* packet, std::size_t size, unsigned channels);

} // namespace kx::priv

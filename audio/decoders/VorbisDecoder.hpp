#pragma once

#include "SoundDecoder.hpp"

#include <memory>

namespace kx::priv
{
/// A decoder of Ogg Vorbis files (one logical stream), its input checked
/// before the decoder library sees it.
std::unique_ptr<SoundDecoder> makeVorbisDecoder();

} // namespace kx::priv

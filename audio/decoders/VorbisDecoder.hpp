#pragma once

#include "SoundDecoder.hpp"

#include <memory>

namespace kx::priv
{
/// The Ogg Vorbis decoder (its input starts with an Ogg page).
std::unique_ptr<SoundDecoder> makeVorbisDecoder();

} // namespace kx::priv

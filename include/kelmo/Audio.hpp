#pragma once

/// \file
/// The audio module: sound buffers, sounds, streams and music, the listener.

#include <kelmo/System.hpp>
#include <kelmo/audio/AudioSource.hpp>
#include <kelmo/audio/Listener.hpp>
#include <kelmo/audio/Music.hpp>
#include <kelmo/audio/Sound.hpp>
#include <kelmo/audio/SoundBuffer.hpp>
#include <kelmo/audio/SoundStream.hpp>
#include <kelmo/audio/Vector3.hpp>

#pragma once

/// \file
/// The listener: the global volume and where the sounds are heard from.

#include <kelmo/audio/Export.hpp>
#include <kelmo/audio/Vector3.hpp>

namespace kx
{

/// \brief The one listener of the process: its volume and its position.
///
/// Every source is heard through it. Its settings apply from the next block
/// of frames the output plays; they are safe to change from any thread.
class KELMO_AUDIO_API Listener
{
public:
    /// \brief Scales every source: 1 (the default) leaves them as they are.
    /// \param volume a factor, 0 or more (negative values count as 0)
    static void setGlobalVolume(float volume);
    /// \brief The factor every source is scaled by.
    /// \return the global volume
    static float getGlobalVolume();

    /// \brief Moves the listener; sources not relative to it are placed
    /// around it. It always looks along -z with +y up.
    /// \param position the listener's new position
    static void setPosition(const Vector3f& position);
    /// \brief Where the listener is.
    /// \return its position, the origin by default
    static Vector3f getPosition();
};

} // namespace kx

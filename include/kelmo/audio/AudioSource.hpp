#pragma once

/// \file
/// What every playing thing shares: status, volume, pitch and placement.

#include <kelmo/audio/Export.hpp>
#include <kelmo/audio/Vector3.hpp>
#include <kelmo/system/NonCopyable.hpp>

#include <memory>

namespace kx
{
namespace priv
{
class Voice;
}

/// \brief The base of Sound and SoundStream: one voice of the mixer.
///
/// Volume, pitch and placement apply from the next block of frames the
/// output plays. A mono source is placed in the listener's space: its
/// distance attenuates it and its side gives its pan. Sources of two or more
/// channels pass through unplaced, scaled by their volume alone.
///
/// The gain of a mono source at distance d from the listener is
/// `minDistance / (minDistance + attenuation * (max(d, minDistance) - minDistance))`
/// (1 within the minimum distance), and its pan p is the x coordinate of its
/// direction from the listener (from -1, left, to 1, right; 0 when it is at the
/// listener): the left channel is scaled by min(1, 1 - p), the right one by
/// min(1, 1 + p), so that a centred source keeps its level.
class KELMO_AUDIO_API AudioSource : NonCopyable
{
public:
    /// \brief What a source is doing.
    enum class Status
    {
        Stopped, ///< not playing; play() starts from the beginning
        Paused,  ///< holding its position; play() resumes there
        Playing  ///< being mixed into the output
    };

    /// \brief Leaves the mixer; the source is silent from then on.
    virtual ~AudioSource();

    /// \brief What the source is doing now.
    /// \return its status; a source that played to its end is Stopped
    virtual Status getStatus() const;

    /// \brief Scales the source's samples.
    /// \param volume a factor: 1 (the default) plays them as they are, 0
    /// silences them; negative values count as 0
    void setVolume(float volume);
    /// \brief The factor the source's samples are scaled by.
    /// \return the volume
    float getVolume() const;

    /// \brief Plays the source faster and higher, or slower and lower.
    /// \param pitch a factor of the speed: 1 (the default) plays at the
    /// source's own rate, 2 twice as fast an octave higher; values below
    /// 1/1024 count as 1/1024, above 256 as 256
    void setPitch(float pitch);
    /// \brief The factor of the source's speed.
    /// \return the pitch
    float getPitch() const;

    /// \brief Places the source.
    /// \param position where it is, in the listener's space or, when relative
    /// to the listener, from the listener
    void setPosition(const Vector3f& position);
    /// \brief Where the source is.
    /// \return its position, the origin by default
    Vector3f getPosition() const;

    /// \brief Makes the position count from the listener rather than from the
    /// origin of the space.
    /// \param relative true to follow the listener
    void setRelativeToListener(bool relative);
    /// \brief Whether the position counts from the listener.
    /// \return the flag, false by default
    bool isRelativeToListener() const;

    /// \brief The distance within which the source is heard at full volume.
    /// \param distance a distance above 0 (other values count as a small
    /// positive one); 1 by default
    void setMinDistance(float distance);
    /// \brief The distance within which the source is heard at full volume.
    /// \return the minimum distance
    float getMinDistance() const;

    /// \brief How fast the source fades beyond its minimum distance.
    /// \param attenuation 0 for no fading, 1 (the default) for the inverse
    /// of the distance; negative values count as 0
    void setAttenuation(float attenuation);
    /// \brief How fast the source fades beyond its minimum distance.
    /// \return the attenuation
    float getAttenuation() const;

protected:
    /// \brief A source mixed through the voice given.
    /// \param voice the mixer's voice this source steers
    explicit AudioSource(std::unique_ptr<priv::Voice> voice);

    /// \brief The voice this source steers.
    /// \return the voice, never null
    priv::Voice& getVoice() const;

private:
    std::unique_ptr<priv::Voice> voice;
};

} // namespace kx

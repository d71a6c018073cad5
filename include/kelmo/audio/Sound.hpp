#pragma once

/// \file
/// A sound that plays a buffer.

#include <kelmo/audio/AudioSource.hpp>
#include <kelmo/audio/Export.hpp>
#include <kelmo/system/Time.hpp>

namespace kx
{
class SoundBuffer;

/// \brief Plays a SoundBuffer; any number of sounds may play at once, the
/// same buffer or others.
///
/// The buffer must live as long as the sound uses it; a buffer that is
/// loaded again or destroyed stops its sounds and leaves them without one.
class KELMO_AUDIO_API Sound : public AudioSource
{
public:
    /// \brief A sound without a buffer.
    Sound();
    /// \brief A sound of a buffer.
    /// \param buffer the samples to play
    explicit Sound(const SoundBuffer& buffer);
    /// \brief Stops the sound and leaves the buffer.
    ~Sound() override;

    /// \brief Plays the buffer, set at its start (or the offset set) when
    /// stopped and from where it paused when paused.
    void play();
    /// \brief Holds the sound at its position.
    void pause();
    /// \brief Stops the sound and sets it back at the start.
    void stop();

    /// \brief Sets the samples to play; the sound stops first.
    /// \param buffer the samples to play
    void setBuffer(const SoundBuffer& buffer);
    /// \brief The buffer being played.
    /// \return it, or null
    const SoundBuffer* getBuffer() const;

    /// \brief Plays the buffer over and over: after its last frame comes its
    /// first, with nothing between.
    /// \param loop true to loop
    void setLoop(bool loop);
    /// \brief Whether the sound loops.
    /// \return the flag, false by default
    bool getLoop() const;

    /// \brief Moves the sound within its buffer; playing goes on from there.
    /// \param offset the time from the buffer's start (clamped to its end)
    void setPlayingOffset(Time offset);
    /// \brief The position within the buffer of the next frame mixed.
    /// \return the time from the buffer's start
    Time getPlayingOffset() const;

private:
    friend class SoundBuffer;
    void detachBuffer();

    const SoundBuffer* buffer = nullptr;
};

} // namespace kx

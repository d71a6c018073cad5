#pragma once

/// \file
/// Sound made or read piece by piece while it plays.

#include <kelmo/audio/AudioSource.hpp>
#include <kelmo/audio/Export.hpp>
#include <kelmo/system/Time.hpp>

#include <cstddef>
#include <cstdint>

namespace kx
{

/// \brief A source whose samples come in chunks, asked for on a worker
/// thread of its own while it plays.
///
/// Derive from it and give onGetData() and onSeek(); call initialize() before
/// play(). The worker calls them, one at a time, never at once with each
/// other; they must not call the stream's own play, pause, stop or seek.
/// Chunks are copied into a ring of about half a second, from which the
/// output takes them: every frame given is played exactly once, in order.
/// When the worker falls behind, the stream plays silence until its next
/// frame arrives (counted by getUnderrunCount()) and goes on with that
/// frame. The stream becomes Stopped once its last frame has been mixed.
/// A derived class must call stop() in its own destructor, so that the
/// worker no longer calls it.
class KELMO_AUDIO_API SoundStream : public AudioSource
{
public:
    /// \brief Interleaved samples the stream gives the worker.
    struct Chunk
    {
        const std::int16_t* samples = nullptr; ///< the samples, valid until the next call
        std::size_t sampleCount = 0;           ///< how many, whole frames
    };

    /// \brief Stops the stream.
    ~SoundStream() override;

    /// \brief Starts (from the offset set, at the start by default) or resumes the stream.
    void play();
    /// \brief Holds the stream; its worker keeps the ring full.
    void pause();
    /// \brief Stops the stream; the next play() starts it from the beginning.
    void stop();

    /// \brief Samples per frame.
    /// \return what initialize() set, 0 before
    unsigned getChannelCount() const;
    /// \brief Frames per second.
    /// \return what initialize() set, 0 before
    unsigned getSampleRate() const;

    /// \brief What the stream is doing.
    /// \return its status; Stopped only once its last frame has been mixed
    Status getStatus() const override;

    /// \brief Moves the stream (through onSeek()); a playing stream goes on
    /// from there.
    /// \param offset the time from the stream's start
    void setPlayingOffset(Time offset);
    /// \brief The position in the stream of the next frame mixed.
    /// \return the time from the stream's start
    Time getPlayingOffset() const;

    /// \brief Starts again (through onLoop()) whenever the stream ends.
    /// \param loop true to loop
    void setLoop(bool loop);
    /// \brief Whether the stream loops.
    /// \return the flag, false by default
    bool getLoop() const;

    /// \brief How many times the stream ran out of frames while playing and
    /// silence filled in for them.
    /// \return the count since the stream was initialized
    std::uint64_t getUnderrunCount() const;

protected:
    /// \brief A stream with no format yet.
    SoundStream();

    /// \brief Sets the format of the samples; the stream stops first.
    /// \param channelCount 1 to 8
    /// \param sampleRate frames per second, above 0
    void initialize(unsigned channelCount, unsigned sampleRate);

    /// \brief Gives the next chunk (called on the worker thread).
    /// \param data to set to the samples
    /// \return false when this is the last chunk (it may be empty)
    virtual bool onGetData(Chunk& data) = 0;

    /// \brief Moves to an offset (called on the worker thread).
    /// \param offset the time from the stream's start
    virtual void onSeek(Time offset) = 0;

    /// \brief Starts again after the last chunk of a looping stream (called on
    /// the worker thread).
    /// \return the frame the stream goes on from, or -1 to end it; the
    /// default seeks to the start and returns 0
    virtual std::int64_t onLoop();

    /// \brief Ends the stream after the frames already given, as a last chunk does.
    ///
    /// For use inside onGetData() by a stream that hit an error: it then
    /// does not loop.
    void endWithError();

private:
    struct Worker;
    void work(Worker& state);
    void restart(std::uint64_t frame, Status status);
    void halt();
    void stopWorker();

    std::unique_ptr<Worker> worker;
    unsigned channelCount = 0;
    unsigned sampleRate = 0;
    std::uint64_t startFrame = 0;
};

} // namespace kx

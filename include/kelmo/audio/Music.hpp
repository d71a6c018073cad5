#pragma once

/// \file
/// Music read from a file while it plays.

#include <kelmo/audio/Export.hpp>
#include <kelmo/audio/SoundStream.hpp>
#include <kelmo/system/Time.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx
{

/// \brief Plays a WAV or Ogg Vorbis file (or one held in memory) without
/// loading it whole: it is decoded piece by piece on the stream's worker.
///
/// A decoding error while playing writes one error line and ends the stream
/// after the frames decoded before it.
class KELMO_AUDIO_API Music : public SoundStream
{
public:
    /// \brief A part of the music: where it starts and how long it lasts.
    struct Span
    {
        Time offset; ///< from the music's start
        Time length; ///< how long
    };

    /// \brief A music with nothing open.
    Music();
    /// \brief Stops the music and closes its file.
    ~Music() override;

    /// \brief Opens a file; the music stops first.
    /// \param path the file's path
    /// \return false (with one error line) when it cannot be opened or decoded
    bool openFromFile(const std::string& path);
    /// \brief Opens a file held in memory, which must outlive the music.
    /// \param data the file's bytes
    /// \param size how many there are
    /// \return false (with one error line) when it cannot be decoded
    bool openFromMemory(const void* data, std::size_t size);

    /// \brief How long the music plays at pitch 1.
    /// \return its duration, zero when nothing is open
    Time getDuration() const;

    /// \brief Sets the part that plays again and again while looping: the
    /// music plays up to its end, then goes on from its start. The whole
    /// music by default; a span beyond the end is cut there, and one of
    /// length zero stands for the whole music.
    /// \param points the part to loop
    void setLoopPoints(const Span& points);
    /// \brief The part that loops.
    /// \return the span, the whole music by default
    Span getLoopPoints() const;

protected:
    /// \brief Decodes the next chunk.
    /// \param data set to the decoded samples
    /// \return false at the end of the file, the loop's end or an error
    bool onGetData(Chunk& data) override;
    /// \brief Moves the decoder.
    /// \param offset the time from the start
    void onSeek(Time offset) override;
    /// \brief Goes back to the loop's start.
    /// \return the loop's first frame
    std::int64_t onLoop() override;

private:
    struct Decoding;
    bool open(std::unique_ptr<Decoding> decoding);
    std::unique_ptr<Decoding> decoding;
};

} // namespace kx

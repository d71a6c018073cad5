// Streams through the capture device: chunks joined without a seam, seeking,
// looping with loop points, the end, worker stalls (silence only, counted,
// nothing lost or repeated) and a decoding error.
#include "AudioTestSupport.hpp"
#include "ErrCapture.hpp"
#include "decoders/WavDecoder.hpp"

#include <kelmo/audio/Music.hpp>
#include <kelmo/audio/SoundStream.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <string>

using audiotest::asFloat;
using audiotest::CaptureMixer;
using audiotest::waitFor;

namespace
{
constexpr unsigned rate = 8000;
using Status = kx::AudioSource::Status;

// Sample i of the ramp: never 0, so that inserted silence can be told apart.
std::int16_t rampSample(std::uint64_t i)
{
    return static_cast<std::int16_t>(i % 30000 + 1);
}

// A mono ramp of `total` frames in chunks whose sizes cycle through `sizes`;
// the chunks listed in `stalls` wait until the test lets them go.
class RampStream : public kx::SoundStream
{
public:
    RampStream(std::uint64_t total, std::vector<std::size_t> sizes, std::set<int> stalls = {})
        : total(total), sizes(std::move(sizes)), stalls(std::move(stalls))
    {
        initialize(1, rate);
    }
    ~RampStream() override
    {
        release(1000);
        stop();
    }

    // The frames the stream has ready for the mixer, and whether its worker
    // is done (its ring ends after them).
    std::size_t buffered() const { return getVoice().ring->readable(); }
    bool ended() const { return getVoice().ring->isEnded(); }

    // True once the worker waits at a stall (or the stream ended).
    bool stalledOrEnded()
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return waiting || ended();
    }
    // Lets `count` stalls go.
    void release(int count)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        released += count;
        waiting = false;
        wake.notify_all();
    }

protected:
    bool onGetData(Chunk& data) override
    {
        if (stalls.count(chunkIndex))
        {
            std::unique_lock<std::mutex> guard(mutex);
            waiting = true;
            wake.wait(guard, [&] { return released > 0; });
            --released;
            waiting = false;
        }
        ++chunkIndex;
        const std::size_t size = sizes[static_cast<std::size_t>(chunkIndex) % sizes.size()];
        chunk.clear();
        for (std::size_t i = 0; i < size && next < total; ++i)
            chunk.push_back(rampSample(next++));
        data.samples = chunk.data();
        data.sampleCount = chunk.size();
        return next < total;
    }
    void onSeek(kx::Time offset) override
    {
        next = std::min<std::uint64_t>(offset.toMicroseconds() * rate / 1000000, total);
    }

private:
    std::uint64_t total;
    std::vector<std::size_t> sizes;
    std::set<int> stalls;
    int chunkIndex = 0;
    std::uint64_t next = 0;
    std::vector<std::int16_t> chunk;
    std::mutex mutex;
    std::condition_variable wake;
    int released = 0;
    bool waiting = false;
};

std::vector<std::int16_t> asSamples(const std::vector<float>& out)
{
    std::vector<std::int16_t> samples;
    for (float value : out)
        samples.push_back(static_cast<std::int16_t>(std::lround(value * 32768.0f)));
    return samples;
}

// Renders `frames` frames and keeps those that are not silence.
void renderSound(CaptureMixer& mixer, std::size_t frames, std::vector<std::int16_t>& sound)
{
    for (std::int16_t sample : asSamples(mixer.render(frames)))
        if (sample != 0)
            sound.push_back(sample);
}

std::vector<std::int16_t> rampFrom(std::uint64_t first, std::size_t count)
{
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < count; ++i)
        samples.push_back(rampSample(first + i));
    return samples;
}

struct ChunkCase
{
    std::string name;
    std::uint64_t total;
    std::vector<std::size_t> sizes;
};

const ChunkCase chunkCases[] = {
    {"OddSizes", 3000, {7, 1, 300, 13, 999}},
    {"SingleFrames", 200, {1}},
    {"LargerThanTheRing", 9000, {5000}},
    {"EmptyChunksBetween", 1000, {0, 64, 0, 0, 100}},
};

class StreamChunks : public testing::TestWithParam<ChunkCase>
{
protected:
    CaptureMixer mixer{rate, 1};
};

TEST_P(StreamChunks, JoinWithoutASeamAndStopOnlyAfterTheLastFrame)
{
    const ChunkCase& c = GetParam();
    RampStream stream(c.total, c.sizes);
    stream.play();
    std::vector<std::int16_t> played;
    while (played.size() < c.total - 1)
    {
        const std::size_t left = static_cast<std::size_t>(c.total - 1 - played.size());
        ASSERT_TRUE(waitFor(
            [&]
            { return stream.buffered() >= std::min<std::size_t>(left, 500) || stream.ended(); }));
        const std::size_t block = std::min(left, stream.buffered());
        const std::vector<std::int16_t> out = asSamples(mixer.render(block));
        played.insert(played.end(), out.begin(), out.end());
    }
    EXPECT_EQ(stream.getStatus(), Status::Playing) << "one frame is still to be played";
    ASSERT_TRUE(waitFor([&] { return stream.ended(); }));
    const std::vector<std::int16_t> last = asSamples(mixer.render(3));
    played.push_back(last[0]);
    EXPECT_EQ(last[1], 0);
    EXPECT_EQ(stream.getStatus(), Status::Stopped);
    EXPECT_EQ(played, rampFrom(0, c.total));
    EXPECT_EQ(stream.getUnderrunCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamChunks, testing::ValuesIn(chunkCases),
                         [](const auto& info) { return info.param.name; });

TEST(StreamStalls, SilenceOnlyIsInsertedNothingIsLostOrRepeatedAndEachStallIsCounted)
{
    CaptureMixer mixer(rate, 1);
    const std::set<int> stalls = {3, 7, 12, 13};
    RampStream stream(6000, {256, 100, 411}, stalls);
    stream.play();
    std::vector<std::int16_t> played;
    std::size_t silent = 0;
    for (std::size_t round = 0; round <= stalls.size(); ++round)
    {
        // The worker waits at a stall with all it made before in the ring:
        // the mixer plays that, then runs dry.
        ASSERT_TRUE(waitFor([&] { return stream.stalledOrEnded(); }));
        // Two blocks while it is dry: still one underrun.
        const std::size_t ready = stream.buffered();
        for (const std::size_t frames : {ready + 250, std::size_t{250}})
            for (std::int16_t sample : asSamples(mixer.render(frames)))
                sample ? played.push_back(sample) : void(++silent);
        stream.release(1);
    }
    EXPECT_EQ(stream.getStatus(), Status::Stopped);
    EXPECT_EQ(played, rampFrom(0, 6000));
    EXPECT_GE(silent, stalls.size() * 500);
    EXPECT_EQ(stream.getUnderrunCount(), stalls.size());
}

// At half speed each frame is interpolated towards the next, so the mixer
// waits for that next frame rather than interpolate towards nothing.
TEST(StreamStalls, ASlowedStreamWaitsForTheFrameItInterpolatesTowards)
{
    CaptureMixer mixer(rate, 1);
    RampStream stream(200, {64}, {1});
    stream.setPitch(0.5f);
    stream.play();
    std::vector<std::int16_t> played;
    ASSERT_TRUE(waitFor([&] { return stream.stalledOrEnded(); }));
    renderSound(mixer, 200, played);
    stream.release(1);
    ASSERT_TRUE(waitFor(
        [&]
        {
            renderSound(mixer, 50, played);
            return stream.getStatus() == Status::Stopped;
        }));
    std::vector<std::int16_t> expected;
    for (std::uint64_t i = 0; i < 200; ++i)
    {
        const float a = asFloat(rampSample(i));
        expected.push_back(rampSample(i));
        const float between = i + 1 < 200 ? a + (asFloat(rampSample(i + 1)) - a) * 0.5f : a;
        expected.push_back(static_cast<std::int16_t>(std::lround(between * 32768.0f)));
    }
    EXPECT_EQ(played, expected);
}

TEST(StreamSeek, PlaysOnFromTheOffsetAndReportsIt)
{
    CaptureMixer mixer(rate, 1);
    RampStream stream(8000, {333});
    stream.play();
    ASSERT_TRUE(waitFor([&] { return stream.buffered() >= 100; }));
    mixer.render(100);
    EXPECT_EQ(stream.getPlayingOffset(), kx::Time::fromMicroseconds(100 * 125));
    const struct
    {
        std::uint64_t frame;
        Status status;
    } seeks[] = {{4000, Status::Playing}, {17, Status::Playing}, {7000, Status::Playing}};
    for (const auto& seek : seeks)
    {
        stream.setPlayingOffset(
            kx::Time::fromMicroseconds(static_cast<std::int64_t>(seek.frame * 125)));
        EXPECT_EQ(stream.getPlayingOffset(),
                  kx::Time::fromMicroseconds(static_cast<std::int64_t>(seek.frame * 125)));
        ASSERT_TRUE(waitFor(
            [&] { return stream.buffered() >= std::min<std::uint64_t>(50, 8000 - seek.frame); }));
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(50, 8000 - seek.frame));
        EXPECT_EQ(asSamples(mixer.render(count)), rampFrom(seek.frame, count)) << seek.frame;
        EXPECT_EQ(stream.getStatus(), seek.status);
        if (seek.frame + count < 8000)
        {
            EXPECT_EQ(
                stream.getPlayingOffset(),
                kx::Time::fromMicroseconds(static_cast<std::int64_t>((seek.frame + count) * 125)));
        }
    }
    // Seeking while paused keeps it paused; while stopped, play starts there.
    stream.pause();
    stream.setPlayingOffset(kx::Time::fromMicroseconds(250));
    EXPECT_EQ(stream.getStatus(), Status::Paused);
    stream.stop();
    stream.setPlayingOffset(kx::Time::fromMicroseconds(375));
    EXPECT_EQ(stream.getStatus(), Status::Stopped);
    stream.play();
    ASSERT_TRUE(waitFor([&] { return stream.buffered() >= 10; }));
    EXPECT_EQ(asSamples(mixer.render(10)), rampFrom(3, 10));
}

// A WAV of the ramp, for Music.
std::string writeRampWav(const std::string& name, std::uint64_t frames, unsigned wavRate = rate)
{
    const std::vector<std::int16_t> samples = rampFrom(0, static_cast<std::size_t>(frames));
    EXPECT_TRUE(kx::priv::writeWavFile(name, samples.data(), samples.size(), 1, wavRate));
    return name;
}

struct LoopCase
{
    std::string name;
    std::uint64_t start, length; // frames; length 0: the whole music
    std::uint64_t seekTo;        // where playing starts
};

const LoopCase loopCases[] = {
    {"WholeMusic", 0, 0, 0},
    {"InnerSpan", 300, 450, 0},
    {"SpanToTheEnd", 1000, 200, 0},
    {"StartedInsideTheSpan", 100, 700, 500},
    {"StartedPastTheSpan", 300, 450, 1000},
};

// Music with the frames it has ready shown.
class TestMusic : public kx::Music
{
public:
    std::size_t buffered() const { return getVoice().ring->readable(); }
};

class MusicLoop : public testing::TestWithParam<LoopCase>
{
protected:
    CaptureMixer mixer{rate, 1};
};

TEST_P(MusicLoop, PlaysToTheLoopsEndThenFromItsStartSeamlessly)
{
    const LoopCase& c = GetParam();
    const std::uint64_t total = 1200;
    const std::string file = writeRampWav("music-loop-" + c.name + ".wav", total);
    TestMusic music;
    ASSERT_TRUE(music.openFromFile(file));
    EXPECT_EQ(music.getDuration(), kx::Time::fromMicroseconds(1200 * 125));
    music.setLoopPoints({kx::Time::fromMicroseconds(static_cast<std::int64_t>(c.start * 125)),
                         kx::Time::fromMicroseconds(static_cast<std::int64_t>(c.length * 125))});
    music.setLoop(true);
    music.setPlayingOffset(kx::Time::fromMicroseconds(static_cast<std::int64_t>(c.seekTo * 125)));
    music.play();
    const std::uint64_t end = c.length ? c.start + c.length : total;
    std::vector<std::int16_t> expected;
    std::uint64_t next = c.seekTo;
    while (expected.size() < 3000)
    {
        expected.push_back(rampSample(next));
        // Started past the loop's end, it plays on to the music's end first.
        next = next + 1 == end || next + 1 == total ? c.start : next + 1;
    }
    std::vector<std::int16_t> played;
    while (played.size() < expected.size())
    {
        ASSERT_TRUE(waitFor([&] { return music.buffered() >= 100; }));
        const std::vector<std::int16_t> out = asSamples(mixer.render(100));
        played.insert(played.end(), out.begin(), out.end());
    }
    EXPECT_EQ(played, expected);
    EXPECT_EQ(music.getUnderrunCount(), 0u);
    // The offset follows the loops: it is the next frame's place in the file.
    EXPECT_EQ(music.getPlayingOffset(),
              kx::Time::fromMicroseconds(static_cast<std::int64_t>(next * 125)));
    music.stop();
    std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicLoop, testing::ValuesIn(loopCases),
                         [](const auto& info) { return info.param.name; });

TEST(MusicEnd, StopsAfterTheLastFrameOfTheFile)
{
    CaptureMixer mixer(rate, 1);
    kx::Music music;
    ASSERT_TRUE(music.openFromFile(writeRampWav("music-end.wav", 900)));
    music.play();
    std::vector<std::int16_t> played;
    ASSERT_TRUE(waitFor(
        [&]
        {
            renderSound(mixer, 50, played);
            return music.getStatus() == Status::Stopped;
        }));
    EXPECT_EQ(played, rampFrom(0, 900));
    // Played again, it starts from the beginning.
    music.play();
    played.clear();
    ASSERT_TRUE(waitFor(
        [&]
        {
            renderSound(mixer, 10, played);
            return played.size() >= 30;
        }));
    played.resize(30);
    EXPECT_EQ(played, rampFrom(0, 30));
    music.stop();
    std::remove("music-end.wav");
}

TEST(MusicEnd, LoopPointsWithoutLoopingPlayToTheEnd)
{
    CaptureMixer mixer(rate, 1);
    kx::Music music;
    ASSERT_TRUE(music.openFromFile(writeRampWav("music-points-only.wav", 900)));
    music.setLoopPoints(
        {kx::Time::fromMicroseconds(100 * 125), kx::Time::fromMicroseconds(200 * 125)});
    music.play();
    std::vector<std::int16_t> played;
    ASSERT_TRUE(waitFor(
        [&]
        {
            renderSound(mixer, 50, played);
            return music.getStatus() == Status::Stopped;
        }));
    EXPECT_EQ(played, rampFrom(0, 900));
    std::remove("music-points-only.wav");
}

// Loop points as asked for (frames), and as they are kept: within the
// music, an empty span the whole music.
TEST(MusicLoopPoints, AreTheWholeMusicUntilSetAndKeptWithinIt)
{
    const auto time = [](std::uint64_t frames)
    { return kx::Time::fromMicroseconds(static_cast<std::int64_t>(frames * 125)); };
    kx::Music music;
    ASSERT_TRUE(music.openFromFile(writeRampWav("music-points.wav", 1200)));
    kx::Music::Span points = music.getLoopPoints();
    EXPECT_EQ(points.offset, kx::Time::zero);
    EXPECT_EQ(points.length, time(1200));
    const struct
    {
        std::uint64_t offset, length, keptOffset, keptLength;
    } cases[] = {
        {300, 450, 300, 450}, {1000, 500, 1000, 200}, {500, 0, 0, 1200}, {1500, 100, 0, 1200}};
    for (const auto& c : cases)
    {
        music.setLoopPoints({time(c.offset), time(c.length)});
        points = music.getLoopPoints();
        EXPECT_EQ(points.offset, time(c.keptOffset)) << c.offset << " " << c.length;
        EXPECT_EQ(points.length, time(c.keptLength)) << c.offset << " " << c.length;
    }
    std::remove("music-points.wav");
}

// A stream of its own that loops: without an onLoop of its own, it starts
// over from its beginning.
TEST(StreamLoop, AStreamOfItsOwnLoopsFromItsStart)
{
    CaptureMixer mixer(rate, 1);
    RampStream stream(300, {64});
    stream.setLoop(true);
    stream.play();
    std::vector<std::int16_t> played;
    while (played.size() < 700)
    {
        ASSERT_TRUE(waitFor([&] { return stream.buffered() >= 50; }));
        const std::vector<std::int16_t> out = asSamples(mixer.render(50));
        played.insert(played.end(), out.begin(), out.end());
    }
    std::vector<std::int16_t> expected = rampFrom(0, 300);
    expected.insert(expected.end(), expected.begin(), expected.end());
    const std::vector<std::int16_t> third = rampFrom(0, 100);
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(played, expected);
    EXPECT_EQ(stream.getPlayingOffset(), kx::Time::fromMicroseconds(100 * 125));
}

// Play, pause and stop after first use: play while paused resumes where it
// paused, pause while stopped changes nothing, play after stop or after the
// end starts from the beginning, even after a seek.
TEST(StreamControl, PlayResumesOrStartsOverAsTheStateBeforeIt)
{
    CaptureMixer mixer(rate, 1);
    RampStream stream(400, {64});
    const auto render = [&](std::size_t frames)
    {
        EXPECT_TRUE(waitFor([&] { return stream.buffered() >= frames || stream.ended(); }));
        return asSamples(mixer.render(frames));
    };
    stream.pause();
    EXPECT_EQ(stream.getStatus(), Status::Stopped);
    stream.play();
    EXPECT_EQ(render(30), rampFrom(0, 30));
    stream.pause();
    stream.play();
    EXPECT_EQ(render(10), rampFrom(30, 10));
    stream.setPlayingOffset(kx::Time::fromMicroseconds(200 * 125));
    stream.stop();
    EXPECT_EQ(stream.getPlayingOffset(), kx::Time::zero);
    stream.play();
    EXPECT_EQ(render(10), rampFrom(0, 10));
    // Sought near the end, played out, then played again: from the start.
    stream.setPlayingOffset(kx::Time::fromMicroseconds(390 * 125));
    EXPECT_EQ(render(10), rampFrom(390, 10));
    ASSERT_TRUE(waitFor([&] { return stream.ended(); }));
    EXPECT_EQ(stream.getStatus(), Status::Stopped) << "the block of its last frame ends it";
    stream.play();
    EXPECT_EQ(render(10), rampFrom(0, 10));
}

// At twice the speed a stream of an odd length ends on its last frame, and
// nothing after it is played: longer than the ring, it leaves older frames
// in the ring's slots after its last one.
TEST(StreamEnd, AFastStreamOfAnOddLengthEndsOnItsLastFrame)
{
    CaptureMixer mixer(rate, 1);
    const std::uint64_t total = 6001;
    RampStream stream(total, {500});
    stream.setPitch(2);
    stream.play();
    std::vector<std::int16_t> played;
    while (stream.getStatus() == Status::Playing)
    {
        ASSERT_TRUE(waitFor([&] { return stream.buffered() >= 200 || stream.ended(); }));
        const std::vector<std::int16_t> out = asSamples(mixer.render(100));
        played.insert(played.end(), out.begin(), out.end());
    }
    std::vector<std::int16_t> expected;
    for (std::uint64_t i = 0; i < total; i += 2)
        expected.push_back(rampSample(i));
    ASSERT_GE(played.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()));
    EXPECT_EQ(std::count(played.begin() + static_cast<std::ptrdiff_t>(expected.size()),
                         played.end(), std::int16_t{0}),
              static_cast<std::ptrdiff_t>(played.size() - expected.size()));
}

// A stream that played, stopped and played again waits for its first frame
// without counting that wait as an underrun.
TEST(StreamStalls, TheWaitForTheFirstFrameAfterARestartIsNoUnderrun)
{
    CaptureMixer mixer(rate, 1);
    RampStream stream(100, {100}, {1});
    stream.play();
    ASSERT_TRUE(waitFor([&] { return stream.ended(); }));
    EXPECT_EQ(asSamples(mixer.render(100)), rampFrom(0, 100));
    stream.stop();
    stream.play(); // the worker waits at its next chunk: nothing to mix yet
    ASSERT_TRUE(waitFor([&] { return stream.stalledOrEnded(); }));
    EXPECT_EQ(asSamples(mixer.render(50)), std::vector<std::int16_t>(50, 0));
    EXPECT_EQ(stream.getUnderrunCount(), 0u);
    stream.release(1);
    ASSERT_TRUE(waitFor([&] { return stream.ended(); }));
    EXPECT_EQ(asSamples(mixer.render(10)), rampFrom(0, 10));
}

// A stream set up again: channels beyond 8 refused, the underruns counted afresh.
class ReconfiguredStream : public RampStream
{
public:
    using RampStream::RampStream;
    void setUp(unsigned channels) { initialize(channels, rate); }
};

TEST(StreamSetup, SetUpAgainItCountsUnderrunsAfreshAndRefusesNineChannels)
{
    CaptureMixer mixer(rate, 1);
    ReconfiguredStream stream(600, {100}, {2});
    stream.play();
    ASSERT_TRUE(waitFor([&] { return stream.stalledOrEnded(); }));
    mixer.render(stream.buffered() + 50);
    EXPECT_EQ(stream.getUnderrunCount(), 1u);
    stream.release(1);
    stream.setUp(1);
    EXPECT_EQ(stream.getUnderrunCount(), 0u);
    testsupport::ErrCapture errors;
    stream.setUp(9);
    EXPECT_EQ(stream.getChannelCount(), 0u);
    EXPECT_NE(errors.text().find("Failed to set up the sound stream: 9 channels"),
              std::string::npos)
        << errors.text();
}

// A stream never set up: nothing to seek or play.
class UnsetStream : public kx::SoundStream
{
protected:
    bool onGetData(Chunk&) override { return false; }
    void onSeek(kx::Time) override {}
};

TEST(StreamSetup, AStreamNeverSetUpIgnoresSeeksAndPlay)
{
    CaptureMixer mixer(rate, 1);
    UnsetStream stream;
    stream.setPlayingOffset(kx::Time::fromMicroseconds(500000));
    stream.play();
    EXPECT_EQ(stream.getStatus(), Status::Stopped);
    EXPECT_EQ(stream.getPlayingOffset(), kx::Time::zero);
    EXPECT_EQ(stream.getChannelCount(), 0u);
}

TEST(MusicErrors, AFileThatCannotBeReadIsRefusedWithOneLine)
{
    CaptureMixer mixer(rate, 1);
    kx::Music music;
    testsupport::ErrCapture errors;
    EXPECT_FALSE(music.openFromFile("no-such-music.wav"));
    const std::string text = errors.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("\"no-such-music.wav\""), std::string::npos) << text;
    EXPECT_EQ(music.getDuration(), kx::Time::zero);
    music.play();
    EXPECT_EQ(music.getStatus(), Status::Stopped);
}

TEST(MusicErrors, AReadErrorWhilePlayingStopsTheMusicWithOneLineAfterTheGoodFrames)
{
    CaptureMixer mixer(rate, 1);
    const std::string file = writeRampWav("music-shrinks.wav", 4000);
    TestMusic music;
    ASSERT_TRUE(music.openFromFile(file));
    // The file loses its last 3000 frames and a half after it was opened.
    std::error_code error;
    std::filesystem::resize_file(file, 44 + 2 * 1000 + 1, error);
    if (error)
        GTEST_SKIP() << "the open file cannot be shortened here: " << error.message();
    testsupport::ErrCapture errors;
    music.play();
    std::vector<std::int16_t> played;
    ASSERT_TRUE(waitFor(
        [&]
        {
            for (std::int16_t s : asSamples(mixer.render(100)))
                played.push_back(s);
            return music.getStatus() == Status::Stopped;
        }));
    played.erase(std::remove(played.begin(), played.end(), 0), played.end());
    EXPECT_EQ(played, rampFrom(0, 1000));
    const std::string text = errors.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("Failed to decode the music after frame 1000"), std::string::npos) << text;
    music.stop();
    std::remove(file.c_str());
}

// A looping music whose file fails to read ends too, rather than loop over
// the error.
TEST(MusicErrors, AReadErrorEndsALoopingMusicWithOneLine)
{
    CaptureMixer mixer(rate, 1);
    const std::string file = writeRampWav("music-shrinks-looping.wav", 4000);
    TestMusic music;
    ASSERT_TRUE(music.openFromFile(file));
    music.setLoop(true);
    std::error_code error;
    std::filesystem::resize_file(file, 44 + 2 * 1000 + 1, error);
    if (error)
        GTEST_SKIP() << "the open file cannot be shortened here: " << error.message();
    testsupport::ErrCapture errors;
    music.play();
    ASSERT_TRUE(waitFor(
        [&]
        {
            mixer.render(100);
            return music.getStatus() == Status::Stopped;
        }));
    const std::string text = errors.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    music.stop();
    std::remove(file.c_str());
}

TEST(MusicSeek, LandsOnTheFrameOfTheOffsetWhereFramesAreNoWholeMicroseconds)
{
    CaptureMixer mixer(44100, 1);
    const std::string file = writeRampWav("music-seek.wav", 44100, 44100);
    TestMusic music;
    ASSERT_TRUE(music.openFromFile(file));
    // Offsets in microseconds and the frame each falls in (rounded down).
    const struct
    {
        std::int64_t micros;
        std::uint64_t frame;
    } seeks[] = {{1000, 44}, {22, 0}, {23, 1}, {500000, 22050}, {999999, 44099}};
    for (const auto& seek : seeks)
    {
        music.setPlayingOffset(kx::Time::fromMicroseconds(seek.micros));
        music.play();
        ASSERT_TRUE(waitFor([&] { return music.buffered() >= 1; }));
        EXPECT_EQ(asSamples(mixer.render(1))[0], rampSample(seek.frame)) << seek.micros;
    }
    music.stop();
    std::remove(file.c_str());
}

} // namespace

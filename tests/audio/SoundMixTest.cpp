// Sounds through the capture device: each case plays buffers with settings
// and compares the rendered frames bit for bit with the frames the
// documented rules give (linear interpolation, gains, pan, soft limit).
#include "AudioTestSupport.hpp"
#include "ErrCapture.hpp"
#include "device/null/NullDevice.hpp"

#include <kelmo/audio/Sound.hpp>
#include <kelmo/audio/SoundBuffer.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

using audiotest::asFloat;
using audiotest::CaptureMixer;

namespace
{
// One frame lasts 125 microseconds at this rate, a whole number, so the offsets made by
// framesToTime lose nothing to rounding and can be compared with ==.
constexpr unsigned rate = 8000;

// Fills interleaved samples that climb by `step`, so that a skipped, repeated or swapped frame
// shows as a different value. With more than one channel the odd indices are lowered by 15000,
// which sets neighbouring channels far apart: a stereo ramp starts 100, -14800, 300, -14600. The
// remainder by 30000 keeps values within 16 bits, but a long mono ramp starts over from 0 there:
// at step 100 that is index 299.
std::vector<std::int16_t> ramp(std::size_t frames, unsigned channels, int step = 100)
{
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((static_cast<int>(i) + 1) * step % 30000 -
                                               (channels > 1 && i % 2 ? 15000 : 0));
    return samples;
}

// Multiplies before it divides, since frames / rate in integers would drop the part below a
// second. Seven frames become 7000000 / 8000 = 875 microseconds.
kx::Time framesToTime(std::uint64_t frames)
{
    return kx::Time::fromMicroseconds(static_cast<std::int64_t>(frames * 1000000 / rate));
}

// Stricter than == on floats: 0.0f and -0.0f differ here, and a NaN matches a NaN with the same
// bits. The expected values must therefore get the sign of zero right too.
bool sameBits(float a, float b)
{
    // Copying the bytes is the defined way to see a float's bits; reading it through an integer
    // pointer would break the aliasing rules.
    std::uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
}

// One row of the table that SoundMix runs. `set` is called on a sound that already has its buffer
// but is not yet playing, and `expect` computes one output frame from the buffer's samples alone,
// so a row needs no access to the mixer.
struct MixCase
{
    std::string name;
    unsigned channels;    // of the buffer; the output is stereo
    std::size_t frames;   // of the buffer
    // May exceed what the buffer can supply, to cover the silence after the end, or stay within
    // it.
    std::size_t rendered; // frames rendered
    std::function<void(kx::Sound&)> set;
    // The expected stereo frame `k` from the buffer's samples.
    std::function<void(const std::vector<std::int16_t>&, std::size_t, float&, float&)> expect;
    // Read after the last rendered frame. A sound that has used exactly its last frame is still
    // Playing, as in the rows with 40 frames of 40; it becomes Stopped once a render asks for
    // more, as with 60 of 50.
    kx::AudioSource::Status after;
};

// The frame at position p (frames, fractional) of a mono buffer, as the
// mixer interpolates it; past the end it holds the last frame.
float monoAt(const std::vector<std::int16_t>& s, double p)
{
    // The cast drops the fraction, which is the floor because p is not negative. p must lie below
    // the number of frames, or s[i] reads outside the buffer.
    const std::size_t i = static_cast<std::size_t>(p);
    // The fraction goes through 32-bit fixed point, in steps of 1/4294967296, so that its rounding
    // to float matches the mixer's. For p = 7.5, i is 7, the integer is 2147483648 and the
    // fraction comes back as exactly 0.5.
    const auto fraction = static_cast<float>(
        static_cast<std::uint32_t>(std::llround((p - static_cast<double>(i)) * 4294967296.0)) *
        (1.0f / 4294967296.0f));
    const float a = asFloat(s[i]);
    // On a whole position the sample is returned as it is, with no neighbour involved.
    if (fraction == 0)
        return a;
    // The clamp makes the last frame its own neighbour: in a buffer of 20 frames, p = 19.5 gives i
    // = 19 and b equal to a, so the result is a.
    const float b = asFloat(s[std::min(i + 1, s.size() - 1)]);
    return a + (b - a) * fraction;
}

// The arithmetic in each `expect` is compared bit for bit, so rewriting an expression into a
// mathematically equal one can change the last bit and fail the row. The names become parts of
// test names, which must be unique and hold letters, digits or underscores. Rows may change the
// listener, as the fixture resets its volume and position before each one.
const MixCase mixCases[] = {
    {"PitchOne", 1, 50, 60, [](kx::Sound&) {},
     [](const auto& s, std::size_t k, float& l, float& r)
     { l = r = k < 50 ? asFloat(s[k]) : 0.0f; },
     kx::AudioSource::Status::Stopped},
    {"PitchTwo", 1, 50, 30, [](kx::Sound& sound) { sound.setPitch(2); },
     [](const auto& s, std::size_t k, float& l, float& r)
     { l = r = k < 25 ? asFloat(s[2 * k]) : 0.0f; },
     kx::AudioSource::Status::Stopped},
    {"PitchHalfInterpolates", 1, 20, 30, [](kx::Sound& sound) { sound.setPitch(0.5f); },
     [](const auto& s, std::size_t k, float& l, float& r)
     { l = r = k < 40 ? monoAt(s, k * 0.5) : 0.0f; },
     kx::AudioSource::Status::Playing},
    {"VolumeHalf", 1, 40, 40, [](kx::Sound& sound) { sound.setVolume(0.5f); },
     [](const auto& s, std::size_t k, float& l, float& r) { l = r = asFloat(s[k]) * 0.5f; },
     kx::AudioSource::Status::Playing},
    {"GlobalVolumeQuarter", 1, 40, 40, [](kx::Sound&) { kx::Listener::setGlobalVolume(0.25f); },
     [](const auto& s, std::size_t k, float& l, float& r) { l = r = asFloat(s[k]) * 0.25f; },
     kx::AudioSource::Status::Playing},
    {"RightOfTheListener", 1, 40, 40,
     [](kx::Sound& sound)
     {
         // One unit to the right is at the default minimum distance of 1, so distance takes
         // nothing away. The pan is 1 / 1 = 1, which gives the left side 1 - 1 = 0 and the right
         // side min(1, 2) = 1.
         sound.setRelativeToListener(true);
         sound.setPosition({1, 0, 0});
     },
     [](const auto& s, std::size_t k, float& l, float& r)
     {
         l = 0;
         r = asFloat(s[k]);
     },
     kx::AudioSource::Status::Playing},
    {"LeftAtTwiceTheMinimumDistance", 1, 40, 40,
     [](kx::Sound& sound) {
         // Distance 2 with minimum 1 and attenuation 1 gives 1 / (1 + 1 * (2 - 1)) = 0.5. The pan
         // is -1, so the right side is silent and the left keeps the whole of that half.
         sound.setPosition({-2, 0, 0});
     },
     [](const auto& s, std::size_t k, float& l, float& r)
     {
         l = asFloat(s[k]) * 0.5f;
         r = 0;
     },
     kx::AudioSource::Status::Playing},
    {"AheadOfAMovedListener", 1, 40, 40,
     [](kx::Sound& sound)
     {
         // The listener and the sound share x = 5, so the offset between them is (0, 0, -4). A
         // mixer that ignored the listener's position would pan this sound to the right.
         kx::Listener::setPosition({5, 0, 0});
         sound.setPosition({5, 0, -4});
         sound.setAttenuation(0.5f);
     },
     [](const auto& s, std::size_t k, float& l, float& r)
     {
         // Distance 4, minimum 1: 1 / (1 + 0.5 * 3) = 0.4; no side.
         const float gain = 1.0f * (1.0f / (1.0f + 0.5f * (4.0f - 1.0f)));
         l = r = asFloat(s[k]) * gain;
     },
     kx::AudioSource::Status::Playing},
    {"DiagonalPans", 1, 40, 40,
     [](kx::Sound& sound)
     {
         // The offset (3, 0, -4) has length 5. With the minimum distance also 5 there is no
         // attenuation, and the row tests the pan alone.
         sound.setPosition({3, 0, -4});
         sound.setMinDistance(5);
     },
     [](const auto& s, std::size_t k, float& l, float& r)
     {
         // The pan is the sideways part of the offset over its length, here 0.6. The side turned
         // away falls to 1 - 0.6 = 0.4, while the near side would be 1.6 and is capped at 1:
         // panning never makes a side louder.
         const float pan = 3.0f / 5.0f;
         l = asFloat(s[k]) * std::min(1.0f, 1.0f - pan);
         r = asFloat(s[k]) * std::min(1.0f, 1.0f + pan);
     },
     kx::AudioSource::Status::Playing},
    {"StereoPassesThroughUnplaced", 2, 40, 40,
     [](kx::Sound& sound)
     {
         // A buffer with two channels is not placed in space, so this position must have no
         // effect. Placed like a mono sound, it would lose its left side and play at a tenth on
         // the right. The volume still applies.
         sound.setPosition({10, 0, 0});
         sound.setVolume(0.5f);
     },
     [](const auto& s, std::size_t k, float& l, float& r)
     {
         l = asFloat(s[2 * k]) * 0.5f;
         r = asFloat(s[2 * k + 1]) * 0.5f;
     },
     kx::AudioSource::Status::Playing},
    {"StereoEndsAfterItsFrames", 2, 10, 15, [](kx::Sound&) {},
     [](const auto& s, std::size_t k, float& l, float& r)
     {
         // Ten frames are twenty samples. A mixer that took the sample count for the length would
         // go on past frame 9.
         l = k < 10 ? asFloat(s[2 * k]) : 0.0f;
         r = k < 10 ? asFloat(s[2 * k + 1]) : 0.0f;
     },
     kx::AudioSource::Status::Stopped},
    {"NegativeGlobalVolumeIsSilence", 1, 40, 40,
     [](kx::Sound&) { kx::Listener::setGlobalVolume(-1); },
     [](const auto&, std::size_t, float& l, float& r) { l = r = 0; },
     kx::AudioSource::Status::Playing},
    {"LoopFromAnOffset", 1, 10, 35,
     [](kx::Sound& sound)
     {
         sound.setLoop(true);
         // Set on a stopped sound, the offset must survive the play() that follows. Output frame 3
         // is the first to wrap: (3 + 7) % 10 = 0, the start of the buffer and not the offset.
         sound.setPlayingOffset(framesToTime(7));
     },
     [](const auto& s, std::size_t k, float& l, float& r) { l = r = asFloat(s[(k + 7) % 10]); },
     kx::AudioSource::Status::Playing},
    {"OffsetWithoutLoopEnds", 1, 10, 12,
     [](kx::Sound& sound) { sound.setPlayingOffset(framesToTime(4)); },
     [](const auto& s, std::size_t k, float& l, float& r)
     { l = r = k < 6 ? asFloat(s[k + 4]) : 0.0f; },
     kx::AudioSource::Status::Stopped},
    {"RelativeToAMovedListener", 1, 40, 40,
     [](kx::Sound& sound)
     {
         // The sound's position is already an offset from the listener, so moving the listener
         // must not matter. Taken as a point in the world it would be 1 - 5 = -4, on the left and
         // attenuated.
         kx::Listener::setPosition({5, 0, 0});
         sound.setRelativeToListener(true);
         sound.setPosition({1, 0, 0});
     },
     [](const auto& s, std::size_t k, float& l, float& r)
     {
         l = 0;
         r = asFloat(s[k]);
     },
     kx::AudioSource::Status::Playing},
    {"NegativeVolumeIsSilence", 1, 40, 40, [](kx::Sound& sound) { sound.setVolume(-1); },
     [](const auto&, std::size_t, float& l, float& r) { l = r = 0; },
     kx::AudioSource::Status::Playing},
    {"NegativeAttenuationIsNone", 1, 40, 40,
     [](kx::Sound& sound)
     {
         // Distance 4 would be attenuated, but a negative attenuation counts as 0: 1 / (1 + 0 * 3)
         // = 1. Used as given, -1 would yield 1 / (1 - 3) = -0.5, an inverted sound.
         sound.setPosition({0, 0, -4});
         sound.setAttenuation(-1);
     },
     [](const auto& s, std::size_t k, float& l, float& r) { l = r = asFloat(s[k]); },
     kx::AudioSource::Status::Playing},
    {"AtTheListenerWithAZeroMinimumDistance", 1, 40, 40,
     [](kx::Sound& sound) { sound.setMinDistance(0); },
     [](const auto& s, std::size_t k, float& l, float& r) { l = r = asFloat(s[k]); },
     kx::AudioSource::Status::Playing},
    {"NanPitchPlaysAtOne", 1, 40, 40, [](kx::Sound& sound) { sound.setPitch(std::nanf("")); },
     [](const auto& s, std::size_t k, float& l, float& r) { l = r = asFloat(s[k]); },
     kx::AudioSource::Status::Playing},
    {"PitchThreeQuartersAcrossBlocks", 1, 40, 30, [](kx::Sound& sound) { sound.setPitch(0.75f); },
     [](const auto& s, std::size_t k, float& l, float& r) { l = r = monoAt(s, k * 0.75); },
     kx::AudioSource::Status::Playing},
    {"LoopAtPitchHalfInterpolatesIntoTheStart", 1, 4, 12,
     [](kx::Sound& sound)
     {
         sound.setLoop(true);
         sound.setPitch(0.5f);
     },
     [](const auto& s, std::size_t k, float& l, float& r)
     {
         // Two output frames fall on each buffer frame, the odd ones halfway to the next. At k =
         // 7, i is 3 and its neighbour is (3 + 1) % 4 = 0, so samples 400 and 100 blend to 250.
         // This is why monoAt, which holds the last frame, does not serve here.
         const std::size_t i = (k / 2) % 4;
         const float a = asFloat(s[i]);
         l = r = k % 2 ? a + (asFloat(s[(i + 1) % 4]) - a) * 0.5f : a;
     },
     kx::AudioSource::Status::Playing},
    {"LoopAtPitchTwoWraps", 1, 7, 10,
     [](kx::Sound& sound)
     {
         // Seven is odd, so the step of 2 does not land on the end: k = 3 reads frame 6 and k = 4
         // reads 8 % 7 = 1. Restarting at frame 0 on each pass would fail here.
         sound.setLoop(true);
         sound.setPitch(2);
     },
     [](const auto& s, std::size_t k, float& l, float& r) { l = r = asFloat(s[(2 * k) % 7]); },
     kx::AudioSource::Status::Playing},
};

// Runs each row of mixCases against a fresh CaptureMixer.
class SoundMix : public testing::TestWithParam<MixCase>
{
protected:
    // Built anew for each case, which puts the global volume back to 1 and the listener back to
    // the origin after a row that changed them. As a member it also outlives the sound and buffer
    // in the test body.
    CaptureMixer mixer{rate, 2};
};

TEST_P(SoundMix, RendersTheExpectedFramesBitForBit)
{
    const MixCase& c = GetParam();
    const std::vector<std::int16_t> samples = ramp(c.frames, c.channels);
    kx::SoundBuffer buffer;
    // The size is given in samples, not frames: 40 stereo frames are 80 samples.
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), c.channels, rate));
    kx::Sound sound(buffer);
    // Settings come before play(), so that they hold from the very first frame.
    c.set(sound);
    sound.play();
    // Two blocks, so that state carried between blocks is covered too.
    const std::size_t first = c.rendered / 3;
    // A third of the frames, so the cut falls at different places in the rows. In
    // PitchThreeQuartersAcrossBlocks it is 10 of 30, and the second block starts at position 10 *
    // 0.75 = 7.5, so the fraction has to be carried over as well.
    std::vector<float> out = mixer.render(first);
    const std::vector<float> rest = mixer.render(c.rendered - first);
    out.insert(out.end(), rest.begin(), rest.end());
    for (std::size_t k = 0; k < c.rendered; ++k)
    {
        // Output frame k is the interleaved pair 2k and 2k + 1, counted across both blocks.
        float l = 0, r = 0;
        c.expect(samples, k, l, r);
        ASSERT_TRUE(sameBits(out[2 * k], l) && sameBits(out[2 * k + 1], r))
            << "frame " << k << ": got " << out[2 * k] << ", " << out[2 * k + 1] << ", expected "
            << l << ", " << r;
    }
    EXPECT_EQ(sound.getStatus(), c.after);
}

// Names each instance after its row, so that a failure reports the case and not an index.
INSTANTIATE_TEST_SUITE_P(Cases, SoundMix, testing::ValuesIn(mixCases),
                         [](const auto& info) { return info.param.name; });

// Buffers whose channels or rate differ from the output's.
TEST(SoundLayouts, ChannelsAndRatesUnlikeTheOutputsAreMixedIntoIt)
{
    // Two channels are averaged into one: frame 0 holds 100 and -14800 and gives -7350. Of six
    // channels the first two are heard and the others dropped. A buffer at half the output's rate
    // moves on by 4000 / 8000 = 0.5 frames for each output frame, as pitch 0.5 would.
    const struct
    {
        const char* name;
        unsigned channels, bufferRate, outChannels;
        // Output channel c of frame k from the buffer's samples.
        std::function<float(const std::vector<std::int16_t>&, std::size_t, unsigned)> expect;
    } cases[] = {
        {"stereo on a mono output", 2, rate, 1,
         [](const auto& s, std::size_t k, unsigned)
         { return (asFloat(s[2 * k]) + asFloat(s[2 * k + 1])) * 0.5f; }},
        {"six channels on a stereo output", 6, rate, 2,
         [](const auto& s, std::size_t k, unsigned c) { return asFloat(s[6 * k + c]); }},
        {"half the output's rate", 1, rate / 2, 2,
         [](const auto& s, std::size_t k, unsigned) { return monoAt(s, k * 0.5); }},
    };
    for (const auto& c : cases)
    {
        // The output's channel count belongs to the device, so each case makes its own mixer,
        // which goes away before the next one is made.
        CaptureMixer mixer(rate, c.outChannels);
        const std::vector<std::int16_t> samples = ramp(20, c.channels);
        kx::SoundBuffer buffer;
        ASSERT_TRUE(
            buffer.loadFromSamples(samples.data(), samples.size(), c.channels, c.bufferRate));
        kx::Sound sound(buffer);
        sound.play();
        // Ten frames of output use at most ten of the buffer's twenty, so the end of the sound
        // plays no part.
        const std::vector<float> out = mixer.render(10);
        for (std::size_t k = 0; k < 10; ++k)
            for (unsigned ch = 0; ch < c.outChannels; ++ch)
                ASSERT_TRUE(sameBits(out[k * c.outChannels + ch], c.expect(samples, k, ch)))
                    << c.name << ", frame " << k << ", channel " << ch << ": "
                    << out[k * c.outChannels + ch];
    }
}

// The mix is summed first and limited afterwards. Limiting each sound by itself, or converting the
// sum straight to 16 bits, would give other values.
TEST(SoundMixLimit, ManyLoudSoundsBendBelowFullScaleAndQuietMixesStayExact)
{
    CaptureMixer mixer(rate, 1);
    const std::int16_t loud[4] = {30000, -30000, 12000, 0};
    const std::int16_t quiet[4] = {1000, -2000, 3000, -4000};
    kx::SoundBuffer loudBuffer, quietBuffer;
    ASSERT_TRUE(loudBuffer.loadFromSamples(loud, 4, 1, rate));
    ASSERT_TRUE(quietBuffer.loadFromSamples(quiet, 4, 1, rate));
    std::vector<std::unique_ptr<kx::Sound>> sounds;
    for (int i = 0; i < 64; ++i)
    {
        // The first 60 are loud and the last 4 quiet; the loops below rely on this order.
        sounds.push_back(std::make_unique<kx::Sound>(i < 60 ? loudBuffer : quietBuffer));
        sounds.back()->play();
    }
    const std::vector<float> out = mixer.render(5);
    // The sums are exact whatever the order of adding: each term is a whole number of 1/32768, and
    // the largest total, 60 * 30000 + 4 * 1000, still fits a float's 24 bits. The mixer's order
    // therefore cannot cause a mismatch.
    float sums[4] = {};
    for (int k = 0; k < 4; ++k)
    {
        for (int i = 0; i < 64; ++i)
            sums[k] += asFloat(i < 60 ? loud[k] : quiet[k]);
        EXPECT_TRUE(sameBits(out[k], kx::priv::softLimit(sums[k]))) << k;
        EXPECT_LT(std::fabs(out[k]), 1.0f) << k;
        // An overflow that wrapped around would flip the sign of the loud frames. Frame 3 has only
        // the quiet sounds, 4 * -4000 / 32768, about -0.49.
        EXPECT_EQ(out[k] < 0, sums[k] < 0) << "frame " << k << " wrapped";
    }
    EXPECT_GT(out[0], 0.99f); // 60 full-scale sounds: close to the limit
    // The fifth frame lies past the end of the four-frame buffers, so the sounds have ended by
    // now.
    EXPECT_EQ(out[4], 0.0f);
    // The quiet sounds alone stay exact.
    for (int i = 0; i < 60; ++i)
        sounds[i]->stop();
    // Having ended, they start from their first frame again.
    for (int i = 60; i < 64; ++i)
        sounds[i]->play();
    // The largest sum is now 4 * 4000 / 32768, about 0.49. That is below 0.875, up to which the
    // limit leaves a sample unchanged.
    const std::vector<float> alone = mixer.render(4);
    for (int k = 0; k < 4; ++k)
    {
        float sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += asFloat(quiet[k]);
        EXPECT_TRUE(sameBits(alone[k], sum)) << k;
    }
}

// Pins down the curve: identity up to 0.875 on both sides, then strictly rising towards 1 without
// reaching it, and the same for negative samples with the sign turned.
TEST(SoundMixLimit, TheSoftLimitKeepsSmallSamplesAndNeverReachesOne)
{
    const float kept[] = {0.0f, 0.5f, -0.875f, 0.875f, 1e-30f};
    for (float sample : kept)
        EXPECT_TRUE(sameBits(kx::priv::softLimit(sample), sample)) << sample;
    // Starts at the end of the exact range, so the first comparison also shows that the curve does
    // not dip where the bend begins.
    float previous = 0.875f;
    for (float sample : {0.9f, 1.0f, 2.0f, 10.0f, 1000.0f})
    {
        const float limited = kx::priv::softLimit(sample);
        EXPECT_GT(limited, previous) << sample;
        EXPECT_LT(limited, 1.0f) << sample;
        EXPECT_TRUE(sameBits(kx::priv::softLimit(-sample), -limited)) << sample;
        previous = limited;
    }
    // At an input of 1 the result is halfway between 0.875 and 1. A tolerance is used here because
    // the arithmetic of the bend may round.
    EXPECT_NEAR(kx::priv::softLimit(1.0f), 0.9375f, 1e-6f);
}

// The position moves with rendered frames and not with real time, so the offsets here are exact.
TEST(SoundControl, PauseHoldsThePositionAndStopRewinds)
{
    CaptureMixer mixer(rate, 1);
    const std::vector<std::int16_t> samples = ramp(100, 1);
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    kx::Sound sound(buffer);
    sound.play();
    mixer.render(10);
    sound.pause();
    EXPECT_EQ(sound.getStatus(), kx::AudioSource::Status::Paused);
    // A paused sound adds nothing to the mix, and the five frames rendered meanwhile must not move
    // it: the offset stays at 10 frames, or 1250 microseconds.
    EXPECT_EQ(mixer.render(5), std::vector<float>(5, 0.0f));
    EXPECT_EQ(sound.getPlayingOffset(), framesToTime(10));
    sound.play();
    // Goes on with the first frame not yet heard, sample 1100. Comparing with frame 9 or 11 would
    // reveal a frame repeated or lost.
    EXPECT_EQ(mixer.render(1)[0], asFloat(samples[10]));
    sound.stop();
    EXPECT_EQ(sound.getPlayingOffset(), kx::Time::zero);
    sound.play();
    EXPECT_EQ(mixer.render(1)[0], asFloat(samples[0]));
}

// Sounds refer to their buffer, and a buffer that changes or goes away must reach those sounds
// first: they are stopped and let go of it, so the mixer has no old samples to read.
TEST(SoundControl, ABufferLoadedAgainOrDestroyedStopsItsSounds)
{
    CaptureMixer mixer(rate, 1);
    const std::vector<std::int16_t> samples = ramp(100, 1);
    auto buffer = std::make_unique<kx::SoundBuffer>();
    ASSERT_TRUE(buffer->loadFromSamples(samples.data(), samples.size(), 1, rate));
    kx::Sound first(*buffer), second(*buffer);
    first.play();
    second.play();
    // Loads into the same object while both sounds play from it.
    ASSERT_TRUE(buffer->loadFromSamples(samples.data(), 10, 1, rate));
    EXPECT_EQ(first.getStatus(), kx::AudioSource::Status::Stopped);
    EXPECT_EQ(first.getBuffer(), nullptr);
    // The reload detached this sound too, so it needs the buffer again before it can play.
    second.setBuffer(*buffer);
    second.play();
    buffer.reset();
    EXPECT_EQ(second.getStatus(), kx::AudioSource::Status::Stopped);
    EXPECT_EQ(second.getBuffer(), nullptr);
    second.play(); // nothing to play
    // Renders after the buffer is gone, to show that neither sound is still in the mix.
    EXPECT_EQ(mixer.render(3), std::vector<float>(3, 0.0f));
}

// play() takes effect only with a buffer, and pause() only on a sound that is playing; otherwise
// both leave the status at Stopped.
TEST(SoundControl, WithoutABufferNothingPlaysAndAStoppedSoundStaysStoppedWhenPaused)
{
    CaptureMixer mixer(rate, 1);
    kx::Sound sound;
    sound.play();
    EXPECT_EQ(sound.getStatus(), kx::AudioSource::Status::Stopped);
    const std::vector<std::int16_t> samples = ramp(20, 1);
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    sound.setBuffer(buffer);
    sound.pause();
    EXPECT_EQ(sound.getStatus(), kx::AudioSource::Status::Stopped);
    sound.play();
    // The status changes in play() itself, before a frame is rendered.
    EXPECT_EQ(sound.getStatus(), kx::AudioSource::Status::Playing);
}

TEST(SoundControl, AnotherBufferPlaysFromItsStartAndTheFirstNoLongerReachesTheSound)
{
    CaptureMixer mixer(rate, 1);
    // The step of 33 makes the second ramp start 33, 66 where the first has 100, 200, so the
    // output tells which buffer is heard.
    const std::vector<std::int16_t> first = ramp(50, 1), second = ramp(50, 1, 33);
    kx::SoundBuffer a, b;
    ASSERT_TRUE(a.loadFromSamples(first.data(), first.size(), 1, rate));
    ASSERT_TRUE(b.loadFromSamples(second.data(), second.size(), 1, rate));
    kx::Sound sound(a);
    sound.play();
    mixer.render(5);
    // Replaces the buffer in the middle of playing. The offset of 5 frames belonged to the old one
    // and must not carry over.
    sound.setBuffer(b);
    EXPECT_EQ(sound.getPlayingOffset(), kx::Time::zero);
    // The first buffer loaded again no longer stops the sound.
    ASSERT_TRUE(a.loadFromSamples(first.data(), 10, 1, rate));
    // If the sound were still registered with `a`, the reload would have detached it and this
    // would be null.
    EXPECT_EQ(sound.getBuffer(), &b);
    sound.play();
    EXPECT_EQ(mixer.render(2), (std::vector<float>{asFloat(second[0]), asFloat(second[1])}));
}

TEST(SoundControl, AnOffsetPastTheEndIsTheEndAndANegativeOneTheStart)
{
    CaptureMixer mixer(rate, 1);
    const std::vector<std::int16_t> samples = ramp(40, 1);
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    kx::Sound sound(buffer);
    // One second, far beyond the 40 frames, which last 5 milliseconds.
    sound.setPlayingOffset(kx::Time::fromMicroseconds(1000000));
    EXPECT_EQ(sound.getPlayingOffset(), buffer.getDuration());
    sound.play();
    EXPECT_EQ(mixer.render(3), std::vector<float>(3, 0.0f));
    // The play() is accepted, but the first render finds nothing left and ends the sound.
    EXPECT_EQ(sound.getStatus(), kx::AudioSource::Status::Stopped);
    // A negative offset is the start.
    sound.setPlayingOffset(kx::Time::fromMicroseconds(-5000));
    EXPECT_EQ(sound.getPlayingOffset(), kx::Time::zero);
    sound.play();
    EXPECT_EQ(mixer.render(1)[0], asFloat(samples[0]));
}

// A pitch set back to 1 between two frames goes on between frames.
TEST(SoundControl, APitchSetBackToOneMidFrameKeepsInterpolating)
{
    CaptureMixer mixer(rate, 1);
    const std::vector<std::int16_t> samples = ramp(20, 1);
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    kx::Sound sound(buffer);
    sound.setPitch(0.5f);
    sound.play();
    mixer.render(3); // positions 0, 0.5 and 1
    sound.setPitch(1);
    // The next position is 1.5, so the frames are at 1.5, 2.5 and 3.5: the first lies between
    // samples 200 and 300 and gives 250. A shortcut that copies whole frames whenever the pitch is
    // 1 would give one of the two instead.
    const std::vector<float> out = mixer.render(3);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(sameBits(out[k], monoAt(samples, 1.5 + static_cast<double>(k)))) << k;
}

// A device given while the mixer lives takes over: the sounds play there.
TEST(MixerDevice, ADeviceGivenWhileTheMixerLivesTakesOver)
{
    // Must stay in scope to the end: its share of the mixer is what keeps the mixer alive while
    // the second device is handed over.
    CaptureMixer first(rate, 1);
    const std::vector<std::int16_t> samples = ramp(20, 1);
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    kx::Sound sound(buffer);
    sound.play();
    CaptureMixer second(rate, 1);
    // Nothing was rendered on the first device, so the sound begins here with its first frame.
    EXPECT_EQ(second.render(2), (std::vector<float>{asFloat(samples[0]), asFloat(samples[1])}));
}

// The capture device renders only while started.
TEST(MixerDevice, AStoppedCaptureDeviceRendersSilence)
{
    // Used directly, without a mixer. With one channel, frames and samples are the same number,
    // which is why the callback can fill `frames` floats.
    kx::priv::CaptureDevice device(kx::priv::AudioFormat{8000, 1});
    ASSERT_TRUE(
        device.start([](float* out, std::size_t frames) { std::fill(out, out + frames, 0.5f); }));
    EXPECT_EQ(device.render(2), std::vector<float>(2, 0.5f));
    device.stop();
    EXPECT_EQ(device.render(2), std::vector<float>(2, 0.0f));
}

// A device that cannot start is replaced by the null device, with a line
// for each: sounds still advance and end.
TEST(MixerDevice, ADeviceThatCannotStartIsReplacedByTheNullDevice)
{
    // Has to exist before the mixer is made, because the messages appear while the device is being
    // opened.
    testsupport::ErrCapture errors;
    const auto mixer = kx::priv::Mixer::get(std::make_unique<kx::priv::NullDevice>(
        kx::priv::AudioFormat{8000, 1}, "no-such-folder/recording.wav"));
    EXPECT_NE(errors.text().find("Failed to open \"no-such-folder/recording.wav\""),
              std::string::npos)
        << errors.text();
    EXPECT_NE(errors.text().find("The audio output could not start"), std::string::npos)
        << errors.text();
    // Eighty frames are 10 milliseconds of real time on the null device, well within the deadline
    // of waitFor.
    const std::vector<std::int16_t> samples = ramp(80, 1);
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    kx::Sound sound(buffer);
    sound.play();
    EXPECT_TRUE(
        audiotest::waitFor([&] { return sound.getStatus() == kx::AudioSource::Status::Stopped; }));
}

// Sets (or, given "", removes) a variable of the process's environment.
void setEnvironment(const char* name, const char* value)
{
#ifdef _WIN32
    // On Windows an empty value removes the variable.
    _putenv_s(name, value);
#else
    // On POSIX systems setenv with an empty value would leave the variable defined, so removing it
    // takes its own call.
    if (*value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// KELMO_AUDIO_DEVICE=null: the mixer made without a device plays on the
// null device, and opening it says nothing.
TEST(MixerDevice, TheEnvironmentChoosesTheNullDevice)
{
    // Set before the mixer is made, since that is when the device is chosen, and removed straight
    // afterwards so that later tests are not affected.
    setEnvironment("KELMO_AUDIO_DEVICE", "null");
    testsupport::ErrCapture errors;
    const auto mixer = kx::priv::Mixer::get();
    setEnvironment("KELMO_AUDIO_DEVICE", "");
    // The pointer form of the cast yields null for another type of device, so the test fails with
    // a message and not an exception.
    EXPECT_NE(dynamic_cast<kx::priv::NullDevice*>(&mixer->device()), nullptr);
    EXPECT_EQ(errors.text(), "");
}

// Each setting read back as it counts: the documented defaults, and values
// out of range held to it.
TEST(SourceSettings, ReadBackAsTheyCount)
{
    CaptureMixer mixer(rate, 1);
    kx::Sound sound;
    EXPECT_EQ(sound.getVolume(), 1.0f);
    EXPECT_EQ(sound.getPitch(), 1.0f);
    EXPECT_EQ(sound.getMinDistance(), 1.0f);
    EXPECT_EQ(sound.getAttenuation(), 1.0f);
    EXPECT_FALSE(sound.isRelativeToListener());
    // Each row writes through one setter and reads back through the matching getter. The expected
    // numbers are exact as floats, so == is enough. Pitch is held between 1/1024 and 256, and NaN,
    // which no comparison would catch, counts as 1.
    const struct
    {
        const char* name;
        std::function<void()> set;
        std::function<float()> get;
        float expected;
    } cases[] = {
        {"volume", [&] { sound.setVolume(0.25f); }, [&] { return sound.getVolume(); }, 0.25f},
        {"negative volume", [&] { sound.setVolume(-2); }, [&] { return sound.getVolume(); }, 0},
        {"pitch", [&] { sound.setPitch(3); }, [&] { return sound.getPitch(); }, 3},
        {"pitch too high", [&] { sound.setPitch(1000); }, [&] { return sound.getPitch(); }, 256},
        {"pitch too low", [&] { sound.setPitch(0); }, [&] { return sound.getPitch(); },
         1.0f / 1024},
        {"NaN pitch", [&] { sound.setPitch(std::nanf("")); }, [&] { return sound.getPitch(); }, 1},
        {"minimum distance", [&] { sound.setMinDistance(4); },
         [&] { return sound.getMinDistance(); }, 4},
        {"attenuation", [&] { sound.setAttenuation(0.5f); }, [&] { return sound.getAttenuation(); },
         0.5f},
        {"negative attenuation", [&] { sound.setAttenuation(-1); },
         [&] { return sound.getAttenuation(); }, 0},
        {"global volume", [] { kx::Listener::setGlobalVolume(0.5f); },
         [] { return kx::Listener::getGlobalVolume(); }, 0.5f},
        {"negative global volume", [] { kx::Listener::setGlobalVolume(-1); },
         [] { return kx::Listener::getGlobalVolume(); }, 0},
    };
    for (const auto& c : cases)
    {
        c.set();
        EXPECT_EQ(c.get(), c.expected) << c.name;
    }
    sound.setMinDistance(0);
    // Asks only that the value be positive, leaving open how small it is.
    EXPECT_GT(sound.getMinDistance(), 0.0f);
    sound.setRelativeToListener(true);
    EXPECT_TRUE(sound.isRelativeToListener());
    sound.setPosition({1, 2, 3});
    EXPECT_EQ(sound.getPosition(), (kx::Vector3f{1, 2, 3}));
    // The last row leaves the global volume at 0. Tests on the null device make their mixer
    // without CaptureMixer, so nothing there would put it back to 1 before they check recorded
    // samples.
    kx::Listener::setGlobalVolume(1);
}

TEST(Vector3, PointsAreEqualOnlyWhenEveryCoordinateIs)
{
    const kx::Vector3f point{1, 2, 3};
    EXPECT_TRUE(point == (kx::Vector3f{1, 2, 3}));
    // Each point differs in a single coordinate, so a comparison that left one out would fail for
    // it.
    for (const kx::Vector3f other :
         {kx::Vector3f{0, 2, 3}, kx::Vector3f{1, 0, 3}, kx::Vector3f{1, 2, 0}})
    {
        EXPECT_FALSE(point == other);
        EXPECT_TRUE(point != other);
    }
}

TEST(SoundOnTheNullDevice, TimeAdvancesAndTheSoundEnds)
{
    auto device = std::make_unique<kx::priv::NullDevice>(kx::priv::AudioFormat{8000, 2});
    const auto mixer = kx::priv::Mixer::get(std::move(device));
    const std::vector<std::int16_t> samples = ramp(800, 1); // a tenth of a second
    kx::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    kx::Sound sound(buffer);
    sound.play();
    // Has to see the sound on its way: it lasts 100 milliseconds, and waitFor looks about once a
    // millisecond.
    EXPECT_TRUE(audiotest::waitFor([&] { return sound.getPlayingOffset() > kx::Time::zero; }));
    EXPECT_TRUE(
        audiotest::waitFor([&] { return sound.getStatus() == kx::AudioSource::Status::Stopped; }));
}

TEST(SoundOnTheNullDevice, ARecordingHoldsEveryFrameOnceInOrderBetweenSilence)
{
    const std::string path = "null-device-recording.wav";
    // The values run from 7 to 14000, short of the wrap at 30000, so a 0 in the recording can only
    // be silence. The peak is about 0.43 of full scale, which the soft limit leaves unchanged.
    const std::vector<std::int16_t> samples = ramp(2000, 1, 7); // never 0
    {
        auto device = std::make_unique<kx::priv::NullDevice>(kx::priv::AudioFormat{8000, 1}, path);
        const auto mixer = kx::priv::Mixer::get(std::move(device));
        kx::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
        kx::Sound sound(buffer);
        sound.play();
        EXPECT_TRUE(audiotest::waitFor(
            [&] { return sound.getStatus() == kx::AudioSource::Status::Stopped; }));
        // The recording is complete once the device stops.
        kx::priv::Mixer::get(std::make_unique<kx::priv::CaptureDevice>(kx::priv::AudioFormat{}));
    }
    kx::SoundBuffer recorded;
    ASSERT_TRUE(recorded.loadFromFile(path));
    EXPECT_EQ(recorded.getSampleRate(), 8000u);
    std::vector<std::int16_t> heard(recorded.getSamples(),
                                    recorded.getSamples() + recorded.getSampleCount());
    // Drops the silence the device recorded before and after the sound. What remains must equal
    // the ramp, so a frame lost, doubled or out of order makes the comparison fail.
    heard.erase(std::remove(heard.begin(), heard.end(), 0), heard.end());
    EXPECT_EQ(heard, samples);
    std::remove(path.c_str());
}

// The recording of the null device: its header, its samples scaled exactly,
// and never more frames than the clock has run for.
TEST(SoundOnTheNullDevice, ARecordingIsPacedByTheClockAndHasAWholeHeader)
{
    const std::string path = "null-device-paced.wav";
    // All lie below 0.875 of full scale, which is 28672, so the soft limit does not touch them.
    // The neighbours 28000 and 28001 and the smallest step, -1, reveal a conversion that rounds or
    // scales slightly off.
    const std::int16_t loud[4] = {28000, -28000, 28001, -1};
    // Taken before the device exists, and the end after it has been replaced, so the measured time
    // covers the device's whole run and is a true upper bound.
    const auto started = std::chrono::steady_clock::now();
    {
        auto device = std::make_unique<kx::priv::NullDevice>(kx::priv::AudioFormat{8000, 2}, path);
        const auto mixer = kx::priv::Mixer::get(std::move(device));
        // The remaining 796 samples are 0. They stretch the sound to 100 milliseconds, long enough
        // for the pace to show.
        std::vector<std::int16_t> samples(800);
        std::copy(loud, loud + 4, samples.begin());
        kx::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
        kx::Sound sound(buffer);
        sound.play();
        EXPECT_TRUE(audiotest::waitFor(
            [&] { return sound.getStatus() == kx::AudioSource::Status::Stopped; }));
        kx::priv::Mixer::get(std::make_unique<kx::priv::CaptureDevice>(kx::priv::AudioFormat{}));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    // The fields read below lie in the first 44 bytes, so a shorter file must end the test here.
    ASSERT_GT(bytes.size(), 44u);
    // Reads four bytes with the lowest first, as WAV files store them, whatever the byte order of
    // the machine. The bytes 40 1F 00 00 (hex) give 0x1F40 = 8000.
    const auto field = [&](std::size_t at)
    {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    const std::uint32_t data = field(40);
    EXPECT_EQ(data, bytes.size() - 44);
    // The size at offset 4 does not count the 8 bytes up to and including itself: 44 - 8 = 36
    // bytes of header, plus the data.
    EXPECT_EQ(field(4), 36 + data);
    // Two channels of 2 bytes each make 4 bytes per frame.
    EXPECT_EQ(field(28), 8000u * 4); // bytes per second
    const std::uint64_t frames = data / 4;
    // The sound had ended before the device was replaced, so its 800 frames must all be there.
    EXPECT_GE(frames, 800u);
    // Frames are due at the clock's pace from the device's start on.
    EXPECT_LE(static_cast<double>(frames), seconds * 8000);
    kx::SoundBuffer recorded;
    ASSERT_TRUE(recorded.loadFromFile(path));
    std::vector<std::int16_t> heard;
    // Steps by 2 to read the left channel alone; the mono sound is in both, and reading both would
    // list each value twice.
    for (std::uint64_t i = 0; i < recorded.getSampleCount(); i += 2)
        if (recorded.getSamples()[i] != 0)
            heard.push_back(recorded.getSamples()[i]);
    // If fewer than four values were found, this pads with 0, which none of the expected ones is,
    // so the comparison still fails.
    heard.resize(4);
    EXPECT_EQ(heard, std::vector<std::int16_t>(loud, loud + 4));
    std::remove(path.c_str());
}

} // namespace

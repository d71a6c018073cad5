#include "AlsaDevice.hpp"

#include "AlsaQuiet.h"

#include "../SampleConversion.hpp"

#include "../../ErrLine.hpp"

#include <cerrno>
#include <chrono>

namespace kx::priv
{
namespace
{
// A buffer of four periods of about 10 ms: short enough for effects to
// follow the program, long enough to ride out a busy scheduler.
constexpr unsigned bufferMicroseconds = 40000;
constexpr unsigned periodMicroseconds = 10000;
constexpr int waitMilliseconds = 100;

// ALSA writes its own messages on standard error while it opens and sets up
// a device (an unknown "default" among them); the library's one line says
// it instead. The handler is the calling thread's own, so other threads'
// use of ALSA keeps its messages; the previous one comes back at the end.
class QuietAlsa
{
public:
    QuietAlsa() { kelmoAlsaQuietThisThread(1); }
    ~QuietAlsa() { kelmoAlsaQuietThisThread(0); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

bool failSetup(const char* step, int error)
{
    ErrLine() << "Failed to set up the ALSA output device (" << step
              << "): " << snd_strerror(error);
    return false;
}

} // namespace

std::unique_ptr<AlsaDevice> AlsaDevice::open(const AudioFormat& wanted)
{
    QuietAlsa quiet;
    snd_pcm_t* pcm = nullptr;
    int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0)
    {
        ErrLine() << "Failed to open the ALSA output device \"default\": " << snd_strerror(error);
        return nullptr;
    }
    Setup setup;
    if (!configure(pcm, wanted, setup))
    {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaDevice>(new AlsaDevice(pcm, setup));
}

bool AlsaDevice::configure(snd_pcm_t* pcm, const AudioFormat& wanted, Setup& setup)
{
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    int error = snd_pcm_hw_params_any(pcm, hw);
    if (error < 0)
        return failSetup("no configuration", error);
    if ((error = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0)
        return failSetup("interleaved access", error);
    // Float as mixed when the device takes it, 16-bit integers otherwise.
    setup.floatSamples = snd_pcm_hw_params_test_format(pcm, hw, SND_PCM_FORMAT_FLOAT_LE) == 0;
    error = snd_pcm_hw_params_set_format(
        pcm, hw, setup.floatSamples ? SND_PCM_FORMAT_FLOAT_LE : SND_PCM_FORMAT_S16_LE);
    if (error < 0)
        return failSetup("sample format", error);
    unsigned channels = wanted.channelCount;
    if ((error = snd_pcm_hw_params_set_channels_near(pcm, hw, &channels)) < 0)
        return failSetup("channels", error);
    unsigned rate = wanted.sampleRate;
    if ((error = snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr)) < 0)
        return failSetup("rate", error);
    unsigned bufferTime = bufferMicroseconds;
    if ((error = snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferTime, nullptr)) < 0)
        return failSetup("buffer time", error);
    unsigned periodTime = periodMicroseconds;
    if ((error = snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodTime, nullptr)) < 0)
        return failSetup("period time", error);
    if ((error = snd_pcm_hw_params(pcm, hw)) < 0)
        return failSetup("hardware parameters", error);
    snd_pcm_hw_params_get_period_size(hw, &setup.periodFrames, nullptr);
    snd_pcm_hw_params_get_buffer_size(hw, &setup.bufferFrames);
    if (setup.periodFrames == 0 || setup.bufferFrames < setup.periodFrames || channels == 0 ||
        rate == 0)
        return failSetup("period and buffer sizes", -EINVAL);
    setup.format.channelCount = channels;
    setup.format.sampleRate = rate;

    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if ((error = snd_pcm_sw_params_current(pcm, sw)) < 0)
        return failSetup("software parameters", error);
    // Woken once a period is free; started once the buffer is as full as
    // whole periods make it (a buffer need not hold a whole number of them,
    // and one never filled would never start); an underrun is declared only
    // when the buffer has run empty.
    snd_pcm_sw_params_set_avail_min(pcm, sw, setup.periodFrames);
    snd_pcm_sw_params_set_start_threshold(
        pcm, sw, setup.bufferFrames - setup.bufferFrames % setup.periodFrames);
    snd_pcm_sw_params_set_stop_threshold(pcm, sw, setup.bufferFrames);
    if ((error = snd_pcm_sw_params(pcm, sw)) < 0)
        return failSetup("software parameters", error);
    return true;
}

AlsaDevice::AlsaDevice(snd_pcm_t* pcm, const Setup& setup)
    : pcm_(pcm), format_(setup.format), floatSamples_(setup.floatSamples),
      periodFrames_(setup.periodFrames), bufferFrames_(setup.bufferFrames)
{
    mixed_.resize(periodFrames_ * format_.channelCount);
    if (!floatSamples_)
        converted_.resize(mixed_.size());
}

AlsaDevice::~AlsaDevice()
{
    stop();
    snd_pcm_close(pcm_);
}

bool AlsaDevice::start(RenderCallback render)
{
    stop();
    snd_pcm_state_t state = snd_pcm_state(pcm_);
    if (state != SND_PCM_STATE_PREPARED)
    {
        int error = snd_pcm_prepare(pcm_);
        if (error < 0)
        {
            ErrLine() << "Failed to start the ALSA output device: " << snd_strerror(error);
            return false;
        }
    }
    render_ = std::move(render);
    running_.store(true);
    thread_ = std::thread(&AlsaDevice::run, this);
    return true;
}

void AlsaDevice::stop()
{
    running_.store(false);
    if (thread_.joinable())
        thread_.join();
}

void AlsaDevice::run()
{
    while (running_.load())
    {
        if (!handleState())
            break;
        snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
        if (avail < 0)
        {
            if (avail == -EPIPE)
                ++underruns_;
            if (!recover(static_cast<int>(avail)))
                break;
            continue;
        }
        if (static_cast<snd_pcm_uframes_t>(avail) < periodFrames_)
        {
            snd_pcm_wait(pcm_, waitMilliseconds);
            continue;
        }
        render_(mixed_.data(), periodFrames_);
        if (!writeAll(mixed_.data(), periodFrames_))
            break;
    }
    drainBounded();
}

// Looked at on every pass: a device that ran dry is put back to play the
// next frames, one that was suspended is resumed, one that was unplugged is
// given up.
bool AlsaDevice::handleState()
{
    switch (snd_pcm_state(pcm_))
    {
    case SND_PCM_STATE_XRUN:
        ++underruns_;
        return recover(-EPIPE);
    case SND_PCM_STATE_SUSPENDED:
        return recover(-ESTRPIPE);
    case SND_PCM_STATE_DISCONNECTED:
        ErrLine() << "The ALSA output device was disconnected; no more sound is played";
        return false;
    default:
        return true;
    }
}

bool AlsaDevice::recover(int error)
{
    int result = snd_pcm_recover(pcm_, error, 1);
    if (result < 0)
    {
        ErrLine() << "The ALSA output device failed and was given up: " << snd_strerror(result);
        return false;
    }
    return true;
}

// Every rendered frame is written, in order: a write refused for an
// underrun is repeated after the recovery, so the frames resume where they
// stopped with silence in between.
bool AlsaDevice::writeAll(const float* frames, snd_pcm_uframes_t count)
{
    const std::size_t samples = count * format_.channelCount;
    const char* data = reinterpret_cast<const char*>(frames);
    std::size_t frameBytes = format_.channelCount * sizeof(float);
    if (!floatSamples_)
    {
        convertToInt16(frames, converted_.data(), samples);
        data = reinterpret_cast<const char*>(converted_.data());
        frameBytes = format_.channelCount * sizeof(std::int16_t);
    }
    while (count > 0)
    {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm_, data, count);
        if (written >= 0)
        {
            data += static_cast<std::size_t>(written) * frameBytes;
            count -= static_cast<snd_pcm_uframes_t>(written);
        }
        else if (written == -EAGAIN)
            snd_pcm_wait(pcm_, waitMilliseconds);
        else if (written == -EINTR)
            continue;
        else
        {
            if (written == -EPIPE)
                ++underruns_;
            if (!recover(static_cast<int>(written)))
                return false;
        }
    }
    return true;
}

// snd_pcm_drain can wait forever on a device that stopped moving, so the
// drain runs non-blocking and is cut short (dropping what is left) once
// twice the buffer's duration and a second have passed.
void AlsaDevice::drainBounded()
{
    snd_pcm_state_t state = snd_pcm_state(pcm_);
    if (state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_PREPARED)
    {
        snd_pcm_drop(pcm_);
        return;
    }
    if (snd_pcm_drain(pcm_) != -EAGAIN)
        return;
    const auto bufferDuration =
        std::chrono::microseconds(bufferFrames_ * 1000000ull / format_.sampleRate);
    const auto deadline =
        std::chrono::steady_clock::now() + 2 * bufferDuration + std::chrono::seconds(1);
    while (snd_pcm_state(pcm_) == SND_PCM_STATE_DRAINING)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            snd_pcm_drop(pcm_);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::unique_ptr<AudioDevice> openSystemDevice(const AudioFormat& wanted)
{
    return AlsaDevice::open(wanted);
}

} // namespace kx::priv

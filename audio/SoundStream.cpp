/*
 * Plays sound that a worker thread fetches piece by piece through onGetData() and writes to a
 * ring, from which the mixer takes it. Starting and seeking go through restart(), which first
 * calls halt() so that ring, counters and worker can be replaced with nobody using them. stop(),
 * initialize() and setPlayingOffset() join the worker, so they must not be called from its
 * callbacks: a thread cannot join itself. Until initialize() has accepted a format, play() does
 * nothing.
 */
#include <kelmo/audio/SoundStream.hpp>

#include "ErrLine.hpp"
#include "Frames.hpp"
#include "Mixer.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace kx
{
namespace
{
/// How long the worker waits before looking again at a full ring.
constexpr auto fullRingWait = std::chrono::milliseconds(2);
} // namespace

// The state of one run, made by restart() and freed after the join. `errorEnded` is not atomic,
// which fits calls of endWithError() from the worker's own callbacks.
struct SoundStream::Worker
{
    std::thread thread;
    std::atomic<bool> quit{false};
    std::uint64_t from = 0;
    bool errorEnded = false;
};

SoundStream::SoundStream() : AudioSource(std::make_unique<priv::Voice>()) {}

SoundStream::~SoundStream()
{
    stop();
}

void SoundStream::initialize(unsigned channels, unsigned rate)
{
    stop();
    if (channels < 1 || channels > 8 || rate == 0)
    {
        priv::ErrLine() << "Failed to set up the sound stream: " << channels << " channels at "
                        << rate << " Hz (1 to 8 channels, a rate above 0)";
        // A refused format is stored as 0 channels and no ring; play() and setPlayingOffset() test
        // the channel count before they touch the ring.
        channels = 0;
        rate = 0;
    }
    channelCount = channels;
    sampleRate = rate;
    priv::Voice& voice = getVoice();
    // Half a second of frames, but at least 2048: 22050 at 44100 Hz, 2048 for rates below 4096.
    voice.ring = channels ? std::make_unique<priv::StreamRing>(channels, std::max(rate / 2, 2048u))
                          : nullptr;
    voice.underruns.store(0);
    const std::lock_guard<std::mutex> guard(voice.mixer().mutex());
    voice.control.channelCount = channels;
    voice.control.sampleRate = rate;
}

void SoundStream::play()
{
    const Status status = getStatus();
    if (status == Status::Playing || channelCount == 0)
        return;
    if (status == Status::Paused)
    {
        const std::lock_guard<std::mutex> guard(getVoice().mixer().mutex());
        if (getVoice().control.status == Status::Paused)
            getVoice().control.status = Status::Playing;
        return;
    }
    // A worker left from a run that played to its end: start from the beginning.
    if (worker)
        startFrame = 0;
    // stop() and a seek while stopped leave no worker, so after them startFrame still holds what
    // they set.
    restart(startFrame, Status::Playing);
}

void SoundStream::pause()
{
    const std::lock_guard<std::mutex> guard(getVoice().mixer().mutex());
    if (getVoice().control.status == Status::Playing)
        getVoice().control.status = Status::Paused;
}

void SoundStream::stop()
{
    halt();
    startFrame = 0;
    getVoice().streamPosition.store(0);
}

/// Stops the voice and its worker: neither the mixer nor a worker touches
/// the ring after it.
void SoundStream::halt()
{
    priv::Voice& voice = getVoice();
    {
        const std::lock_guard<std::mutex> guard(voice.mixer().mutex());
        voice.control.status = Status::Stopped;
        ++voice.control.version;
    }
    // A block already being mixed works on its copy of the old status, so it has to be waited for.
    // The lock is released first because the mixer takes it for each block.
    voice.mixer().waitForRender();
    stopWorker();
}

/// Stops the voice and its worker, empties the ring and, unless `status` is
/// Stopped, starts the worker from `frame` with the voice in `status`.
void SoundStream::restart(std::uint64_t frame, Status status)
{
    halt();
    priv::Voice& voice = getVoice();
    voice.ring->reset(frame);
    voice.streamPosition.store(frame);
    voice.streamFraction = 0;
    voice.delivered = false;
    voice.starving = false;
    startFrame = frame;
    if (status == Status::Stopped)
        return;
    worker = std::make_unique<Worker>();
    worker->from = frame;
    worker->thread = std::thread([this, state = worker.get()] { work(*state); });
    // The status goes last, so the mixer sees the voice play only after the ring and position are
    // reset.
    const std::lock_guard<std::mutex> guard(voice.mixer().mutex());
    voice.control.status = status;
}

void SoundStream::stopWorker()
{
    if (!worker)
        return;
    worker->quit.store(true);
    if (worker->thread.joinable())
        worker->thread.join();
    worker.reset();
}

void SoundStream::work(Worker& state)
{
    priv::Voice& voice = getVoice();
    priv::StreamRing& ring = *voice.ring;
    onSeek(priv::timeFromFramesUp(state.from, sampleRate));
    while (!state.quit.load())
    {
        Chunk chunk;
        const bool more = onGetData(chunk);
        // A chunk without samples counts as 0 frames, and samples that do not fill a frame are
        // dropped: 1001 samples of 2 channels are 500 frames.
        const std::size_t frames = chunk.samples ? chunk.sampleCount / channelCount : 0;
        for (std::size_t done = 0; done < frames && !state.quit.load();)
        {
            const std::size_t wrote =
                ring.write(chunk.samples + done * channelCount, frames - done);
            done += wrote;
            if (wrote == 0)
                std::this_thread::sleep_for(fullRingWait);
        }
        if (state.quit.load())
            return;
        if (more)
            continue;
        // The loop is made here, ahead of playback: frames still in the ring are played before the
        // marker's jump takes effect. After endWithError() the stream ends instead of starting
        // over.
        if (getLoop() && !state.errorEnded)
        {
            while (!ring.markerRoom() && !state.quit.load())
                std::this_thread::sleep_for(fullRingWait);
            const std::int64_t from = onLoop();
            if (from >= 0)
            {
                ring.mark(static_cast<std::uint64_t>(from));
                continue;
            }
        }
        // Lets drained() become true, which tells a finished stream from one whose worker is late.
        ring.end();
        return;
    }
}

std::int64_t SoundStream::onLoop()
{
    onSeek(Time::zero);
    return 0;
}

void SoundStream::endWithError()
{
    if (worker)
        worker->errorEnded = true;
}

unsigned SoundStream::getChannelCount() const
{
    return channelCount;
}

unsigned SoundStream::getSampleRate() const
{
    return sampleRate;
}

AudioSource::Status SoundStream::getStatus() const
{
    return AudioSource::getStatus();
}

void SoundStream::setPlayingOffset(Time offset)
{
    if (channelCount == 0)
        return;
    // getStatus() is evaluated before restart() halts the voice, so a playing stream plays on and
    // a paused one stays paused at the new place.
    restart(priv::framesFromTime(offset, sampleRate), getStatus());
}

Time SoundStream::getPlayingOffset() const
{
    return priv::timeFromFrames(getVoice().streamPosition.load(), sampleRate);
}

void SoundStream::setLoop(bool loop)
{
    const std::lock_guard<std::mutex> guard(getVoice().mixer().mutex());
    getVoice().control.loop = loop;
}

bool SoundStream::getLoop() const
{
    const std::lock_guard<std::mutex> guard(getVoice().mixer().mutex());
    return getVoice().control.loop;
}

std::uint64_t SoundStream::getUnderrunCount() const
{
    return getVoice().underruns.load();
}

} // namespace kx

#include "Mixer.hpp"

#include "ErrLine.hpp"
#include "device/null/NullDevice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace kx::priv
{
namespace
{
constexpr float sampleScale = 1.0f / 32768.0f;

/// The gain of each output channel for a voice.
struct Gains
{
    float channel[8];
};

Gains gainsFor(const VoiceControl& control, const Vector3f& listener, float globalVolume,
               unsigned outChannels)
{
    Gains gains{};
    float gain = control.volume * globalVolume;
    if (control.channelCount != 1)
    {
        const float each =
            outChannels == 1 ? gain / static_cast<float>(control.channelCount) : gain;
        std::fill(gains.channel, gains.channel + outChannels, each);
        return gains;
    }
    Vector3f offset = control.position;
    if (!control.relative)
        offset = Vector3f{offset.x - listener.x, offset.y - listener.y, offset.z - listener.z};
    const float distance =
        std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    const float nearest = control.minDistance;
    gain *= nearest / (nearest + control.attenuation * (std::max(distance, nearest) - nearest));
    const float pan = distance > 0 ? offset.x / distance : 0.0f;
    if (outChannels == 1)
    {
        gains.channel[0] = gain;
        return gains;
    }
    gains.channel[0] = gain * std::min(1.0f, 1.0f - pan);
    gains.channel[1] = gain * std::min(1.0f, 1.0f + pan);
    return gains;
}

std::uint64_t stepFor(const VoiceControl& control, unsigned outRate)
{
    const double pitch = std::clamp(static_cast<double>(control.pitch), 1.0 / 1024, 256.0);
    const double ratio = static_cast<double>(control.sampleRate) / outRate * pitch;
    return static_cast<std::uint64_t>(std::llround(ratio * 4294967296.0));
}

inline float sampleAt(std::int16_t a, std::int16_t b, float fraction)
{
    const float first = static_cast<float>(a) * sampleScale;
    if (fraction == 0.0f)
        return first;
    return first + (static_cast<float>(b) * sampleScale - first) * fraction;
}

/// Adds one frame interpolated between `a` and `b` to `out`.
inline void addFrame(float* out, const std::int16_t* a, const std::int16_t* b, float fraction,
                     const Gains& gains, unsigned inChannels, unsigned outChannels)
{
    if (inChannels == 1)
    {
        const float value = sampleAt(a[0], b[0], fraction);
        for (unsigned c = 0; c < outChannels; ++c)
            out[c] += value * gains.channel[c];
        return;
    }
    if (outChannels == 1)
    {
        float sum = 0;
        for (unsigned c = 0; c < inChannels; ++c)
            sum += sampleAt(a[c], b[c], fraction);
        out[0] += sum * gains.channel[0];
        return;
    }
    const unsigned shared = std::min(inChannels, outChannels);
    for (unsigned c = 0; c < shared; ++c)
        out[c] += sampleAt(a[c], b[c], fraction) * gains.channel[c];
}

inline float fractionOf(std::uint32_t fraction)
{
    return static_cast<float>(fraction) * (1.0f / 4294967296.0f);
}

std::unique_ptr<AudioDevice> openDefaultDevice()
{
    const AudioFormat wanted;
    const char* choice = std::getenv("KELMO_AUDIO_DEVICE");
    const std::string chosen = choice ? choice : "";
    if (chosen == "null")
        return std::make_unique<NullDevice>(wanted);
    // Paced like the null device, the frames written to a WAV file.
    const std::string record = "record:";
    if (chosen.compare(0, record.size(), record) == 0 && chosen.size() > record.size())
        return std::make_unique<NullDevice>(wanted, chosen.substr(record.size()));
    if (auto device = openSystemDevice(wanted))
        return device;
    ErrLine() << "No audio output could be opened; sounds play on the null device (nothing "
                 "is heard, time still advances)";
    return std::make_unique<NullDevice>(wanted);
}
} // namespace

namespace
{
std::mutex& listenerMutex()
{
    static std::mutex mutex;
    return mutex;
}
ListenerState& listener()
{
    static ListenerState state;
    return state;
}
} // namespace

ListenerState listenerState()
{
    const std::lock_guard<std::mutex> guard(listenerMutex());
    return listener();
}

void setListenerState(const ListenerState& state)
{
    const std::lock_guard<std::mutex> guard(listenerMutex());
    listener() = state;
}

std::shared_ptr<Mixer> Mixer::get(std::unique_ptr<AudioDevice> device)
{
    static std::mutex creation;
    static std::weak_ptr<Mixer> current;
    const std::lock_guard<std::mutex> guard(creation);
    std::shared_ptr<Mixer> mixer = current.lock();
    if (!mixer)
    {
        mixer = std::make_shared<Mixer>();
        current = mixer;
        mixer->useDevice(device ? std::move(device) : openDefaultDevice());
    }
    else if (device)
        mixer->useDevice(std::move(device));
    return mixer;
}

Mixer::Mixer() = default;

Mixer::~Mixer()
{
    if (output)
        output->stop();
}

void Mixer::useDevice(std::unique_ptr<AudioDevice> device)
{
    if (output)
        output->stop();
    output = std::move(device);
    deviceFormat = output->format();
    if (!output->start([this](float* out, std::size_t frames) { render(out, frames); }))
    {
        ErrLine() << "The audio output could not start; sounds play on the null device";
        output = std::make_unique<NullDevice>(deviceFormat);
        output->start([this](float* out, std::size_t frames) { render(out, frames); });
    }
}

void Mixer::attach(Voice& voice)
{
    const std::lock_guard<std::mutex> guard(lock);
    voices.push_back(&voice);
    // The device thread copies into the snapshot without allocating.
    snapshot.reserve(voices.size());
}

void Mixer::detach(Voice& voice)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        voices.erase(std::remove(voices.begin(), voices.end(), &voice), voices.end());
    }
    waitForRender();
}

void Mixer::waitForRender()
{
    std::uint64_t started = 0;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!rendering)
            return;
        started = renderCount.load();
    }
    while (renderCount.load() == started)
        std::this_thread::yield();
}

void Mixer::takeSnapshot()
{
    const std::lock_guard<std::mutex> guard(lock);
    rendering = true;
    snapshot.clear();
    for (Voice* voice : voices)
        if (voice->control.status == AudioSource::Status::Playing)
            snapshot.push_back(Entry{voice, voice->control, false});
    const ListenerState listener = listenerState();
    snapshotVolume = listener.globalVolume;
    snapshotListener = listener.position;
}

void Mixer::writeBack()
{
    const std::lock_guard<std::mutex> guard(lock);
    for (Entry& entry : snapshot)
    {
        VoiceControl& control = entry.voice->control;
        if (control.version != entry.control.version)
            continue; // the application moved or stopped it meanwhile
        control.frame = entry.control.frame;
        control.fraction = entry.control.fraction;
        if (entry.finished)
        {
            control.status = AudioSource::Status::Stopped;
            control.frame = 0;
            control.fraction = 0;
        }
    }
    rendering = false;
    renderCount.fetch_add(1);
}

void Mixer::render(float* out, std::size_t frames)
{
    const unsigned channels = deviceFormat.channelCount;
    std::fill(out, out + frames * channels, 0.0f);
    takeSnapshot();
    for (Entry& entry : snapshot)
        mixEntry(entry, out, frames);
    for (std::size_t i = 0; i < frames * channels; ++i)
        out[i] = softLimit(out[i]);
    writeBack();
}

namespace
{
/// Adds `frames` frames at the output's rate (no resampling) to `out`.
void addRun(float* out, const std::int16_t* in, std::size_t frames, const Gains& gains,
            unsigned inChannels, unsigned outChannels)
{
    if (inChannels == 1 && outChannels == 2)
    {
        const float left = gains.channel[0], right = gains.channel[1];
        for (std::size_t k = 0; k < frames; ++k)
        {
            const float value = static_cast<float>(in[k]) * sampleScale;
            out[2 * k] += value * left;
            out[2 * k + 1] += value * right;
        }
        return;
    }
    if (inChannels == 2 && outChannels == 2)
    {
        const float left = gains.channel[0], right = gains.channel[1];
        for (std::size_t k = 0; k < frames; ++k)
        {
            out[2 * k] += static_cast<float>(in[2 * k]) * sampleScale * left;
            out[2 * k + 1] += static_cast<float>(in[2 * k + 1]) * sampleScale * right;
        }
        return;
    }
    for (std::size_t k = 0; k < frames; ++k)
        addFrame(out + k * outChannels, in + k * inChannels, in + k * inChannels, 0.0f, gains,
                 inChannels, outChannels);
}

/// Mixes a buffer at the output's rate from control.frame on, in runs up to
/// its end; true once it played its last frame.
bool mixBufferRuns(VoiceControl& control, const Gains& gains, float* out, std::size_t frames,
                   unsigned outChannels)
{
    const unsigned channels = control.channelCount;
    const std::uint64_t count = control.frameCount;
    std::uint64_t frame = control.frame;
    bool finished = false;
    for (std::size_t i = 0; i < frames;)
    {
        if (frame >= count)
        {
            if (!control.loop || count == 0)
            {
                finished = true;
                break;
            }
            frame %= count;
        }
        const std::size_t run =
            static_cast<std::size_t>(std::min<std::uint64_t>(frames - i, count - frame));
        addRun(out + i * outChannels, control.samples + frame * channels, run, gains, channels,
               outChannels);
        i += run;
        frame += run;
    }
    control.frame = frame;
    return finished;
}

/// Mixes a buffer from control.frame on; true once it played its last frame.
bool mixBuffer(VoiceControl& control, const Gains& gains, std::uint64_t step, float* out,
               std::size_t frames, unsigned outChannels)
{
    const unsigned channels = control.channelCount;
    const std::uint64_t count = control.frameCount;
    std::uint64_t frame = control.frame;
    std::uint64_t fraction = control.fraction;
    bool finished = false;
    for (std::size_t i = 0; i < frames; ++i)
    {
        if (frame >= count)
        {
            if (!control.loop || count == 0)
            {
                finished = true;
                break;
            }
            frame %= count;
        }
        const std::uint64_t next = frame + 1 < count ? frame + 1 : (control.loop ? 0 : frame);
        addFrame(out + i * outChannels, control.samples + frame * channels,
                 control.samples + next * channels,
                 fractionOf(static_cast<std::uint32_t>(fraction)), gains, channels, outChannels);
        fraction += step;
        frame += fraction >> 32;
        fraction &= 0xffffffffu;
    }
    control.frame = frame;
    control.fraction = static_cast<std::uint32_t>(fraction);
    return finished;
}

/// Mixes a stream from its ring; true once its last frame was mixed.
bool mixStream(Voice& voice, const Gains& gains, std::uint64_t step, float* out, std::size_t frames,
               unsigned outChannels)
{
    StreamRing& ring = *voice.ring;
    const unsigned channels = ring.channelCount();
    std::uint64_t fraction = voice.streamFraction;
    // The end is read before the count, so that an ended ring's count is final.
    bool ended = ring.isEnded();
    std::size_t readable = ring.readable();
    for (std::size_t i = 0; i < frames; ++i)
    {
        const std::size_t needed = fraction != 0 ? 2 : 1;
        if (readable < needed && !ended)
        {
            // The worker may have written more since the block began.
            ended = ring.isEnded();
            readable = ring.readable();
        }
        if (readable < needed && !(ended && readable == 1))
        {
            if (ended && ring.drained())
                return true;
            // Ran dry: silence until the next frame arrives, counted once.
            if (voice.delivered && !voice.starving)
                voice.underruns.fetch_add(1, std::memory_order_relaxed);
            voice.starving = true;
            break;
        }
        voice.starving = false;
        voice.delivered = true;
        const std::int16_t* first = ring.frame(0);
        const std::int16_t* second = readable > 1 ? ring.frame(1) : first;
        addFrame(out + i * outChannels, first, second,
                 fractionOf(static_cast<std::uint32_t>(fraction)), gains, channels, outChannels);
        fraction += step;
        std::size_t whole = static_cast<std::size_t>(fraction >> 32);
        fraction &= 0xffffffffu;
        whole = std::min(whole, readable);
        if (whole > 0)
        {
            voice.streamPosition.store(ring.consume(whole), std::memory_order_relaxed);
            readable -= whole;
        }
    }
    voice.streamFraction = static_cast<std::uint32_t>(fraction);
    return ended && ring.drained();
}
} // namespace

void Mixer::mixEntry(Entry& entry, float* out, std::size_t frames)
{
    VoiceControl& control = entry.control;
    const Gains gains =
        gainsFor(control, snapshotListener, snapshotVolume, deviceFormat.channelCount);
    const std::uint64_t step = stepFor(control, deviceFormat.sampleRate);
    const bool sameRate = step == (std::uint64_t{1} << 32) && control.fraction == 0;
    if (control.samples && sameRate)
        entry.finished = mixBufferRuns(control, gains, out, frames, deviceFormat.channelCount);
    else if (control.samples)
        entry.finished = mixBuffer(control, gains, step, out, frames, deviceFormat.channelCount);
    else if (entry.voice->ring)
        entry.finished =
            mixStream(*entry.voice, gains, step, out, frames, deviceFormat.channelCount);
}

Voice::Voice() : owner(Mixer::get())
{
    owner->attach(*this);
}

Voice::~Voice()
{
    owner->detach(*this);
}

} // namespace kx::priv

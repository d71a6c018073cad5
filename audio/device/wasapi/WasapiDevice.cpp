/*
 * Plays the mixer's frames through the default Windows output in shared mode. One thread per
 * device owns COM and the Session: run() opens it, serve() waits for commands, and play() refills
 * the engine's buffer each time its wait on the event ends, until told to stop. start() and stop()
 * do not touch the Session; they set command_ under mutex_, signal changed_ and wait there for
 * answered_ or playing_ to change. If the endpoint is invalidated during play, reopen() moves to
 * the new default one and keeps the format, so the mixer need not change.
 */
#include "WasapiDevice.hpp"

#include "../SampleConversion.hpp"

#include "../../ErrLine.hpp"

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iomanip>
#include <vector>

namespace kx::priv
{
namespace
{
// The engine's buffer: 40 ms in units of 100 ns.
constexpr REFERENCE_TIME bufferDuration = 400000;
// Bounds the wait for the engine's event, so that play() still looks for a stop and for a lost
// device when no event comes.
constexpr DWORD eventTimeoutMilliseconds = 2000;

// The sub-formats of WAVE_FORMAT_EXTENSIBLE: the format tag in the GUID's
// first field, the rest the same for every tag.
bool isSubFormat(const GUID& guid, unsigned short tag)
{
    static const unsigned char rest[8] = {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    return guid.Data1 == tag && guid.Data2 == 0x0000 && guid.Data3 == 0x0010 &&
           std::memcmp(guid.Data4, rest, sizeof rest) == 0;
}

struct HexResult
{
    HRESULT value;
};

// The cast to unsigned gives the usual eight digits, such as 0x80004005 for E_FAIL; the saved
// flags restore the stream's number base for what follows.
std::ostream& operator<<(std::ostream& stream, HexResult result)
{
    const std::ios::fmtflags flags = stream.flags();
    stream << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
           << static_cast<unsigned long>(result.value);
    stream.flags(flags);
    return stream;
}

// Takes the pointer by reference and nulls it, so that close() can run twice: once in reopen() and
// again in the destructor.
template <typename Interface> void release(Interface*& pointer)
{
    if (pointer != nullptr)
        pointer->Release();
    pointer = nullptr;
}

} // namespace

// One opened client of the default endpoint and what it needs to be fed.
class WasapiDevice::Session
{
public:
    ~Session() { close(); }

    // Opens the default endpoint. The first time in its own mix format;
    // after the device disappeared, in the format the mixer already renders
    // in, converted by the engine where the new endpoint mixes in another.
    bool open(const AudioFormat* keep, bool keepFloat)
    {
        // Each stage sets step before its call, so on failure step and result say what went wrong.
        // What was obtained by then stays in the members until close() releases it.
        step = "device enumerator";
        result =
            CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                             __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator));
        if (FAILED(result))
            return false;
        step = "default endpoint";
        if (FAILED(result = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint)))
            return false;
        step = "audio client";
        if (FAILED(result = endpoint->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                               reinterpret_cast<void**>(&client))))
            return false;
        step = "mix format";
        if (FAILED(result = client->GetMixFormat(&mixFormat)))
            return false;
        if (!readFormat(*mixFormat))
        {
            result = AUDCLNT_E_UNSUPPORTED_FORMAT;
            return false;
        }
        DWORD flags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK;
        // Declared out here because initializeWith may point into it until Initialize returns.
        WAVEFORMATEXTENSIBLE wanted{};
        const WAVEFORMATEX* initializeWith = mixFormat;
        if (keep != nullptr && (keep->sampleRate != format.sampleRate ||
                                keep->channelCount != format.channelCount || keepFloat != isFloat))
        {
            wanted = describe(*keep, keepFloat);
            initializeWith = &wanted.Format;
            flags |= AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
            format = *keep;
            isFloat = keepFloat;
        }
        step = "initialize";
        if (FAILED(result = client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, bufferDuration, 0,
                                               initializeWith, nullptr)))
            return false;
        step = "event";
        // Auto-reset: a wait in play() that the event ends also clears it, so the next wait needs
        // a new signal.
        event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (event == nullptr)
        {
            result = HRESULT_FROM_WIN32(GetLastError());
            return false;
        }
        if (FAILED(result = client->SetEventHandle(event)))
            return false;
        step = "buffer size";
        // The granted size can differ from the 40 ms asked for, so fill() works from this one.
        if (FAILED(result = client->GetBufferSize(&bufferFrames)))
            return false;
        step = "render client";
        return SUCCEEDED(result = client->GetService(__uuidof(IAudioRenderClient),
                                                     reinterpret_cast<void**>(&renderClient)));
    }

    // Stopped before it is released: the engine lets go of the stream only
    // then, and with it the frames it still held.
    void close()
    {
        if (client != nullptr && started)
            client->Stop();
        started = false;
        release(renderClient);
        release(client);
        release(endpoint);
        release(enumerator);
        if (mixFormat != nullptr)
            CoTaskMemFree(mixFormat);
        mixFormat = nullptr;
        if (event != nullptr)
            CloseHandle(event);
        event = nullptr;
    }

    // Fills every free frame of the engine's buffer.
    HRESULT fill(const RenderCallback& render, std::atomic<std::uint64_t>& underruns)
    {
        UINT32 padding = 0;
        HRESULT hr = client->GetCurrentPadding(&padding);
        if (FAILED(hr))
            return hr;
        if (padding == 0 && started)
            ++underruns; // the engine played everything it had: silence follows
        // Padding is what the engine has yet to play: with a buffer of 1920 frames and 1440
        // pending, 480 are rendered.
        const UINT32 frames = bufferFrames - padding;
        if (frames == 0)
            return S_OK;
        BYTE* data = nullptr;
        if (FAILED(hr = renderClient->GetBuffer(frames, &data)))
            return hr;
        const std::size_t samples = std::size_t{frames} * format.channelCount;
        // Floats are rendered straight into the engine's memory; integers need a float buffer
        // first, because the callback writes floats only.
        if (isFloat)
            render(reinterpret_cast<float*>(data), frames);
        else
        {
            mixed.resize(samples);
            render(mixed.data(), frames);
            convertToInt16(mixed.data(), reinterpret_cast<std::int16_t*>(data), samples);
        }
        return renderClient->ReleaseBuffer(frames, 0);
    }

    HRESULT start()
    {
        const HRESULT hr = client->Start();
        started = SUCCEEDED(hr);
        return hr;
    }

    // Waits until the engine has played what it was given, at most twice the
    // buffer's duration and a second; then stops the stream.
    void playOutAndStop()
    {
        // bufferDuration counts units of 100 ns, so dividing by 10 gives microseconds: 2 * 400000
        // / 10 is 80 ms, which makes 1.08 s in all.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1) +
                              std::chrono::microseconds(2 * bufferDuration / 10);
        UINT32 padding = 0;
        while (SUCCEEDED(client->GetCurrentPadding(&padding)) && padding > 0 &&
               std::chrono::steady_clock::now() < deadline)
            Sleep(5);
        client->Stop();
        // Reset discards what the deadline left unplayed, so that the next play() fills an empty
        // buffer; it is valid only on a stopped stream.
        client->Reset();
        started = false;
    }

    AudioFormat format;
    bool isFloat = true;
    const char* step = "";
    HRESULT result = S_OK;
    HANDLE event = nullptr;

private:
    bool readFormat(const WAVEFORMATEX& mix)
    {
        format.sampleRate = mix.nSamplesPerSec;
        format.channelCount = mix.nChannels;
        unsigned short tag = mix.wFormatTag;
        // The size is checked before the cast: 22 bytes is what WAVEFORMATEXTENSIBLE adds to
        // WAVEFORMATEX, and SubFormat lies within them. A tag matching neither sub-format becomes
        // 0 and is refused below.
        if (tag == WAVE_FORMAT_EXTENSIBLE && mix.cbSize >= 22)
        {
            const GUID& sub = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(mix).SubFormat;
            tag = isSubFormat(sub, WAVE_FORMAT_IEEE_FLOAT) ? WAVE_FORMAT_IEEE_FLOAT
                  : isSubFormat(sub, WAVE_FORMAT_PCM)      ? WAVE_FORMAT_PCM
                                                           : 0;
        }
        isFloat = tag == WAVE_FORMAT_IEEE_FLOAT && mix.wBitsPerSample == 32;
        const bool int16 = tag == WAVE_FORMAT_PCM && mix.wBitsPerSample == 16;
        step = "mix format neither 32-bit float nor 16-bit integers";
        return (isFloat || int16) && format.channelCount > 0 && format.sampleRate > 0;
    }

    // Builds the format given to Initialize when the endpoint mixes in another one. For 48000 Hz
    // stereo float, a frame is 8 bytes and a second 384000.
    static WAVEFORMATEXTENSIBLE describe(const AudioFormat& audio, bool asFloat)
    {
        WAVEFORMATEXTENSIBLE wave{};
        wave.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        wave.Format.nChannels = static_cast<WORD>(audio.channelCount);
        wave.Format.nSamplesPerSec = audio.sampleRate;
        wave.Format.wBitsPerSample = asFloat ? 32 : 16;
        wave.Format.nBlockAlign = static_cast<WORD>(audio.channelCount * (asFloat ? 4 : 2));
        wave.Format.nAvgBytesPerSec = audio.sampleRate * wave.Format.nBlockAlign;
        wave.Format.cbSize = 22;
        wave.Samples.wValidBitsPerSample = wave.Format.wBitsPerSample;
        wave.dwChannelMask = 0;
        wave.SubFormat = GUID{
            asFloat ? 3ul : 1ul, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
        return wave;
    }

    IMMDeviceEnumerator* enumerator = nullptr;
    IMMDevice* endpoint = nullptr;
    IAudioClient* client = nullptr;
    IAudioRenderClient* renderClient = nullptr;
    WAVEFORMATEX* mixFormat = nullptr;
    UINT32 bufferFrames = 0;
    // True while the client runs. close() stops it only then, and fill() counts an empty buffer as
    // an underrun only then, not on the first fill.
    bool started = false;
    std::vector<float> mixed;
};

// The requested format is ignored: the stream uses the endpoint's own mix format, which the caller
// reads from format(). This returns only after run() has reported, so format_ is settled by then.
std::unique_ptr<WasapiDevice> WasapiDevice::open(const AudioFormat&)
{
    std::unique_ptr<WasapiDevice> device(new WasapiDevice);
    device->thread_ = std::thread(&WasapiDevice::run, device.get());
    std::unique_lock<std::mutex> lock(device->mutex_);
    device->changed_.wait(lock, [&] { return device->answered_; });
    if (!device->opened_)
    {
        // On failure run() skips serve() and ends by itself, so the join is short and the
        // destructor finds no thread to wait for.
        lock.unlock();
        device->thread_.join();
        return nullptr;
    }
    return device;
}

WasapiDevice::~WasapiDevice()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Quit also ends a running play(), which lets the buffer play out before serve() returns.
        command_ = Command::Quit;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool WasapiDevice::start(RenderCallback render)
{
    // Playback with an old callback must end before render_ is replaced and Play is sent.
    stop();
    std::unique_lock<std::mutex> lock(mutex_);
    render_ = std::move(render);
    command_ = Command::Play;
    // Cleared first, or the answer left from open() or an earlier start() would end the wait at
    // once.
    answered_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return answered_; });
    return playing_;
}

void WasapiDevice::stop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!playing_)
        return;
    command_ = Command::Stop;
    changed_.notify_all();
    // play() clears playing_ after its last fill, so the callback is not called again once this
    // returns. The wait also ends if the device is lost meanwhile.
    changed_.wait(lock, [this] { return !playing_; });
}

std::uint64_t WasapiDevice::underrunCount() const
{
    return underruns_.load();
}

void WasapiDevice::run()
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The inner scope destroys the session, and with it the COM pointers, before
        // CoUninitialize.
        Session session;
        const bool opened = SUCCEEDED(com) && session.open(nullptr, true);
        if (!opened)
            ErrLine() << "Failed to open the WASAPI output device (" << session.step
                      << "): " << HexResult{SUCCEEDED(com) ? session.result : com};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            opened_ = opened;
            answered_ = true;
            // Written once: reopen() keeps the session's format, so format_ stays true after a
            // change of device.
            format_ = session.format;
            float_ = session.isFloat;
        }
        changed_.notify_all();
        if (opened)
            serve(session);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

// Waits for start() or the end; plays until stop() or the end.
void WasapiDevice::serve(Session& session)
{
    for (;;)
    {
        RenderCallback render;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this]
                          { return command_ == Command::Play || command_ == Command::Quit; });
            if (command_ == Command::Quit)
                return;
            command_ = Command::None;
            // A copy, so that play() can call it without holding the mutex.
            render = render_;
        }
        play(session, render);
    }
}

bool WasapiDevice::stopAsked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return command_ == Command::Stop || command_ == Command::Quit;
}

void WasapiDevice::play(Session& session, const RenderCallback& render)
{
    // The buffer is filled before the stream starts, so that it does not
    // begin with a period of silence.
    HRESULT result = session.fill(render, underruns_);
    if (SUCCEEDED(result))
        result = session.start();
    if (FAILED(result))
        ErrLine() << "Failed to start the WASAPI output device: " << HexResult{result};
    {
        // Answers start() as soon as the stream runs or has failed; start() returns playing_.
        std::lock_guard<std::mutex> lock(mutex_);
        playing_ = SUCCEEDED(result);
        answered_ = true;
    }
    changed_.notify_all();
    bool alive = SUCCEEDED(result);
    while (alive && !stopAsked())
    {
        // stop() does not signal this event, so its request is seen when the wait next ends.
        WaitForSingleObject(session.event, eventTimeoutMilliseconds);
        result = session.fill(render, underruns_);
        if (result == AUDCLNT_E_DEVICE_INVALIDATED)
            result = reopen(session, render);
        if (FAILED(result))
        {
            ErrLine() << "The WASAPI output device was lost (" << HexResult{result}
                      << "); no more sound is played";
            alive = false;
        }
    }
    if (alive)
        session.playOutAndStop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playing_ = false;
        // Only Stop is consumed. Quit must stay for serve() to see, or the thread would wait on
        // and the destructor's join would never return.
        if (command_ == Command::Stop)
            command_ = Command::None;
    }
    changed_.notify_all();
}

// The endpoint went away (unplugged, disabled, its format changed): the
// default endpoint takes over in the format the mixer renders in. The frames
// the old endpoint still held are gone with it.
HRESULT WasapiDevice::reopen(Session& session, const RenderCallback& render)
{
    // Copied, since open() overwrites session.format with the new endpoint's mix format before it
    // compares the two.
    const AudioFormat keep = session.format;
    const bool keepFloat = session.isFloat;
    session.close();
    if (!session.open(&keep, keepFloat))
        return FAILED(session.result) ? session.result : E_FAIL;
    ErrLine()
        << "The WASAPI output device disappeared; the sound goes on through the default device";
    HRESULT result = session.fill(render, underruns_);
    if (SUCCEEDED(result))
        result = session.start();
    return result;
}

std::unique_ptr<AudioDevice> openSystemDevice(const AudioFormat& wanted)
{
    return WasapiDevice::open(wanted);
}

} // namespace kx::priv

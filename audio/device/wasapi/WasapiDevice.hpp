#pragma once

#include "../AudioDevice.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kx::priv
{
/// The system's default output endpoint through WASAPI, shared mode and
/// event-driven. Everything COM runs on the device's own thread, which
/// joins the multithreaded apartment whatever the program's threads did:
/// the thread opens the client, fills the buffer whenever the engine's
/// event says a period is free, reopens the default endpoint when the
/// device disappears, and stops and releases the client before it ends.
class WasapiDevice final : public AudioDevice
{
public:
    /// Opens the default endpoint; null with one error line when it cannot.
    /// The device plays the endpoint's mix format (rate and channels): shared
    /// mode mixes in it.
    static std::unique_ptr<WasapiDevice> open(const AudioFormat& wanted);

    ~WasapiDevice() override;
    WasapiDevice(const WasapiDevice&) = delete;
    WasapiDevice& operator=(const WasapiDevice&) = delete;

    AudioFormat format() const override { return format_; }
    bool start(RenderCallback render) override;
    void stop() override;
    std::uint64_t underrunCount() const override;

    /// Whether the endpoint takes float samples (else 16-bit integers).
    bool playsFloat() const { return float_; }

private:
    class Session;
    enum class Command
    {
        None,
        Play,
        Stop,
        Quit
    };

    WasapiDevice() = default;
    void run();
    void serve(Session& session);
    bool stopAsked() const;
    void play(Session& session, const RenderCallback& render);
    long reopen(Session& session, const RenderCallback& render);

    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Command command_ = Command::None;
    bool opened_ = false;   // the thread's answer to open()
    bool answered_ = false; // the thread has answered
    bool playing_ = false;  // between start() and the end of stop()
    AudioFormat format_;
    bool float_ = true;
    RenderCallback render_;
    std::atomic<std::uint64_t> underruns_{0};
};

} // namespace kx::priv

// Four threads that each, over and over, create and drop a standalone
// context, a texture and a render window over a native window of their own,
// while the main thread holds a render window or nothing. Afterwards no
// window, device context or rendering context may be left, and nothing may
// have been written on the error stream.
// GoogleTest first: Xlib's None macro would hide GoogleTest's own None.
#include <gtest/gtest.h>

#include "ErrCapture.hpp"

#include <kelmo/Config.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/Texture.hpp>
#include <kelmo/window/StandaloneContext.hpp>

#ifdef KELMO_TEST_OVER_STANDIN
#include <standin/gl_control.hpp>
#include <standin/window_control.hpp>
#endif

#if KELMO_BACKEND_WIN32
#include <windows.h>

#include <GL/gl.h>
#else
#include <GL/gl.h>
#include <X11/Xlib.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int threadCount = 4;

std::chrono::milliseconds runTime()
{
    const char* setting = std::getenv("KELMO_STRESS_SECONDS");
    const double seconds = setting != nullptr ? std::atof(setting) : 2.0;
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

// What the stand-in counts, or nothing under Windows.
struct Counters
{
    int windows = 0;
    int deviceContexts = 0;
    int renderingContexts = 0;

    static Counters now()
    {
        Counters counters;
#ifdef KELMO_TEST_OVER_STANDIN
        counters.windows = standin::liveWindows();
        counters.deviceContexts = standin::liveDeviceContexts();
        counters.renderingContexts = standin::liveRenderingContexts();
#endif
        return counters;
    }
};

#if KELMO_BACKEND_WIN32
// A visible popup window of the calling thread, destroyed with the object.
class NativeWindow
{
public:
    NativeWindow()
        : window(CreateWindowExA(0, "STATIC", "stress", WS_POPUP | WS_VISIBLE, 0, 0, 32, 32,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~NativeWindow() { DestroyWindow(window); }
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    HWND handle() const { return window; }

private:
    HWND window;
};

bool contextIsCurrent()
{
    return wglGetCurrentContext() != nullptr;
}
#else
// Several threads use Xlib: it must know before its first call.
const bool xlibThreadsReady = XInitThreads() != 0;

// A mapped X window of a connection of its own, destroyed with the object.
class NativeWindow
{
public:
    NativeWindow() : display(XOpenDisplay(nullptr))
    {
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 32, 32, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~NativeWindow()
    {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    kx::WindowHandle handle() const { return window; }

private:
    Display* display;
    Window window = 0;
};

// Whichever API made it (GLX or EGL), a current context names its version.
bool contextIsCurrent()
{
    return glGetString(GL_VERSION) != nullptr;
}
#endif

std::vector<std::uint8_t> opaqueWhite(std::uint32_t width, std::uint32_t height)
{
    return std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0xFF);
}

struct ThreadReport
{
    int rounds = 0;
    std::vector<std::string> failures;

    void check(bool condition, const char* what)
    {
        if (!condition && failures.size() < 5)
            failures.push_back(std::string(what) + " in round " + std::to_string(rounds));
    }
};

void oneRound(ThreadReport& report)
{
    {
        kx::StandaloneContext context;
        report.check(contextIsCurrent(), "standalone context not current");
    }
    {
        kx::Texture texture;
        report.check(texture.create(16, 8), "texture refused");
        const std::vector<std::uint8_t> pixels = opaqueWhite(16, 8);
        texture.update(pixels.data(), 16, 8, 0, 0);
    }
    NativeWindow native;
    {
        kx::RenderWindow window(native.handle());
        kx::Texture texture;
        report.check(texture.create(4, 4), "sprite texture refused");
        const std::vector<std::uint8_t> pixels = opaqueWhite(4, 4);
        texture.update(pixels.data(), 4, 4, 0, 0);
        kx::Sprite sprite(texture);
        window.clear(kx::Color(0, 0, 0, 255));
        window.draw(sprite);
        window.display();
        report.check(window.setActive(true), "render window not activated");
    }
}

void runWorker(ThreadReport& report, Clock::time_point deadline, std::atomic<int>& ready)
{
    ready.fetch_add(1);
    while (ready.load() < threadCount)
        std::this_thread::yield();
    do
    {
        oneRound(report);
        ++report.rounds;
    } while (Clock::now() < deadline);
}

// Runs the workers until `length` has passed; their reports.
std::vector<ThreadReport> runWorkers(std::chrono::milliseconds length)
{
    std::vector<ThreadReport> reports(threadCount);
    std::atomic<int> ready{0};
    const Clock::time_point deadline = Clock::now() + length;
    std::vector<std::thread> threads;
    for (ThreadReport& report : reports)
        threads.emplace_back(runWorker, std::ref(report), deadline, std::ref(ready));
    for (std::thread& thread : threads)
        thread.join();
    return reports;
}

void expectAllRoundsSound(const std::vector<ThreadReport>& reports)
{
    int rounds = 0;
    for (const ThreadReport& report : reports)
        rounds += report.rounds;
    std::printf("%d rounds on %d threads\n", rounds, threadCount);
    for (std::size_t index = 0; index < reports.size(); ++index)
    {
        SCOPED_TRACE("thread " + std::to_string(index));
        EXPECT_GT(reports[index].rounds, 0);
        EXPECT_EQ(reports[index].failures, std::vector<std::string>{});
    }
}

void expectNothingLeft(const Counters& before)
{
    const Counters after = Counters::now();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.deviceContexts, before.deviceContexts);
    EXPECT_EQ(after.renderingContexts, before.renderingContexts);
}
} // namespace

// The first texture of the process is made on a worker thread while the
// main thread holds a render window: the worker reads the driver's version
// and extensions in a context of its own, so neither the OpenGL 1.1 warning
// nor the edge-clamp warning may appear. Runs first, before anything in the
// process has loaded the graphics extensions.
TEST(ThreadStress, FirstTextureOnASecondThreadSeesTheRealDriver)
{
    const Counters before = Counters::now();
    testsupport::ErrCapture capture;
    {
        NativeWindow native;
        kx::RenderWindow window(native.handle());
        bool created = false;
        std::thread worker(
            [&created]
            {
                kx::Texture texture;
                created = texture.create(300, 200);
            });
        worker.join();
        EXPECT_TRUE(created);
    }
    EXPECT_EQ(capture.text(), "");
    expectNothingLeft(before);
}

// Half of the time with a render window on the main thread (no tear-down
// until the end: the workers' own contexts go when their threads end), half
// with nothing there (tear-downs and set-ups move between the workers).
TEST(ThreadStress, FourThreadsLeaveNothingBehind)
{
    const Counters before = Counters::now();
    const std::chrono::milliseconds half = runTime() / 2;
    testsupport::ErrCapture capture;
    {
        NativeWindow native;
        kx::RenderWindow window(native.handle());
        expectAllRoundsSound(runWorkers(half));
        window.clear(kx::Color(0, 0, 0, 255));
        window.display();
    }
    expectNothingLeft(before);
    expectAllRoundsSound(runWorkers(half));
    expectNothingLeft(before);
    EXPECT_EQ(capture.text(), "");
}

// Observers of presented frames: the test observer of
// standin/frame_control.hpp and the KELMO_STANDIN_PRESENT_STEP,
// KELMO_STANDIN_PRESENT_STEP_LIMIT, KELMO_STANDIN_CAPTURE_PRESENTS and
// KELMO_STANDIN_CLOSE_AFTER_PRESENTS settings, and the presenter, all fed by
// SwapBuffers through framePresented().
#include "PngFile.hpp"
#include "PresentObserver.hpp"
#include "Presenter.hpp"

#include <standin/frame_control.hpp>
#include <standin/kernel_control.hpp>
#include <standin/window_control.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>

namespace standin::priv
{
namespace
{
std::atomic<std::uint64_t> presents{0};

struct Observers
{
    std::mutex mutex;
    std::shared_ptr<const PresentObserver> observer;
};

Observers& observers()
{
    static Observers instance;
    return instance;
}

std::shared_ptr<const PresentObserver> currentObserver()
{
    Observers& state = observers();
    std::lock_guard<std::mutex> guard(state.mutex);
    return state.observer;
}

std::vector<std::uint64_t> numberList(const char* text)
{
    std::vector<std::uint64_t> numbers;
    std::stringstream stream(text ? text : "");
    std::string item;
    while (std::getline(stream, item, ','))
        if (!item.empty())
            numbers.push_back(std::strtoull(item.c_str(), nullptr, 10));
    return numbers;
}

// The settings for running a program headless, read when the stand-in is
// loaded: the counter must be virtual before the program first reads it.
struct Settings
{
    double step = 0;
    std::uint64_t stepLimit = 0; // 0: every present steps
    std::vector<std::uint64_t> captures;
    std::string capturePrefix;
    std::uint64_t closeAfter = 0;

    Settings()
    {
        if (const char* text = std::getenv("KELMO_STANDIN_PRESENT_STEP"))
            step = std::max(0.0, std::strtod(text, nullptr));
        if (step > 0)
            standin::useVirtualCounter(true);
        if (const char* text = std::getenv("KELMO_STANDIN_PRESENT_STEP_LIMIT"))
            stepLimit = std::strtoull(text, nullptr, 10);
        captures = numberList(std::getenv("KELMO_STANDIN_CAPTURE_PRESENTS"));
        if (const char* text = std::getenv("KELMO_STANDIN_CAPTURE_PREFIX"))
            capturePrefix = text;
        if (const char* text = std::getenv("KELMO_STANDIN_CLOSE_AFTER_PRESENTS"))
            closeAfter = std::strtoull(text, nullptr, 10);
    }
};

const Settings settings;

HWND topLevelOf(HWND window)
{
    while (HWND parent = GetParent(window))
        window = parent;
    return window;
}

void applySettings(HWND window, std::uint64_t number)
{
    if (settings.step > 0 && (settings.stepLimit == 0 || number <= settings.stepLimit))
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        standin::advanceCounter(
            std::llround(settings.step * static_cast<double>(frequency.QuadPart)));
    }
    if (!settings.capturePrefix.empty() &&
        std::find(settings.captures.begin(), settings.captures.end(), number) !=
            settings.captures.end())
        standin::captureWindow(topLevelOf(window),
                               settings.capturePrefix + std::to_string(number) + ".png");
    if (settings.closeAfter != 0 && number == settings.closeAfter)
        standin::closeTopLevelWindowsAfter(0.0);
}

// The frame as observers see it: rows from the top, red first.
PresentedFrame topDownFrame(HWND window, int width, int height, const std::uint8_t* bgra,
                            std::uint64_t number)
{
    PresentedFrame frame;
    frame.window = window;
    frame.width = width;
    frame.height = height;
    frame.number = number;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    frame.rgba.resize(row * height);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* source = bgra + row * (height - 1 - y);
        std::uint8_t* target = frame.rgba.data() + row * y;
        for (std::size_t i = 0; i < row; i += 4)
        {
            target[i + 0] = source[i + 2];
            target[i + 1] = source[i + 1];
            target[i + 2] = source[i + 0];
            target[i + 3] = source[i + 3];
        }
    }
    return frame;
}
} // namespace

void framePresented(HWND window, int width, int height, const std::uint8_t* bgra)
{
    const std::uint64_t number = ++presents;
    applySettings(window, number);
    windowContentChanged(window);
    if (std::shared_ptr<const PresentObserver> observer = currentObserver())
        (*observer)(topDownFrame(window, width, height, bgra, number));
}
} // namespace standin::priv

namespace standin
{
std::uint32_t PresentedFrame::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool PresentedFrame::writePng(const std::string& file) const
{
    return priv::writePngFile(file, width, height, rgba.data(), width * 4);
}

void observePresents(PresentObserver observer)
{
    priv::Observers& state = priv::observers();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (observer)
        state.observer = std::make_shared<const PresentObserver>(std::move(observer));
    else
        state.observer.reset();
}

std::uint64_t presentCount()
{
    return priv::presents;
}
} // namespace standin

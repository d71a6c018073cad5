// The content scale of windows over the stand-in's display DPI: the process
// made per-monitor aware before the library's first window (unless an
// awareness was chosen before), the scale each window reads, and
// ContentScaleChanged when the display's DPI changes while a window is open.
// Runs at the stand-in's start-up DPI (KELMO_STANDIN_DPI: 96 and 144 in the
// tests' two runs).
#include "ErrCapture.hpp"
#include "OwnWindowSupport.hpp"

#include <kelmo/window/Window.hpp>

#include <standin/failure_control.hpp>
#include <standin/kernel_control.hpp>
#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

using namespace owntest;
using testsupport::ErrCapture;

namespace
{

float systemScale()
{
    return static_cast<float>(standin::systemDpi()) / 96.f;
}

// Each case starts with no awareness chosen and every entry point present.
void resetAwareness()
{
    standin::resetDpiAwareness();
    standin::resetSystemFailures();
    standin::setModuleAvailable("shcore.dll", true);
    standin::setExportAvailable("user32.dll", "SetProcessDpiAwarenessContext", true);
    standin::setExportAvailable("user32.dll", "GetDpiForWindow", true);
}

TEST(ContentScaleStandin, TheFirstOwnWindowMakesTheProcessPerMonitorAwareUnlessChosenBefore)
{
    struct Case
    {
        const char* name;
        void (*before)();
        int awareness;
        bool perMonitorV2;
    };
    const Case cases[] = {
        {"per-monitor v2", [] {}, 2, true},
        {"a manifest's system awareness stays",
         [] { SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE); }, 1, false},
        {"a manifest's unawareness stays",
         [] { SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_UNAWARE); }, 0, false},
        {"a system without v2: shcore's per-monitor awareness",
         [] { standin::failSystemCall("SetProcessDpiAwarenessContext", ERROR_INVALID_PARAMETER); },
         2, false},
        {"a refusal for another reason settles it",
         [] { standin::failSystemCall("SetProcessDpiAwarenessContext", ERROR_ACCESS_DENIED); }, -1,
         false},
        {"Windows 8.1: shcore's per-monitor awareness",
         [] { standin::setExportAvailable("user32.dll", "SetProcessDpiAwarenessContext", false); },
         2, false},
        {"Vista: system aware",
         []
         {
             standin::setExportAvailable("user32.dll", "SetProcessDpiAwarenessContext", false);
             standin::setModuleAvailable("shcore.dll", false);
         },
         1, false},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        resetAwareness();
        testCase.before();
        ErrCapture errors;
        kx::Window window(kx::VideoMode(160, 120, 32), "aware");
        EXPECT_EQ(standin::processDpiAwareness(), testCase.awareness);
        EXPECT_EQ(standin::processPerMonitorAwareV2(), testCase.perMonitorV2);
        const float expected = testCase.awareness > 0 ? systemScale() : 1.f;
        EXPECT_FLOAT_EQ(window.getContentScale(), expected);
        EXPECT_EQ(errors.text(), "");
    }
    resetAwareness();
}

// Made before the process chose an awareness, a window is scaled by the
// system and reads 1, whatever the DPI; one made afterwards reads the DPI.
TEST(ContentScaleStandin, ATakenOverWindowReadsTheScaleOfItsAwareness)
{
    resetAwareness();
    HWND unaware = CreateWindowExW(0, L"STATIC", L"unaware", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150,
                                   nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(unaware, nullptr);
    {
        kx::Window first(unaware);
        // The takeover keeps asking for system awareness.
        EXPECT_EQ(standin::processDpiAwareness(), 1);
        EXPECT_FLOAT_EQ(first.getContentScale(), 1.f);
        HWND aware = CreateWindowExW(0, L"STATIC", L"aware", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150,
                                     nullptr, nullptr, nullptr, nullptr);
        kx::Window second(aware);
        EXPECT_FLOAT_EQ(second.getContentScale(), systemScale());
        second.close();
        DestroyWindow(aware);
        EXPECT_FLOAT_EQ(second.getContentScale(), 1.f); // not open
    }
    DestroyWindow(unaware);
    resetAwareness();
}

// The display's scale changes from outside while the window is open: one
// event with the new scale, the size kept. A window taken over, though aware,
// leaves the message to its application.
TEST(ContentScaleStandin, AChangeOfTheDisplaysDpiIsReportedAndTheSizeKept)
{
    resetAwareness();
    kx::Window window(kx::VideoMode(200, 100, 32), "scaled");
    HWND takenHandle = CreateWindowExW(0, L"STATIC", L"taken", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150,
                                       nullptr, nullptr, nullptr, nullptr);
    kx::Window taken(takenHandle);
    const UINT start = standin::systemDpi();
    for (const UINT dpi : {start + 48, start + 96, start})
    {
        SCOPED_TRACE(dpi);
        standin::setDisplayDpi(dpi);
        std::vector<kx::Event> seen;
        const float scale = static_cast<float>(dpi) / 96.f;
        ASSERT_TRUE(pollUntil(
            window, [](const kx::Event& e) { return e.type == kx::EventType::ContentScaleChanged; },
            &seen));
        EXPECT_FLOAT_EQ(seen.back().contentScale.scale, scale);
        EXPECT_FLOAT_EQ(window.getContentScale(), scale);
        EXPECT_FLOAT_EQ(taken.getContentScale(), scale);
        pollFor(window, 50);
        EXPECT_EQ(window.getSize(), kx::Vector2u(200, 100));
        RECT client{};
        GetClientRect(window.getSystemHandle(), &client);
        EXPECT_EQ(client.right, 200);
        EXPECT_EQ(client.bottom, 100);
        kx::Event event;
        while (taken.pollEvent(event))
            EXPECT_NE(event.type, kx::EventType::ContentScaleChanged);
    }
    taken.close();
    DestroyWindow(takenHandle);
    resetAwareness();
}

// Systems before GetDpiForWindow give the system's DPI through the device
// context, which does not follow the display's later changes.
TEST(ContentScaleStandin, WithoutGetDpiForWindowTheDeviceContextsDpiIsRead)
{
    resetAwareness();
    standin::setExportAvailable("user32.dll", "GetDpiForWindow", false);
    kx::Window window(kx::VideoMode(160, 120, 32), "old system");
    EXPECT_FLOAT_EQ(window.getContentScale(), systemScale());
    standin::setDisplayDpi(standin::systemDpi() * 2);
    pollFor(window, 20);
    EXPECT_FLOAT_EQ(window.getContentScale(), systemScale());
    standin::setDisplayDpi(standin::systemDpi());
    pollFor(window, 20);
    resetAwareness();
}

} // namespace

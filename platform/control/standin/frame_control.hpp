// Test control of the frames that SwapBuffers presents: an observer that sees
// each one as it reaches the desktop, so that tests look at frames at known
// moments (and steer the virtual counter between them). Tests include this;
// the library never does.
//
// Settings read once when the stand-in is loaded, for running a program
// headless without a test around it:
// - KELMO_STANDIN_PRESENT_STEP=<seconds>: the high-resolution counter is the
//   virtual one (standin/kernel_control.hpp) and every SwapBuffers advances it
//   by that many seconds, so an animation moves by a fixed amount per
//   presented frame however fast the machine is.
// - KELMO_STANDIN_PRESENT_STEP_LIMIT=<n>: with the previous one, only the
//   first n SwapBuffers advance the counter; it then holds still, so every
//   later frame shows the same moment (to compare a live view with a capture).
// - KELMO_STANDIN_CAPTURE_PRESENTS=<n>,<n>,... with
//   KELMO_STANDIN_CAPTURE_PREFIX=<path>: right after the n-th SwapBuffers of
//   the process, the top-level window that holds the presenting window is
//   captured (frame included) to <path><n>.png.
// - KELMO_STANDIN_CLOSE_AFTER_PRESENTS=<n>: after the n-th SwapBuffers, every
//   visible top-level window gets the click on its close box that a person
//   would give (as standin::closeTopLevelWindowsAfter(0)).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace standin
{

// One frame as SwapBuffers presented it: the drawing surface of `window`
// (its client size when the frame was drawn), rows from the top down, four
// bytes (red, green, blue, alpha) per pixel.
struct PresentedFrame
{
    HWND window = nullptr;
    int width = 0;
    int height = 0;
    // Presents of the process so far, this one included (the first is 1).
    std::uint64_t number = 0;
    std::vector<std::uint8_t> rgba;

    // 0xAABBGGRR, like desktopPixel; 0 outside the frame.
    std::uint32_t pixel(int x, int y) const;
    bool writePng(const std::string& file) const;
};

using PresentObserver = std::function<void(const PresentedFrame&)>;

// Calls `observer` on the presenting thread after each SwapBuffers has put
// its frame on the desktop, outside every lock of the stand-in (it may call
// any function of the stand-in). Replaces the observer set before; an empty
// function removes it.
void observePresents(PresentObserver observer);

// SwapBuffers calls that presented a frame, since the process started.
std::uint64_t presentCount();

} // namespace standin

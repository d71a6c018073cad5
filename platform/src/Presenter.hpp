// Seam between the window system and a presenter that shows the stand-in's
// top-level windows on a real display and feeds that display's input back as
// the stand-in's injected input (x11_presenter.cpp). The window system side
// is presenter.cpp; the presenter sees windows only through the snapshots
// declared here. Nothing outside platform/src includes this.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace standin::priv
{

// What `window` shows may have changed (a frame presented, a device context
// released after drawing). Starts the presenter on first use when one is
// switched on.
void windowContentChanged(HWND window);

// A visible top-level window as the presenter mirrors it (a minimised one
// too); screen coordinates.
struct TopLevelView
{
    HWND window = nullptr;
    RECT rect{};
    std::wstring title;
    bool sizable = false;
    // Where a press starts moving the window, and where one starts sizing it
    // by its bottom-right corner; x = -1 where the window has no such place.
    POINT moveHandle{-1, -1};
    POINT sizeHandle{-1, -1};
    RECT closeBox{}; // empty without a close box
    bool active = false;
    bool minimized = false;

    bool sameLook(const TopLevelView& other) const;
};

std::vector<TopLevelView> visibleTopLevelViews();

// The window as a capture of it shows it, frame included, as far as it lies
// on the virtual desktop: that part's place in the window, its size, and its
// pixels (rows from the top, 0xAARRGGBB as the desktop keeps them).
struct WindowPicture
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
// False when the window is gone or hidden.
bool composeTopLevel(HWND window, WindowPicture* picture);

// Sends the click on the close box that a person would give.
void closeLikeAPerson(HWND window);

// A presenter: told of changed content; stopped and released by its
// destructor.
class Presenter
{
public:
    virtual ~Presenter() = default;
    virtual void contentChanged(HWND topLevel) = 0;
};

// The X11 presenter on the display that DISPLAY names; null (with a note on
// standard error) when none can be opened.
std::unique_ptr<Presenter> makeX11Presenter();

} // namespace standin::priv

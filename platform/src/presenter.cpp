// The window system's side of the presenter seam: the switch
// (KELMO_STANDIN_X11), the presenter's lifetime, and the snapshots of
// top-level windows it mirrors.
#include "Presenter.hpp"
#include "WindowSystem.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace standin::priv
{
namespace
{
bool presenterSwitchedOn()
{
    static const bool on = []
    {
        const char* text = std::getenv("KELMO_STANDIN_X11");
        return text && *text && std::strcmp(text, "0") != 0;
    }();
    return on;
}

// Made on the first change of content, after the window tables exist, so
// that it is released (and its thread stopped) before them at exit.
Presenter* presenter()
{
    struct Holder
    {
        std::unique_ptr<Presenter> presenter;
#ifdef KELMO_STANDIN_HAS_X11
        Holder() : presenter(makeX11Presenter()) {}
#else
        Holder()
        {
            std::fprintf(stderr, "stand-in: built without X11, KELMO_STANDIN_X11 has no effect\n");
        }
#endif
    };
    static Holder holder;
    return holder.presenter.get();
}

HWND topLevelOf(HWND handle)
{
    WindowPtr window = findWindow(handle);
    while (window && window->parent)
        window = findWindow(window->parent);
    return window ? window->handle : nullptr;
}

// A point of `area` where the default hit test answers `wanted`, or x = -1.
POINT handleWithHit(const Window& window, POINT candidate, LRESULT wanted)
{
    return defaultHitTest(window, candidate) == wanted ? candidate : POINT{-1, -1};
}

// A point of the caption near its left end (after the system menu's place),
// which stays on the caption however the frame is sized by its bottom-right
// corner; x = -1 without a caption.
POINT moveHandleOf(const Window& window, const RECT& outer, const RECT& client)
{
    const LONG y = (outer.top + client.top) / 2;
    for (LONG x = outer.left; x < outer.left + 64 && x < outer.right; ++x)
        if (defaultHitTest(window, POINT{x, y}) == HTCAPTION)
            return handleWithHit(window, POINT{x + 2, y}, HTCAPTION);
    return POINT{-1, -1};
}

TopLevelView viewOf(const Window& window)
{
    TopLevelView view;
    view.window = window.handle;
    view.rect = windowRectOnScreen(window);
    view.title = window.text;
    view.sizable = (window.style & WS_THICKFRAME) != 0;
    const RECT client = clientRectOnScreen(window);
    view.moveHandle = moveHandleOf(window, view.rect, client);
    view.sizeHandle =
        handleWithHit(window, POINT{view.rect.right - 1, view.rect.bottom - 1}, HTBOTTOMRIGHT);
    view.closeBox = closeBoxOnScreen(window);
    view.active = foregroundWindow() == window.handle;
    view.minimized = (window.style & WS_MINIMIZE) != 0;
    return view;
}
} // namespace

bool TopLevelView::sameLook(const TopLevelView& other) const
{
    return title == other.title && active == other.active;
}

void windowContentChanged(HWND window)
{
    if (!presenterSwitchedOn())
        return;
    if (Presenter* shown = presenter())
        if (HWND top = topLevelOf(window))
            shown->contentChanged(top);
}

std::vector<TopLevelView> visibleTopLevelViews()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    std::vector<TopLevelView> views;
    for (HWND top : topLevelWindows())
        if (WindowPtr window = findWindow(top))
            if (window->style & WS_VISIBLE)
                views.push_back(viewOf(*window));
    return views;
}

} // namespace standin::priv

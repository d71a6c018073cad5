// The X11 presenter: every visible top-level window of the stand-in as an X
// window of the same frame size, position and title, showing what a capture
// of it shows (the stand-in draws the frame and caption itself), and taking
// the X window's input as the stand-in's injected input.
//
// One thread of the presenter's own owns the X connection. The window system
// tells it of changed content (Presenter::contentChanged); it composes the
// changed window from the stand-in's desktop and puts it on the X window as
// a shared-memory image where the server offers MIT-SHM (one in flight per
// window, so frames that come faster than the server takes them collapse into
// the newest), a plain image otherwise. Expose repaints from the last image
// sent. Position, size, title and visibility follow the stand-in's windows;
// the window manager's close becomes a click on the close box, and its moves
// and resizes become a drag of the stand-in's frame, so the program gets the
// messages of the modal move and size loop.
#include "Presenter.hpp"
#include "X11Image.hpp"
#include "X11Input.hpp"

#include <standin/window_control.hpp>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace standin::priv
{
namespace
{
using Clock = std::chrono::steady_clock;

// How often the presenter looks for windows that moved, changed their title
// or came and went without new content.
const int pollMilliseconds = 20;
// At most one new image per window in a display's refresh period: a program
// that draws faster than the screen shows would otherwise spend its time on
// images nobody sees (composing holds the window system's lock).
const auto imagePeriod = std::chrono::microseconds(16667);
// How long a drag given to the stand-in for the window manager's move or
// resize may take before the stand-in's frame is taken as it is.
const auto driveLimit = std::chrono::seconds(2);
// Configure notices this soon after a request of the presenter's are the
// answers to it, not the window manager's own doing.
const auto answerTime = std::chrono::milliseconds(300);

// The X side of one stand-in window, and what the presenter knows of it.
struct Mirror
{
    ::Window window = 0;
    GC gc = nullptr;
    std::unique_ptr<x11::WindowImage> image;
    TopLevelView view;
    bool imageInFlight = false;
    bool needsImage = true;
    Clock::time_point lastImage{};
    bool exposed = false;
    // The stand-in's frame as last given to the X window or taken from it;
    // the X window's size and origin on the root window as last seen; the
    // offset of that origin from the stand-in's position that the window
    // manager's decoration adds (known once placed).
    RECT syncedRect{};
    Clock::time_point lastRequest{};
    int xWidth = 0, xHeight = 0;
    POINT xOrigin{};
    POINT offset{};
    bool placed = false;
    // Iconified (by the presenter for a minimised window, or by the window
    // manager); until `stateWait` the stand-in is given time to follow a
    // change the window manager made.
    bool iconic = false;
    Clock::time_point stateWait{};
    // A drag given to the stand-in for a change by the window manager.
    bool driving = false;
    RECT driveTarget{};
    Clock::time_point driveEnd{};
};

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int widthOf(const RECT& rect)
{
    return rect.right - rect.left;
}

int heightOf(const RECT& rect)
{
    return rect.bottom - rect.top;
}

std::string utf8Of(const std::wstring& text)
{
    std::string out;
    for (wchar_t unit : text)
    {
        const auto c = static_cast<std::uint32_t>(unit) & 0xFFFFu;
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string latin1Of(const std::wstring& text)
{
    std::string out;
    for (wchar_t unit : text)
        out += static_cast<unsigned>(unit) < 0x100 ? static_cast<char>(unit) : '?';
    return out;
}

void announceLostDisplay()
{
    static std::atomic<bool> announced{false};
    if (!announced.exchange(true))
        std::fprintf(stderr, "stand-in: the X display was lost; the X11 presenter stops and the "
                             "program goes on without it\n");
}

// Set by Xlib's handler for a connection that broke (the X server went
// away): from then on the presenter makes no X call, since each one would
// report the broken connection again. One presenter per process.
std::atomic<bool> displayLost{false};

// Xlib calls it on the thread whose call found the connection gone, the
// presenter's own, and ends the process once it returns unless the exit
// handler below takes over.
int noteLostDisplay(Display*)
{
    displayLost = true;
#ifndef KELMO_STANDIN_HAS_X_EXIT_HANDLER
    // Without an exit handler to return through, the presenter's thread ends
    // here: the program goes on without it, headless.
    announceLostDisplay();
    pthread_exit(nullptr);
#endif
    return 0;
}

#ifdef KELMO_STANDIN_HAS_X_EXIT_HANDLER
// Returning, instead of ending the process, hands control back to the
// presenter's call, which sees the display lost.
void keepRunningWithoutDisplay(Display*, void*) {}
#endif

class X11Presenter final : public Presenter
{
public:
    explicit X11Presenter(Display* connection)
        : display(connection), screen(DefaultScreen(connection)),
          visual(DefaultVisual(connection, screen)), depth(DefaultDepth(connection, screen)),
          layout(visual)
    {
        XSetErrorHandler(x11::noteXError);
        XSetIOErrorHandler(noteLostDisplay);
#ifdef KELMO_STANDIN_HAS_X_EXIT_HANDLER
        XSetIOErrorExitHandler(display, keepRunningWithoutDisplay, nullptr);
#endif
        int major = 0, minor = 0;
        Bool pixmaps = False;
        shared = XShmQueryVersion(display, &major, &minor, &pixmaps) != 0;
        completionEvent = shared ? XShmGetEventBase(display) + ShmCompletion : -1;
        XkbSetDetectableAutoRepeat(display, True, nullptr); // repeats without releases
        protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        netWmName = XInternAtom(display, "_NET_WM_NAME", False);
        utf8String = XInternAtom(display, "UTF8_STRING", False);
        wmState = XInternAtom(display, "WM_STATE", False);
        wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        thread = std::thread([this] { run(); });
    }

    ~X11Presenter() override
    {
        stopping = true;
        signalWake();
        // The process may end from the presenter's own thread (a window
        // procedure it ran calling exit): a thread cannot wait for itself.
        // There the connection may be in the middle of a call of its own, so
        // it is left alone, as a lost one is.
        const bool ownThread = thread.get_id() == std::this_thread::get_id();
        if (ownThread)
            thread.detach();
        else if (thread.joinable())
            thread.join();
        if (ownThread || displayLost)
        {
            abandonDisplay();
            return;
        }
        for (auto& entry : mirrors)
            releaseMirror(entry.second);
        mirrors.clear();
        XSync(display, False);
        XCloseDisplay(display);
        if (wake >= 0)
            close(wake);
    }

    void contentChanged(HWND topLevel) override
    {
        {
            std::lock_guard<std::mutex> guard(changedMutex);
            changed.insert(topLevel);
        }
        signalWake();
    }

    // 8-bit channels in 32-bit pixels, the layout the images are filled in.
    static bool usable(Display* display)
    {
        const int screen = DefaultScreen(display);
        const Visual* visual = DefaultVisual(display, screen);
        const int depth = DefaultDepth(display, screen);
        auto eightBits = [](unsigned long mask)
        { return (mask >> x11::PixelLayout::shiftOf(mask)) == 0xFF; };
        return visual->c_class == TrueColor && (depth == 24 || depth == 32) &&
               eightBits(visual->red_mask) && eightBits(visual->green_mask) &&
               eightBits(visual->blue_mask) && bitsPerPixel(display, depth) == 32;
    }

    static int bitsPerPixel(Display* display, int depth)
    {
        int count = 0, bits = 0;
        XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == depth)
                bits = formats[i].bits_per_pixel;
        XFree(formats);
        return bits;
    }

private:
    void signalWake()
    {
        const std::uint64_t one = 1;
        if (wake >= 0)
            (void)!write(wake, &one, sizeof(one));
    }

    void run()
    {
        while (!stopping && !displayLost)
        {
            handleEvents();
            if (!displayLost)
                followWindows();
            if (!displayLost)
                sendImages();
            if (!displayLost)
                XFlush(display);
            if (!displayLost)
                waitForWork();
        }
        if (displayLost)
            stopWithoutDisplay();
    }

    // The X server went away, and every X window with it: as for X windows
    // destroyed by another client, each window shown gets a click on its
    // close box, so that a program waiting for its window to close ends
    // normally; one that goes on runs headless.
    void stopWithoutDisplay()
    {
        announceLostDisplay();
        for (auto& entry : mirrors)
            if (entry.second.window)
                closeLikeAPerson(entry.second.view.window);
    }

    // A lost connection, or one that may be in the middle of a call, cannot
    // be released through Xlib: each call would wait for the server. What
    // the mirrors hold in this process is freed without telling the server;
    // the connection's own memory is left to the end of the process.
    void abandonDisplay()
    {
        for (auto& entry : mirrors)
        {
            if (entry.second.image)
                entry.second.image->abandon();
            if (entry.second.gc)
                XFree(entry.second.gc);
        }
        mirrors.clear();
        if (wake >= 0)
            close(wake);
    }

    // Until the next poll, or until a held-back image of a window is due.
    int waitMilliseconds() const
    {
        int wait = pollMilliseconds;
        for (const auto& entry : mirrors)
        {
            const Mirror& mirror = entry.second;
            if (!mirror.needsImage || mirror.imageInFlight || !mirror.window)
                continue;
            const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(
                mirror.lastImage + imagePeriod - Clock::now());
            wait = std::min(wait, std::max(1, static_cast<int>(due.count()) + 1));
        }
        return wait;
    }

    void waitForWork()
    {
        if (XPending(display))
            return;
        pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake, POLLIN, 0}};
        poll(sources, 2, waitMilliseconds());
        std::uint64_t count = 0;
        (void)!read(wake, &count, sizeof(count));
    }

    // Events.

    void handleEvents()
    {
        while (!displayLost && XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            handleEvent(event);
        }
    }

    Mirror* mirrorOf(::Window window)
    {
        for (auto& entry : mirrors)
            if (entry.second.window == window)
                return &entry.second;
        return nullptr;
    }

    void handleEvent(XEvent& event)
    {
        if (event.type == completionEvent)
        {
            if (Mirror* mirror = mirrorOf(reinterpret_cast<XShmCompletionEvent&>(event).drawable))
                mirror->imageInFlight = false;
        }
        else if (event.type == MappingNotify)
            XRefreshKeyboardMapping(&event.xmapping); // a tool may lend a key a new symbol
        else if (Mirror* mirror = mirrorOf(event.xany.window))
            handleWindowEvent(*mirror, event);
    }

    void handleWindowEvent(Mirror& mirror, XEvent& event)
    {
        switch (event.type)
        {
        case Expose:
            mirror.exposed = mirror.exposed || event.xexpose.count == 0;
            return;
        case ConfigureNotify:
            return configured(mirror, event.xconfigure);
        case MapNotify:
            return mapped(mirror);
        case UnmapNotify:
            return unmapped(mirror);
        case DestroyNotify:
            return destroyedElsewhere(mirror);
        case FocusIn:
        case FocusOut:
            return focusChanged(mirror, event.xfocus);
        case ClientMessage:
            if (event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                closeLikeAPerson(mirror.view.window);
            return;
        default:
            x11::deliverInput(event, POINT{mirror.view.rect.left, mirror.view.rect.top});
        }
    }

    POINT rootOrigin(::Window window, const XConfigureEvent& event)
    {
        // A window manager's own notice gives root coordinates; the server's
        // give them relative to the frame the manager put the window in.
        if (event.send_event)
            return POINT{event.x, event.y};
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, window, RootWindow(display, screen), 0, 0, &x, &y, &child);
        return POINT{x, y};
    }

    void configured(Mirror& mirror, const XConfigureEvent& event)
    {
        const POINT origin = rootOrigin(mirror.window, event);
        const bool changed = origin.x != mirror.xOrigin.x || origin.y != mirror.xOrigin.y ||
                             event.width != mirror.xWidth || event.height != mirror.xHeight;
        mirror.xOrigin = origin;
        mirror.xWidth = event.width;
        mirror.xHeight = event.height;
        if (changed && mirror.placed && Clock::now() - mirror.lastRequest > answerTime)
            driveStandin(mirror);
    }

    // Once mapped the X window is where the window manager placed it; the
    // distance from the position asked for is its decoration's.
    void mapped(Mirror& mirror)
    {
        if (mirror.iconic)
        {
            // The window manager gave the iconified window back: the program
            // hears the restore command that a click on its button gives.
            mirror.iconic = false;
            mirror.needsImage = true;
            mirror.stateWait = Clock::now() + driveLimit;
            PostMessageW(mirror.view.window, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        if (mirror.placed)
            return;
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, mirror.window, RootWindow(display, screen), 0, 0, &x, &y,
                              &child);
        mirror.placed = true;
        mirror.xOrigin = POINT{x, y};
        mirror.offset = POINT{x - mirror.syncedRect.left, y - mirror.syncedRect.top};
    }

    // Unmapped while not iconified by the presenter, with the window
    // manager's WM_STATE saying iconic: the window manager iconified it, and
    // the program hears the minimise command. (A window destroyed by another
    // client is unmapped first, and has no state left to read.)
    void unmapped(Mirror& mirror)
    {
        if (mirror.iconic || !isIconicState(mirror.window))
            return;
        mirror.iconic = true;
        mirror.stateWait = Clock::now() + driveLimit;
        PostMessageW(mirror.view.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }

    bool isIconicState(::Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type,
                                             &format, &count, &after, &data) == Success;
        const bool iconic = read && data && format == 32 && count >= 1 &&
                            reinterpret_cast<const long*>(data)[0] == IconicState;
        if (data)
            XFree(data);
        return iconic;
    }

    // The keyboard focus came to the X window or left it for another
    // application's: the stand-in's foreground follows. Focus moving inside
    // the window or for a grab is no change; nor is a move between two of the
    // presenter's windows a change of application.
    void focusChanged(Mirror& mirror, const XFocusChangeEvent& event)
    {
        if (event.mode == NotifyGrab || event.mode == NotifyUngrab ||
            event.detail == NotifyInferior)
            return;
        if (event.type == FocusIn)
            return standin::switchApplication(mirror.view.window);
        x11::releaseHeldKeys();
        if (!focusComesToAMirror())
            standin::switchApplication(nullptr);
    }

    bool focusComesToAMirror()
    {
        if (!XPending(display))
            return false;
        XEvent next;
        XPeekEvent(display, &next);
        return next.type == FocusIn && mirrorOf(next.xfocus.window) != nullptr;
    }

    // Another client destroyed the X window (a tool closing it): the stand-in
    // window is closed as by its close box and is not shown again.
    void destroyedElsewhere(Mirror& mirror)
    {
        mirror.image.reset();
        if (mirror.gc)
            XFreeGC(display, mirror.gc);
        mirror.gc = nullptr;
        mirror.window = 0;
        closeLikeAPerson(mirror.view.window);
    }

    // The window manager moved or sized the X window: the stand-in's frame is
    // dragged there as a person would drag it, by its bottom-right corner and
    // then by its caption.
    void driveStandin(Mirror& mirror)
    {
        const RECT& now = mirror.view.rect;
        const int left = mirror.xOrigin.x - mirror.offset.x;
        const int top = mirror.xOrigin.y - mirror.offset.y;
        const int dw = mirror.xWidth - widthOf(now), dh = mirror.xHeight - heightOf(now);
        if ((dw || dh) && mirror.view.sizeHandle.x >= 0)
            drag(mirror.view.sizeHandle, dw, dh);
        const int dx = left - now.left, dy = top - now.top;
        if ((dx || dy) && mirror.view.moveHandle.x >= 0)
            drag(mirror.view.moveHandle, dx, dy);
        mirror.driving = true;
        mirror.driveTarget = RECT{left, top, left + mirror.xWidth, top + mirror.xHeight};
        mirror.driveEnd = Clock::now() + driveLimit;
    }

    static void drag(POINT from, int dx, int dy)
    {
        standin::moveMouse(from.x, from.y);
        standin::pressMouseButton(standin::MouseButton::Left);
        standin::moveMouse(from.x + dx, from.y + dy);
        standin::releaseMouseButton(standin::MouseButton::Left);
    }

    // Windows.

    void followWindows()
    {
        std::set<HWND> seen;
        for (const TopLevelView& view : visibleTopLevelViews())
        {
            seen.insert(view.window);
            auto found = mirrors.find(view.window);
            if (found == mirrors.end())
            {
                if (!view.minimized)
                    createMirror(view);
                else
                    seen.erase(view.window);
            }
            else if (found->second.window)
                follow(found->second, view);
        }
        for (auto it = mirrors.begin(); it != mirrors.end();)
        {
            if (seen.count(it->first))
            {
                ++it;
                continue;
            }
            releaseMirror(it->second);
            it = mirrors.erase(it);
        }
    }

    void createMirror(const TopLevelView& view)
    {
        Mirror& mirror = mirrors[view.window];
        mirror.view = view;
        mirror.syncedRect = view.rect;
        mirror.lastRequest = Clock::now();
        mirror.xWidth = std::max(widthOf(view.rect), 1);
        mirror.xHeight = std::max(heightOf(view.rect), 1);
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = 0; // None: nothing drawn before the image
        attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                                ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                EnterWindowMask | LeaveWindowMask | FocusChangeMask;
        mirror.window = XCreateWindow(display, RootWindow(display, screen), view.rect.left,
                                      view.rect.top, static_cast<unsigned>(mirror.xWidth),
                                      static_cast<unsigned>(mirror.xHeight), 0, depth, InputOutput,
                                      visual, CWBackPixmap | CWEventMask, &attributes);
        mirror.gc = XCreateGC(display, mirror.window, 0, nullptr);
        XSetWMProtocols(display, mirror.window, &deleteWindow, 1);
        setSizeHints(mirror, mirror.xWidth, mirror.xHeight);
        setTitle(mirror);
        XMapWindow(display, mirror.window);
    }

    void releaseMirror(Mirror& mirror)
    {
        mirror.image.reset();
        if (mirror.gc)
            XFreeGC(display, mirror.gc);
        if (mirror.window)
            XDestroyWindow(display, mirror.window);
        mirror.gc = nullptr;
        mirror.window = 0;
    }

    // A frame the stand-in does not let the user size keeps its size.
    void setSizeHints(Mirror& mirror, int width, int height)
    {
        XSizeHints* hints = XAllocSizeHints();
        hints->flags = USPosition | PPosition;
        hints->x = mirror.view.rect.left;
        hints->y = mirror.view.rect.top;
        if (!mirror.view.sizable)
        {
            hints->flags |= PMinSize | PMaxSize;
            hints->min_width = hints->max_width = width;
            hints->min_height = hints->max_height = height;
        }
        XSetWMNormalHints(display, mirror.window, hints);
        XFree(hints);
    }

    void setTitle(Mirror& mirror)
    {
        XStoreName(display, mirror.window, latin1Of(mirror.view.title).c_str());
        const std::string utf8 = utf8Of(mirror.view.title);
        XChangeProperty(display, mirror.window, netWmName, utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()),
                        static_cast<int>(utf8.size()));
    }

    // A minimised window's X window is iconified (or, with no window manager
    // to keep an icon, unmapped), a restored one's shown again. While
    // minimised the stand-in's frame is its icon's and is not followed.
    bool followMinimized(Mirror& mirror, const TopLevelView& view)
    {
        if (view.minimized != mirror.iconic)
        {
            if (Clock::now() < mirror.stateWait)
                return true; // the stand-in is still taking the window manager's change
            mirror.iconic = view.minimized;
            if (!view.minimized)
            {
                mirror.needsImage = true;
                XMapWindow(display, mirror.window);
            }
            else if (windowManagerRunning())
                XIconifyWindow(display, mirror.window, screen);
            else
                XUnmapWindow(display, mirror.window);
        }
        return view.minimized;
    }

    bool windowManagerRunning()
    {
        const std::string name = "WM_S" + std::to_string(screen);
        return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != 0;
    }

    void follow(Mirror& mirror, const TopLevelView& view)
    {
        if (followMinimized(mirror, view))
            return;
        const TopLevelView before = mirror.view;
        mirror.view = view;
        if (!view.sameLook(before))
        {
            mirror.needsImage = true; // the caption shows the title and activation
            if (view.title != before.title)
                setTitle(mirror);
        }
        if (mirror.driving)
        {
            if (!sameRect(view.rect, mirror.driveTarget) && Clock::now() < mirror.driveEnd)
                return;
            // The X window is at the target; where the stand-in's limits kept
            // the frame elsewhere, the X window follows the frame.
            mirror.driving = false;
            mirror.syncedRect = mirror.driveTarget;
        }
        followGeometry(mirror, view);
    }

    // Changes of the stand-in's frame since it was last in step with the X
    // window are asked of the X window.
    void followGeometry(Mirror& mirror, const TopLevelView& view)
    {
        const RECT& synced = mirror.syncedRect;
        if (sameRect(view.rect, synced))
            return;
        const int width = std::max(widthOf(view.rect), 1),
                  height = std::max(heightOf(view.rect), 1);
        if (width != widthOf(synced) || height != heightOf(synced))
        {
            setSizeHints(mirror, width, height);
            XResizeWindow(display, mirror.window, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
            mirror.needsImage = true;
        }
        // The window manager puts its decoration around the position asked for.
        if (view.rect.left != synced.left || view.rect.top != synced.top)
            XMoveWindow(display, mirror.window, view.rect.left, view.rect.top);
        mirror.syncedRect = view.rect;
        mirror.lastRequest = Clock::now();
    }

    // Images.

    void sendImages()
    {
        std::set<HWND> dirty;
        {
            std::lock_guard<std::mutex> guard(changedMutex);
            dirty.swap(changed);
        }
        for (HWND window : dirty)
        {
            auto found = mirrors.find(window);
            if (found != mirrors.end())
                found->second.needsImage = true;
        }
        for (auto& entry : mirrors)
            sendImage(entry.second);
    }

    void sendImage(Mirror& mirror)
    {
        if (mirror.imageInFlight || !mirror.window || mirror.iconic)
            return;
        const Clock::time_point now = Clock::now();
        if (mirror.needsImage && now - mirror.lastImage >= imagePeriod &&
            composeTopLevel(mirror.view.window, &picture))
        {
            mirror.needsImage = false;
            mirror.lastImage = now;
            fillImage(mirror);
            putImage(mirror);
            return;
        }
        if (mirror.exposed && mirror.image)
            putImage(mirror);
    }

    void fillImage(Mirror& mirror)
    {
        const int width = widthOf(mirror.view.rect), height = heightOf(mirror.view.rect);
        if (!mirror.image || !mirror.image->fits(width, height))
        {
            mirror.image.reset();
            if (width <= 0 || height <= 0)
                return;
            mirror.image =
                std::make_unique<x11::WindowImage>(display, visual, depth, width, height, shared);
            if (!mirror.image->valid())
            {
                mirror.image.reset();
                return;
            }
        }
        mirror.image->fill(picture, layout);
    }

    void putImage(Mirror& mirror)
    {
        mirror.exposed = false;
        if (mirror.image)
            mirror.imageInFlight = mirror.image->put(mirror.window, mirror.gc);
    }

    Display* display;
    int screen;
    Visual* visual;
    int depth;
    x11::PixelLayout layout;
    bool shared = false;
    int completionEvent = -1;
    Atom protocols = 0, deleteWindow = 0, netWmName = 0, utf8String = 0, wmState = 0;
    int wake = -1;
    std::atomic<bool> stopping{false};
    std::mutex changedMutex;
    std::set<HWND> changed;
    std::map<HWND, Mirror> mirrors;
    WindowPicture picture;
    std::thread thread;
};
} // namespace

std::unique_ptr<Presenter> makeX11Presenter()
{
    XInitThreads();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "stand-in: KELMO_STANDIN_X11 is set but no X display can be opened\n");
        return nullptr;
    }
    if (!X11Presenter::usable(display))
    {
        std::fprintf(stderr, "stand-in: the X display's visual is not 24-bit true colour\n");
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<X11Presenter>(display);
}

} // namespace standin::priv

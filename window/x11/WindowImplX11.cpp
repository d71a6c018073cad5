// Before Xlib, whose None macro would stand for Style::None.
#include <kelmo/window/WindowStyle.hpp>

#include "WindowImplX11.hpp"

#include "ClipboardImplX11.hpp"
#include "ContentScale.hpp"
#include "CursorImplX11.hpp"

#include "Display.hpp"
#include "KeySymbols.hpp"
#include "ScanCodes.hpp"
#include "ScreenModes.hpp"

#include <kelmo/system/Err.hpp>

#include <X11/Xatom.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kx::priv
{
namespace
{
constexpr long eventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                           PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                           StructureNotifyMask | ExposureMask;

// The Motif window manager hints, as window managers read them from the
// _MOTIF_WM_HINTS property: five longs.
struct MotifHints
{
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long motifFunctions = 1;
constexpr unsigned long motifDecorations = 2;
constexpr unsigned long functionResize = 2;
constexpr unsigned long functionMove = 4;
constexpr unsigned long functionMinimize = 8;
constexpr unsigned long functionMaximize = 16;
constexpr unsigned long functionClose = 32;
constexpr unsigned long decorationBorder = 2;
constexpr unsigned long decorationResize = 4;
constexpr unsigned long decorationTitle = 8;
constexpr unsigned long decorationMenu = 16;
constexpr unsigned long decorationMinimize = 32;
constexpr unsigned long decorationMaximize = 64;

// XLookupString writes the text in the encoding of the locale's character
// classes (UTF-8 in a UTF-8 locale); a byte that is not valid there is taken
// as Latin-1, the encoding of the "C" locale's keyboard text.
String fromLocaleText(const char* bytes, int length)
{
    std::u32string text;
    std::mbstate_t state{};
    for (int i = 0; i < length;)
    {
        wchar_t wide = 0;
        const std::size_t used =
            std::mbrtowc(&wide, bytes + i, static_cast<std::size_t>(length - i), &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2))
        {
            text += static_cast<char32_t>(static_cast<unsigned char>(bytes[i]));
            state = std::mbstate_t{};
            ++i;
            continue;
        }
        text += static_cast<char32_t>(wide);
        i += used == 0 ? 1 : static_cast<int>(used);
    }
    return String(std::move(text));
}

Bool isEventOf(::Display*, XEvent* event, XPointer window)
{
    return event->xany.window == *reinterpret_cast<::Window*>(window) ||
           event->type == MappingNotify;
}

// The root window's property changes go to whichever window looks first:
// they may bring a new content scale, which each window compares with its own.
Bool isEventOrRootPropertyChange(::Display* display, XEvent* event, XPointer window)
{
    return isEventOf(display, event, window) || x11::isRootPropertyChange(display, event, window);
}

// What waitForMessage wakes for: those, and requests for the clipboard, which
// a program that only waits must answer too.
Bool isWaitedFor(::Display* display, XEvent* event, XPointer window)
{
    return isEventOrRootPropertyChange(display, event, window) || x11::isClipboardRequest(*event);
}

bool isKey(Key key, Key a, Key b)
{
    return key == a || key == b;
}
} // namespace

WindowImplX11::WindowImplX11(WindowHandle handle) : window(handle)
{
    if (window == 0 || x11::display() == nullptr)
        return;
    XWindowAttributes attributes{};
    x11::ErrorTrap trap;
    const bool read = XGetWindowAttributes(x11::display(), window, &attributes) != 0;
    if (trap.failed() || !read)
    {
        err() << "Failed to take over the X window " << window << ": no such window" << std::endl;
        return;
    }
    config = x11::contextConfigForVisual(XVisualIDFromVisual(attributes.visual));
    lastSize = Vector2u(static_cast<std::uint32_t>(attributes.width),
                        static_cast<std::uint32_t>(attributes.height));
    watchTakenOverWindow();
}

// The library watches the window on its own connection, so the events the
// application reads on its own stay its own. Only one client may select the
// button presses of a window: where the application has, the library goes
// without them.
void WindowImplX11::watchTakenOverWindow()
{
    {
        x11::ErrorTrap trap;
        XSelectInput(x11::display(), window, eventMask);
        if (!trap.failed())
        {
            createInputContext();
            return;
        }
    }
    x11::ErrorTrap trap;
    XSelectInput(x11::display(), window, eventMask & ~ButtonPressMask);
    createInputContext();
}

WindowImplX11::WindowImplX11(VideoMode mode, const String& title, std::uint32_t style,
                             const ContextSettings& settings)
    : ownWindow(true)
{
    if (x11::display() == nullptr)
        return;
    // A refused fullscreen window (a line on the error stream says why)
    // opens as a normal one.
    if (style & Style::Fullscreen)
    {
        fullscreen = x11::ScreenModes::enter(this, mode);
        if (!fullscreen)
            style = Style::Default;
    }
    config = x11::chooseContextConfig(VideoMode::getDesktopMode().bitsPerPixel, settings);
    createOwnWindow(mode, title, style);
    if (window != 0)
    {
        x11::watchContentScale(true);
        reportedScale = x11::contentScale();
    }
}

void WindowImplX11::createOwnWindow(VideoMode mode, const String& title, std::uint32_t style)
{
    ::Display* connection = x11::display();
    XVisualInfo wanted{};
    wanted.visualid = config.visual;
    int count = 0;
    XVisualInfo* visual =
        config.visual ? XGetVisualInfo(connection, VisualIDMask, &wanted, &count) : nullptr;
    const int screen = DefaultScreen(connection);
    Visual* windowVisual = visual ? visual->visual : DefaultVisual(connection, screen);
    const int depth = visual ? visual->depth : DefaultDepth(connection, screen);
    if (visual)
        XFree(visual);
    // X has no window of no pixels.
    const Vector2u size(std::max(mode.width, 1u), std::max(mode.height, 1u));
    colormap = XCreateColormap(connection, x11::rootWindow(), windowVisual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.event_mask = eventMask;
    unsigned long mask = CWColormap | CWBorderPixel | CWEventMask;
    // A fullscreen window covers the output, which now has the mode's size.
    const VideoMode desktop = x11::ScreenModes::desktopMode();
    const int left =
        fullscreen ? 0 : (static_cast<int>(desktop.width) - static_cast<int>(size.x)) / 2;
    const int top =
        fullscreen ? 0 : (static_cast<int>(desktop.height) - static_cast<int>(size.y)) / 2;
    if (fullscreen && !x11::windowManagerSupports("_NET_WM_STATE_FULLSCREEN"))
    {
        overrideRedirect = true;
        attributes.override_redirect = True;
        mask |= CWOverrideRedirect;
    }
    {
        x11::ErrorTrap trap;
        window = XCreateWindow(connection, x11::rootWindow(), left, top, size.x, size.y, 0, depth,
                               InputOutput, windowVisual, mask, &attributes);
        if (trap.failed())
            window = 0;
    }
    if (window == 0)
    {
        err() << "Failed to create the window" << std::endl;
        return;
    }
    resizable = (style & Style::Resize) != 0;
    Atom protocols[] = {x11::atom("WM_DELETE_WINDOW"), x11::atom("_NET_WM_PING")};
    XSetWMProtocols(connection, window, protocols, 2);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(connection, window, x11::atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    const Atom normal = x11::atom("_NET_WM_WINDOW_TYPE_NORMAL");
    XChangeProperty(connection, window, x11::atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&normal), 1);
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XClassHint* classHint = XAllocClassHint();
    char name[] = "kelmo";
    classHint->res_name = name;
    classHint->res_class = name;
    XSetWMProperties(connection, window, nullptr, nullptr, nullptr, 0, nullptr, hints, classHint);
    XFree(hints);
    XFree(classHint);
    setSizeHints(size);
    setDecorations(fullscreen ? 0u : style);
    if (fullscreen)
    {
        // Asked for before mapping, so that the window manager maps it so.
        const Atom state = x11::atom("_NET_WM_STATE_FULLSCREEN");
        XChangeProperty(connection, window, x11::atom("_NET_WM_STATE"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&state), 1);
        const long bypass = 1;
        XChangeProperty(connection, window, x11::atom("_NET_WM_BYPASS_COMPOSITOR"), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&bypass), 1);
    }
    setTitle(title);
    createInputContext();
    // The size asked for is no news to the program.
    lastSize = size;
    XFlush(connection);
}

// A window that may not be resized has its size as both its least and its
// greatest; the position is the program's, centred on the screen.
void WindowImplX11::setSizeHints(const Vector2u& size)
{
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | PSize | PWinGravity;
    hints->win_gravity = NorthWestGravity;
    if (!resizable)
    {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = static_cast<int>(size.x);
        hints->min_height = hints->max_height = static_cast<int>(size.y);
    }
    XSetWMNormalHints(x11::display(), window, hints);
    XFree(hints);
}

void WindowImplX11::setDecorations(std::uint32_t style)
{
    MotifHints hints{};
    hints.flags = motifFunctions | motifDecorations;
    hints.functions = functionMove | functionMinimize;
    if (style & Style::Titlebar)
        hints.decorations |=
            decorationBorder | decorationTitle | decorationMenu | decorationMinimize;
    if (style & Style::Resize)
    {
        hints.decorations |= decorationResize | decorationMaximize;
        hints.functions |= functionResize | functionMaximize;
    }
    if (style & Style::Close)
        hints.functions |= functionClose;
    const Atom property = x11::atom("_MOTIF_WM_HINTS");
    XChangeProperty(x11::display(), window, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), 5);
}

void WindowImplX11::createInputContext()
{
    XIM method = x11::inputMethod();
    if (method == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(x11::inputContextMutex());
        inputContext = XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                 XNClientWindow, window, XNFocusWindow, window, nullptr);
    }
    if (inputContext == nullptr)
        return;
    // The input method may need events of its own on the window.
    unsigned long filtered = 0;
    XWindowAttributes attributes{};
    if (XGetICValues(inputContext, XNFilterEvents, &filtered, nullptr) == nullptr &&
        XGetWindowAttributes(x11::display(), window, &attributes))
        XSelectInput(x11::display(), window,
                     attributes.your_event_mask | static_cast<long>(filtered));
}

void WindowImplX11::destroyInputContext()
{
    if (inputContext == nullptr)
        return;
    std::lock_guard<std::mutex> lock(x11::inputContextMutex());
    XDestroyIC(inputContext);
    inputContext = nullptr;
}

// A window taken over stays as the application made it; the library stops
// watching it.
WindowImplX11::~WindowImplX11()
{
    ::Display* connection = x11::display();
    if (window == 0 || connection == nullptr)
        return;
    holdPointer(false);
    if (!ownWindow)
    {
        destroyInputContext();
        x11::ErrorTrap trap; // the application may have destroyed it already
        XSelectInput(connection, window, NoEventMask);
        trap.failed();
        dropQueuedEvents();
        return;
    }
    // The output gets its mode back first.
    if (fullscreen)
        x11::ScreenModes::leave(this);
    x11::watchContentScale(false);
    destroyInputContext();
    XDestroyWindow(connection, window);
    if (hiddenCursor)
        XFreeCursor(connection, hiddenCursor);
    if (colormap)
        XFreeColormap(connection, colormap);
    XSync(connection, False);
    dropQueuedEvents();
}

// Events still queued for the window would stay in the queue for good.
void WindowImplX11::dropQueuedEvents()
{
    XEvent event;
    while (XCheckIfEvent(x11::display(), &event, isEventOf, reinterpret_cast<XPointer>(&window)))
    {
    }
}

Vector2i WindowImplX11::getPosition() const
{
    ::Display* connection = x11::display();
    if (window == 0 || connection == nullptr)
        return Vector2i(0, 0);
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(connection, window, x11::rootWindow(), 0, 0, &x, &y, &child);
    // The outer corner: less the frame the window manager put round it.
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(connection, window, x11::atom("_NET_FRAME_EXTENTS"), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
        data != nullptr)
    {
        if (count == 4 && format == 32)
        {
            const auto* extents = reinterpret_cast<const long*>(data);
            x -= static_cast<int>(extents[0]);
            y -= static_cast<int>(extents[2]);
        }
        XFree(data);
    }
    return Vector2i(x, y);
}

void WindowImplX11::setPosition(const Vector2i& position)
{
    if (window == 0)
        return;
    XMoveWindow(x11::display(), window, position.x, position.y);
    XFlush(x11::display());
}

Vector2u WindowImplX11::getSize() const
{
    XWindowAttributes attributes{};
    if (window == 0 || x11::display() == nullptr)
        return Vector2u(0, 0);
    x11::ErrorTrap trap;
    if (XGetWindowAttributes(x11::display(), window, &attributes) == 0 || trap.failed())
    {
        err() << "Failed to read the window's client size" << std::endl;
        return Vector2u(0, 0);
    }
    return Vector2u(static_cast<std::uint32_t>(attributes.width),
                    static_cast<std::uint32_t>(attributes.height));
}

void WindowImplX11::setSize(const Vector2u& size)
{
    if (window == 0)
        return;
    const Vector2u clamped(std::max(size.x, 1u), std::max(size.y, 1u));
    if (ownWindow && !resizable)
        setSizeHints(clamped);
    XResizeWindow(x11::display(), window, clamped.x, clamped.y);
    XSync(x11::display(), False);
}

void WindowImplX11::setTitle(const String& title)
{
    if (window == 0)
        return;
    ::Display* connection = x11::display();
    const std::string text = title.toUtf8();
    const Atom utf8 = x11::atom("UTF8_STRING");
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    const int length = static_cast<int>(text.size());
    XChangeProperty(connection, window, x11::atom("_NET_WM_NAME"), utf8, 8, PropModeReplace, bytes,
                    length);
    XChangeProperty(connection, window, x11::atom("_NET_WM_ICON_NAME"), utf8, 8, PropModeReplace,
                    bytes, length);
    // The older property, for window managers without the extended hints.
    Xutf8SetWMProperties(connection, window, text.c_str(), text.c_str(), nullptr, 0, nullptr,
                         nullptr, nullptr);
    XFlush(connection);
}

// _NET_WM_ICON holds the width, the height and then each pixel as one
// ARGB value, in longs whatever their width.
void WindowImplX11::setIcon(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels)
{
    const std::size_t count = std::size_t(width) * height;
    if (window == 0 || pixels == nullptr || count == 0)
    {
        err() << "Failed to set the window's icon" << std::endl;
        return;
    }
    std::vector<unsigned long> icon(2 + count);
    icon[0] = width;
    icon[1] = height;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* pixel = pixels + i * 4;
        icon[2 + i] = (static_cast<unsigned long>(pixel[3]) << 24) |
                      (static_cast<unsigned long>(pixel[0]) << 16) |
                      (static_cast<unsigned long>(pixel[1]) << 8) | pixel[2];
    }
    XChangeProperty(x11::display(), window, x11::atom("_NET_WM_ICON"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                    static_cast<int>(icon.size()));
    XFlush(x11::display());
}

void WindowImplX11::setVisible(bool visible)
{
    if (window == 0)
        return;
    if (visible)
        XMapWindow(x11::display(), window);
    else
        XUnmapWindow(x11::display(), window);
    // No window manager gives a window it does not manage the focus.
    if (visible && overrideRedirect)
    {
        x11::ErrorTrap trap;
        XSetInputFocus(x11::display(), window, RevertToParent, CurrentTime);
    }
    XFlush(x11::display());
}

void WindowImplX11::setMouseCursorVisible(bool visible)
{
    cursorVisible = visible;
    applyCursor();
}

void WindowImplX11::setMouseCursor(std::weak_ptr<const CursorImpl> cursor)
{
    chosenCursor = std::move(cursor);
    applyCursor();
}

void WindowImplX11::applyCursor()
{
    ::Display* connection = x11::display();
    chosenShown = false;
    if (window == 0 || connection == nullptr)
        return;
    const auto chosen = chosenCursor.lock();
    if (!cursorVisible)
    {
        if (hiddenCursor == 0)
        {
            const char empty[1] = {0};
            const Pixmap bitmap = XCreateBitmapFromData(connection, window, empty, 1, 1);
            XColor black{};
            hiddenCursor = XCreatePixmapCursor(connection, bitmap, bitmap, &black, &black, 0, 0);
            XFreePixmap(connection, bitmap);
        }
        XDefineCursor(connection, window, hiddenCursor);
    }
    else if (chosen)
    {
        XDefineCursor(connection, window, static_cast<const CursorImplX11&>(*chosen).getHandle());
        chosenShown = true;
    }
    else
    {
        XUndefineCursor(connection, window);
    }
    XFlush(connection);
}

void WindowImplX11::setKeyRepeatEnabled(bool enabled)
{
    keyRepeatEnabled = enabled;
}

// Through the window manager where it takes such requests; otherwise the
// window is raised and given the focus directly (refused while unmapped).
void WindowImplX11::setMouseCursorGrabbed(bool grabbed)
{
    pointerGrabbed = grabbed;
    holdPointer(grabbed && hasFocus());
}

// The grab confines the pointer to the window; its events still go where
// they would without it (owner_events), so other windows of the program
// keep theirs.
void WindowImplX11::holdPointer(bool held)
{
    ::Display* connection = x11::display();
    if (window == 0 || connection == nullptr || held == pointerHeld)
        return;
    if (held)
        pointerHeld =
            XGrabPointer(connection, window, True,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                             LeaveWindowMask,
                         GrabModeAsync, GrabModeAsync, window, None, CurrentTime) == GrabSuccess;
    else
    {
        XUngrabPointer(connection, CurrentTime);
        pointerHeld = false;
    }
    XFlush(connection);
}

void WindowImplX11::requestFocus()
{
    ::Display* connection = x11::display();
    if (window == 0 || connection == nullptr)
        return;
    if (x11::windowManagerSupports("_NET_ACTIVE_WINDOW"))
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = x11::atom("_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1; // from an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(connection, x11::rootWindow(), False,
                   SubstructureNotifyMask | SubstructureRedirectMask, &event);
        XFlush(connection);
        return;
    }
    x11::ErrorTrap trap;
    XRaiseWindow(connection, window);
    XSetInputFocus(connection, window, RevertToPointerRoot, CurrentTime);
}

bool WindowImplX11::hasFocus() const
{
    if (window == 0 || x11::display() == nullptr)
        return false;
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus(x11::display(), &focused, &revert);
    return focused == window;
}

// A window taken over is watched on the library's connection, which nobody
// else reads: its events are taken here too.
void WindowImplX11::processEvents()
{
    // The chosen cursor went: back to the arrow.
    if (chosenShown && chosenCursor.expired())
        applyCursor();
    x11::processClipboardEvents();
    if (window == 0)
        return;
    XEvent event;
    while (XCheckIfEvent(x11::display(), &event, isEventOrRootPropertyChange,
                         reinterpret_cast<XPointer>(&window)))
        processEvent(event);
    checkContentScale();
}

// Library-made windows report a new scale; the size stays in pixels.
void WindowImplX11::checkContentScale()
{
    if (!ownWindow || window == 0)
        return;
    const float scale = x11::contentScale();
    if (scale == reportedScale)
        return;
    reportedScale = scale;
    Event out{};
    out.type = EventType::ContentScaleChanged;
    out.contentScale.scale = scale;
    pushEvent(out);
}

float WindowImplX11::getContentScale() const
{
    return window != 0 ? x11::contentScale() : 1.f;
}

bool WindowImplX11::waitForMessage(std::uint32_t timeoutMilliseconds)
{
    if (!ownWindow || window == 0)
        return false;
    ::Display* connection = x11::display();
    XPointer self = reinterpret_cast<XPointer>(&window);
    XEvent event;
    // The check reads what the server has sent; the poll waits for more.
    if (!XCheckIfEvent(connection, &event, isWaitedFor, self))
    {
        pollfd readable{ConnectionNumber(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(timeoutMilliseconds));
        if (!XCheckIfEvent(connection, &event, isWaitedFor, self))
            return true;
    }
    if (x11::isClipboardRequest(event))
        x11::processClipboardEvent(event);
    else
        processEvent(event);
    checkContentScale();
    return true;
}

void WindowImplX11::processEvent(XEvent& event)
{
    // The input method sees every event first; a key press it keeps (a dead
    // key, part of a composition) still counts as a key, but gives no text.
    // The press as it came: the filter may clear the key code of the one
    // that ends a composition.
    const XKeyEvent press = event.xkey;
    const bool filtered = XFilterEvent(&event, None) == True;
    if (event.type == KeyPress)
    {
        XKeyEvent key = filtered ? press : event.xkey;
        processKeyPress(key, filtered);
        return;
    }
    if (filtered)
        return;
    Event out{};
    switch (event.type)
    {
    case PropertyNotify:
        if (x11::isRootPropertyChange(event.xany.display, &event, nullptr))
            x11::noteRootPropertyChange(event.xproperty);
        break;
    case ClientMessage:
        processClientMessage(event.xclient);
        break;
    case ConfigureNotify:
        checkSize(event.xconfigure.width, event.xconfigure.height);
        break;
    case FocusIn:
    case FocusOut:
        processFocus(event.xfocus);
        break;
    case KeyRelease:
        processKeyRelease(event.xkey);
        break;
    case ButtonPress:
    case ButtonRelease:
        processButton(event.xbutton, event.type == ButtonPress);
        break;
    case MotionNotify:
        out.type = EventType::MouseMoved;
        out.mouseMove.x = event.xmotion.x;
        out.mouseMove.y = event.xmotion.y;
        pushEvent(out);
        break;
    case EnterNotify:
    case LeaveNotify:
        if (event.xcrossing.mode != NotifyNormal)
            break;
        out.type = event.type == EnterNotify ? EventType::MouseEntered : EventType::MouseLeft;
        pushEvent(out);
        break;
    case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request == MappingKeyboard)
            x11::forgetKeyCodes();
        break;
    default:
        break;
    }
}

void WindowImplX11::processFocus(const XFocusChangeEvent& event)
{
    // The focus moving for a grab is not the window's, nor the pointer's
    // moving while the focus follows it.
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyPointer)
        return;
    const bool gained = event.type == FocusIn;
    if (pointerGrabbed)
        holdPointer(gained);
    if (inputContext)
        (gained ? XSetICFocus : XUnsetICFocus)(inputContext);
    // Keys let go elsewhere send no release here.
    keysDown.reset();
    // In the background a fullscreen window gives the output its own mode
    // and waits iconified; back in front, it takes its mode again.
    if (fullscreen && gained)
        x11::ScreenModes::resume(this);
    if (fullscreen && !gained)
    {
        x11::ScreenModes::suspend(this);
        if (!overrideRedirect)
            XIconifyWindow(x11::display(), window, DefaultScreen(x11::display()));
    }
    Event out{};
    out.type = gained ? EventType::FocusGained : EventType::FocusLost;
    pushEvent(out);
}

void WindowImplX11::processClientMessage(const XClientMessageEvent& message)
{
    if (message.message_type != x11::atom("WM_PROTOCOLS") || message.format != 32)
        return;
    const auto protocol = static_cast<Atom>(message.data.l[0]);
    if (protocol == x11::atom("WM_DELETE_WINDOW"))
    {
        Event event{};
        event.type = EventType::Closed;
        pushEvent(event);
    }
    else if (protocol == x11::atom("_NET_WM_PING"))
    {
        answerPing(message);
    }
}

// The window manager asks whether the program still answers: the message
// goes back to the root window.
void WindowImplX11::answerPing(const XClientMessageEvent& message)
{
    XEvent reply{};
    reply.xclient = message;
    reply.xclient.window = x11::rootWindow();
    XSendEvent(x11::display(), x11::rootWindow(), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    XFlush(x11::display());
}

void WindowImplX11::checkSize(int width, int height)
{
    const Vector2u size(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    if (size == lastSize)
        return;
    lastSize = size;
    Event event{};
    event.type = EventType::Resized;
    event.size.width = size.x;
    event.size.height = size.y;
    pushEvent(event);
}

// Key code 0 is the input method handing over composed text: no key, text
// alone.
void WindowImplX11::processKeyPress(XKeyEvent& event, bool filtered)
{
    const unsigned code = event.keycode;
    if (code != 0 && code < keysDown.size())
    {
        const bool repeated = keysDown[code];
        keysDown.set(code);
        if (repeated && !keyRepeatEnabled)
            return;
        pushKey(EventType::KeyPressed, event);
    }
    if (!filtered)
        processText(event);
}

void WindowImplX11::processKeyRelease(XKeyEvent& event)
{
    if (isRepeatRelease(event))
        return;
    if (event.keycode < keysDown.size())
        keysDown.reset(event.keycode);
    pushKey(EventType::KeyReleased, event);
}

bool WindowImplX11::isRepeatRelease(const XKeyEvent& event) const
{
    ::Display* connection = x11::display();
    if (XEventsQueued(connection, QueuedAfterReading) == 0)
        return false;
    XEvent next;
    XPeekEvent(connection, &next);
    return next.type == KeyPress && next.xkey.window == event.window &&
           next.xkey.keycode == event.keycode && next.xkey.time == event.time;
}

void WindowImplX11::pushKey(EventType type, XKeyEvent& event)
{
    Event out{};
    out.type = type;
    out.key.code = x11::keyOfEvent(event);
    out.key.scancode = x11::scancodeOfKeyCode(event.keycode);
    // The state is the one before the event: a modifier's own event changes
    // it.
    const bool pressed = type == EventType::KeyPressed;
    const Key key = out.key.code;
    out.key.alt = isKey(key, Key::LeftAlt, Key::RightAlt) ? pressed : (event.state & Mod1Mask) != 0;
    out.key.control = isKey(key, Key::LeftControl, Key::RightControl)
                          ? pressed
                          : (event.state & ControlMask) != 0;
    out.key.shift =
        isKey(key, Key::LeftShift, Key::RightShift) ? pressed : (event.state & ShiftMask) != 0;
    out.key.system =
        isKey(key, Key::LeftSystem, Key::RightSystem) ? pressed : (event.state & Mod4Mask) != 0;
    pushEvent(out);
}

void WindowImplX11::processText(XKeyEvent& event)
{
    std::vector<char> buffer(64);
    KeySym symbol = NoSymbol;
    int length = 0;
    if (inputContext)
    {
        Status status = 0;
        length = Xutf8LookupString(inputContext, &event, buffer.data(),
                                   static_cast<int>(buffer.size()), &symbol, &status);
        if (status == XBufferOverflow)
        {
            buffer.resize(static_cast<std::size_t>(length) + 1);
            length = Xutf8LookupString(inputContext, &event, buffer.data(),
                                       static_cast<int>(buffer.size()), &symbol, &status);
        }
        if (status != XLookupChars && status != XLookupBoth)
            length = 0;
    }
    else
    {
        length =
            XLookupString(&event, buffer.data(), static_cast<int>(buffer.size()), &symbol, nullptr);
        pushText(fromLocaleText(buffer.data(), length));
        return;
    }
    // A malformed sequence gives U+FFFD.
    pushText(String::fromUtf8(std::string_view(buffer.data(), static_cast<std::size_t>(length))));
}

void WindowImplX11::pushText(const String& typed)
{
    for (char32_t point : typed.data())
    {
        Event out{};
        out.type = EventType::TextEntered;
        out.text.unicode = point;
        pushEvent(out);
    }
}

// Buttons 4 and 5 are the wheel's notches away from and toward the user, 6
// and 7 the tilt to the left and right (which scrolls the other way, as on
// Win32), 8 and 9 the extra buttons.
void WindowImplX11::processButton(const XButtonEvent& event, bool pressed)
{
    Event out{};
    out.type = pressed ? EventType::MouseButtonPressed : EventType::MouseButtonReleased;
    out.mouseButton.x = event.x;
    out.mouseButton.y = event.y;
    switch (event.button)
    {
    case Button1:
        out.mouseButton.button = MouseButton::Left;
        break;
    case Button2:
        out.mouseButton.button = MouseButton::Middle;
        break;
    case Button3:
        out.mouseButton.button = MouseButton::Right;
        break;
    case 8:
        out.mouseButton.button = MouseButton::Extra1;
        break;
    case 9:
        out.mouseButton.button = MouseButton::Extra2;
        break;
    case Button4:
    case Button5:
    case 6:
    case 7:
        if (pressed)
            pushWheel(event.button <= Button5 ? MouseWheel::Vertical : MouseWheel::Horizontal,
                      event.button == Button4 || event.button == 6 ? 1.f : -1.f, event.x, event.y);
        return;
    default:
        return;
    }
    pushEvent(out);
}

void WindowImplX11::pushWheel(MouseWheel wheel, float delta, int x, int y)
{
    Event out{};
    if (wheel == MouseWheel::Vertical)
    {
        out.type = EventType::MouseWheelStepped;
        out.mouseWheel.delta = delta > 0 ? 1 : -1;
        out.mouseWheel.x = x;
        out.mouseWheel.y = y;
        pushEvent(out);
    }
    out.type = EventType::MouseWheelScrolled;
    out.mouseWheelScroll.wheel = wheel;
    out.mouseWheelScroll.delta = delta;
    out.mouseWheelScroll.x = x;
    out.mouseWheelScroll.y = y;
    pushEvent(out);
}

} // namespace kx::priv

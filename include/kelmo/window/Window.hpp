#pragma once

/// \file
/// The library's window with its OpenGL context.

#include <kelmo/window/Export.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/system/Clock.hpp>
#include <kelmo/system/NonCopyable.hpp>
#include <kelmo/system/String.hpp>
#include <kelmo/system/Time.hpp>
#include <kelmo/window/ContextSettings.hpp>
#include <kelmo/window/Cursor.hpp>
#include <kelmo/window/Event.hpp>
#include <kelmo/window/GlResource.hpp>
#include <kelmo/window/VideoMode.hpp>
#include <kelmo/window/WindowHandle.hpp>
#include <kelmo/window/WindowStyle.hpp>

#include <cstdint>
#include <memory>

namespace kx
{
namespace priv
{
class GlContext;
class WindowImpl;
} // namespace priv

/// \brief A native window with an OpenGL context made for it.
///
/// The window is either one that the library creates (from a video mode, a
/// title and a style) or one that the application created and hands over.
/// Frames drawn into the context are shown by display, optionally no more
/// often than a frame-rate limit allows.
///
/// A window the library created is destroyed by the library (by close or the
/// destructor); its messages are pumped by pollEvent and waitEvent. A window
/// taken over is never destroyed by the library: the application keeps its
/// own message loop for it, and the library translates the messages that
/// loop dispatches into events.
///
/// A window is used on the thread that created it. Failures are reported on
/// the error stream.
class KELMO_WINDOW_API Window : public GlResource, NonCopyable
{
public:
    /// \brief An empty window: no native window, no context; not open.
    Window();

    /// \brief Creates a window of its own; see create(VideoMode, const String&, std::uint32_t,
    /// const ContextSettings&).
    ///
    /// The set-up runs while only the Window part exists, so a derived
    /// class's onCreate is not called from here: a derived class calls create
    /// from its own constructor instead, as RenderWindow does.
    /// \param mode width and height of the client area (and for fullscreen
    ///        the colour depth)
    /// \param title the text of the title bar
    /// \param style a combination of Style flags
    /// \param settings what the OpenGL context should offer
    Window(VideoMode mode, const String& title, std::uint32_t style = Style::Default,
           const ContextSettings& settings = ContextSettings());

    /// \brief Takes over a native window; see create(WindowHandle, const ContextSettings&).
    ///
    /// As for the other constructor, a derived class's onCreate is not called
    /// from here.
    /// \param handle the application's window; it must outlive this object
    /// \param settings what the OpenGL context should offer
    explicit Window(WindowHandle handle, const ContextSettings& settings = ContextSettings());

    /// \brief Closes the window (see close).
    virtual ~Window();

    /// \brief Creates a native window and its context.
    ///
    /// The client area gets the mode's width and height exactly and the
    /// window is centred on the desktop. With Style::Fullscreen the display
    /// switches to the mode (its size and colour depth) and the window covers
    /// it; the desktop mode comes back when the window closes. Only one
    /// fullscreen window may exist at a time: a second one is opened with the
    /// default style instead, and a line on the error stream says so.
    ///
    /// The desktop's mode is read once for the window: its size to centre it,
    /// its colour depth for the context's pixel format. When it cannot be read,
    /// the line "Failed to read the desktop's display mode: \<reason\>; the
    /// window is placed at the top-left corner and drawn at 32 bits per pixel"
    /// says so, and the window is made that way.
    ///
    /// A width or height of zero writes "A window of \<w\> x \<h\> pixels was
    /// asked for: nothing drawn into it can be seen" once per process, and the
    /// window is made all the same.
    ///
    /// A window that was open before is closed first, and the new one starts
    /// from the defaults: visible, no frame rate limit and no vertical sync,
    /// key repeat on, the arrow cursor shown and not grabbed, the joystick
    /// threshold 0.1, and for a RenderWindow the default view of the new size.
    /// A program that switches to fullscreen this way sets its frame rate
    /// limit, cursor and views again; no Resized event comes for the new size.
    ///
    /// \param mode width and height of the client area, and for fullscreen
    ///        the colour depth of the display
    /// \param title the text of the title bar
    /// \param style a combination of Style flags
    /// \param settings what the OpenGL context should offer
    /// \remark When the native window cannot be created, the line "Failed to
    ///         create the window: " with the system's reason is written on the
    ///         error stream and the window stays closed (isOpen is false). A
    ///         context that cannot be made leaves the window open without one
    ///         (see the guide's page on error lines).
    void create(VideoMode mode, const String& title, std::uint32_t style = Style::Default,
                const ContextSettings& settings = ContextSettings());

    /// \brief Takes over a native window that the application created and
    ///        creates its context.
    ///
    /// The library's window procedure translates the window's messages and
    /// hands each one on to the application's procedure. A window that was
    /// open before is closed first (a taken-over one gets its procedure back).
    ///
    /// The native window must outlive this window. An application procedure
    /// that hands WM_CLOSE to DefWindowProc lets the close box destroy the
    /// native window while the library still draws into it: such a procedure
    /// should close this window first, or return 0 for WM_CLOSE and leave the
    /// decision to the Closed event.
    ///
    /// \param handle the application's window
    /// \param settings what the OpenGL context should offer
    void create(WindowHandle handle, const ContextSettings& settings = ContextSettings());

    /// \brief Deletes the context and lets go of the native window.
    ///
    /// A window the library created is destroyed; a taken-over one gets its
    /// previous window procedure back and stays. Does nothing when the window
    /// is not open.
    void close();

    /// \brief Whether the window has a native window (from create until close).
    /// \return true while open
    bool isOpen() const;

    /// \brief The client size read at the last set-up, setSize or Resized
    ///        event taken by pollEvent or waitEvent.
    /// \return width and height of the client area in pixels
    Vector2u getSize() const { return size; }

    /// \brief Makes the window's context current on this thread, or hands the
    ///        thread back to its own context.
    /// \param active true to make this window's context current, false to
    ///        make the thread's internal context current again
    /// \return false without a context or on failure (with the line "Failed
    ///         to activate the window's context" on the error stream)
    bool setActive(bool active = true) const;

    /// \brief Shows the frame drawn so far, then waits out the rest of the
    ///        frame time when a limit is set.
    void display();

    /// \brief At most `limit` frames per second from display; 0 removes the
    ///        limit.
    ///
    /// display() sleeps (kx::sleep) for what is left of 1 / limit seconds since
    /// the previous display().
    /// \param limit frames per second, 0 for no limit
    void setFramerateLimit(unsigned int limit);

    /// \brief Takes the oldest event, without waiting.
    ///
    /// For a window the library created, the thread's pending native messages
    /// are dispatched first. For a taken-over window the application's own
    /// message loop dispatches them; pollEvent only reads what that loop
    /// produced.
    ///
    /// A Resized event updates getSize and calls onResize before it is handed
    /// out.
    /// \param[out] event the event taken; untouched when none is queued
    /// \return false when no event is queued or the window is not open
    bool pollEvent(Event& event);

    /// \brief Takes the oldest event, waiting for one when none is queued.
    ///
    /// For a window the library created this blocks, dispatching the thread's
    /// native messages, until one of them or a joystick (looked at every 20
    /// ms while no message comes) produces an event. A taken-over
    /// window is pumped by the application, so for it waitEvent does not
    /// wait: it behaves as pollEvent.
    /// \param[out] event the event taken
    /// \return false when the window is not open (or, for a taken-over
    ///         window, when no event is queued)
    bool waitEvent(Event& event);

    /// \brief The native window, or null when the window is not open.
    /// \return the backend's native handle (see WindowHandle), or a null one
    ///         when the window is not open
    WindowHandle getSystemHandle() const;

    /// \brief The outer top-left corner of the window, in screen pixels;
    ///        (0, 0) when not open.
    /// \return x and y of the corner on the desktop
    Vector2i getPosition() const;

    /// \brief Moves the window's outer top-left corner to a screen position.
    /// \param position x and y of the outer corner on the desktop
    void setPosition(const Vector2i& position);

    /// \brief Resizes the window so that its client area is `size`, and
    ///        updates getSize at once.
    /// \param size width and height of the client area in pixels
    void setSize(const Vector2u& size);

    /// \brief Changes the text of the title bar.
    /// \param title the new text
    void setTitle(const String& title);

    /// \brief Sets the window's icon (title bar and taskbar). A failure writes
    ///        "Failed to set the window's icon" on the error stream.
    /// \param width icon width in pixels
    /// \param height icon height in pixels
    /// \param pixels width × height pixels of four bytes each, in R, G, B, A
    ///        order, rows from the top; copied, so it may go after the call
    void setIcon(unsigned int width, unsigned int height, const std::uint8_t* pixels);

    /// \brief Shows or hides the window.
    /// \param visible true to show, false to hide
    void setVisible(bool visible);

    /// \brief Switches vertical synchronisation of display on or off (off
    ///        after create).
    ///
    /// A driver without the swap-control extension writes "Setting vertical
    /// sync not supported" on the error stream (once), a refusal "Setting
    /// vertical sync failed".
    /// \param enabled true to wait for the screen's refresh in display
    void setVerticalSyncEnabled(bool enabled);

    /// \brief Whether a key held down produces repeated KeyPressed and
    ///        TextEntered events (on after create).
    /// \param enabled false to get one KeyPressed per press
    void setKeyRepeatEnabled(bool enabled);

    /// \brief How far a joystick axis must move, on its -100 to 100 scale,
    ///        for a JoystickMoved event (0.1 after create).
    ///
    /// A movement is measured from the position last reported, so a slow
    /// drift is reported once it adds up to more than the threshold.
    /// \param threshold the distance an axis must move past; a negative one
    ///        counts as 0, which reports every change
    void setJoystickThreshold(float threshold);

    /// \brief Shows or hides the mouse cursor over the client area.
    /// \param visible false to hide the cursor
    void setMouseCursorVisible(bool visible);

    /// \brief Shows `cursor` over the client area (while the cursor is
    ///        visible; the arrow after create).
    ///
    /// The window keeps no copy: the cursor must outlive its use. Once it is
    /// destroyed or loaded again, the window shows the arrow. An empty cursor
    /// gives the arrow too.
    /// \param cursor the cursor to show
    void setMouseCursor(const Cursor& cursor);

    /// \brief Keeps the mouse cursor inside the client area, or lets it go.
    ///
    /// The cursor is held while the window has the keyboard focus: it is let
    /// go when the focus moves elsewhere and held again when it comes back,
    /// and the area follows the window when it moves or changes size. Off
    /// after create.
    /// \param grabbed true to keep the cursor inside
    void setMouseCursorGrabbed(bool grabbed);

    /// \brief Brings the window to the front with the keyboard focus.
    ///
    /// When another program's window is in front, Windows does not allow
    /// that: the window's taskbar button flashes instead.
    void requestFocus();

    /// \brief How much larger than at 96 dots per inch the display shows
    ///        things in this window: 1 at 96 DPI (100 %), 1.5 at 144 (150 %).
    ///
    /// A program multiplies its sizes in pixels by it to draw text and
    /// controls at the size the user chose. On Windows it is the window's
    /// DPI over 96: a library-made window makes the process per-monitor DPI
    /// aware before its creation (unless the application's manifest or an
    /// earlier call already chose an awareness), so it reads the scale of its
    /// monitor; a window the system scales itself (one created while the
    /// process was not DPI aware, such as most taken-over windows) reads 1. On
    /// X11 it is the Xft.dpi resource over 96, and 1 without that resource.
    /// The window's size is never changed by the library when the scale
    /// changes (see EventType::ContentScaleChanged).
    /// \return the scale, 1 when the window is not open
    float getContentScale() const;

    /// \brief Whether the window is the foreground window.
    /// \return true when it has the focus
    bool hasFocus() const;

protected:
    /// \brief Called at the end of every set-up, with the context active.
    virtual void onCreate() {}
    /// \brief Called when the client size changed: by setSize, or when
    ///        pollEvent or waitEvent hands out a Resized event.
    virtual void onResize() {}

private:
    void initialize();
    void takeEvent(const Event& event);

    std::unique_ptr<priv::WindowImpl> impl;
    std::unique_ptr<priv::GlContext> context;
    Clock clock;
    Time frameTimeLimit;
    Vector2u size;
};

} // namespace kx

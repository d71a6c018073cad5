#pragma once

#include "Joystick.hpp"

#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/system/NonCopyable.hpp>
#include <kelmo/system/String.hpp>
#include <kelmo/window/ContextSettings.hpp>
#include <kelmo/window/Event.hpp>
#include <kelmo/window/VideoMode.hpp>
#include <kelmo/window/WindowHandle.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace kx
{
namespace priv
{
class CursorImpl;

// The platform window behind a public window: the queue of translated events
// and the native operations, which the window backend provides.
class WindowImpl : NonCopyable
{
public:
    // The most events the queue holds. A program that never reads the queue
    // (it need not) keeps only the newest ones: when the queue is full, the
    // oldest event makes room for the new one.
    static constexpr std::size_t maxQueuedEvents = 4096;
    // How long waitEvent waits for a native message before it looks at the
    // joysticks again: a change comes out that much late at most, and a
    // waiting program wakes 50 times a second.
    static constexpr std::uint32_t joystickPollMilliseconds = 20;

    // The backend's implementation taking over the given native window; the
    // caller owns it. A null handle still gives an implementation. Both
    // factories are the backend's (Backend.hpp).
    static WindowImpl* create(WindowHandle handle);
    // A native window of the library's own, centred, with a client area of
    // the mode's size (Style flags), fit for a context of those settings
    // (where the platform picks the window's pixel layout at its creation);
    // null, with the reason on the error stream, when the platform refuses
    // to create it.
    static std::unique_ptr<WindowImpl> create(VideoMode mode, const String& title,
                                              std::uint32_t style, const ContextSettings& settings);

    virtual ~WindowImpl() = default;

    virtual WindowHandle getSystemHandle() const = 0;
    // The outer top-left corner, in screen pixels.
    virtual Vector2i getPosition() const = 0;
    virtual void setPosition(const Vector2i& position) = 0;
    // The client area's size.
    virtual Vector2u getSize() const = 0;
    virtual void setSize(const Vector2u& size) = 0;
    virtual void setTitle(const String& title) = 0;
    // width x height pixels of four bytes each, in R, G, B, A order.
    virtual void setIcon(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setMouseCursorVisible(bool visible) = 0;
    // Null, or one that expires later, means the arrow.
    virtual void setMouseCursor(std::weak_ptr<const CursorImpl> cursor) = 0;
    // Keeps the pointer in the client area while the window has the focus.
    virtual void setMouseCursorGrabbed(bool grabbed) = 0;
    virtual void setKeyRepeatEnabled(bool enabled) = 0;
    virtual void requestFocus() = 0;
    virtual bool hasFocus() const = 0;
    // The display's scale for the window: its dots per inch over 96.
    virtual float getContentScale() const { return 1.f; }
    // Fetches and dispatches pending native messages, where the library runs
    // the message loop itself.
    virtual void processEvents() = 0;
    // Dispatches the thread's next native message, waiting for one up to
    // `timeoutMilliseconds`; true when one was dispatched or the time passed.
    // False, without waiting, where the application runs the message loop
    // (and when the wait itself fails).
    virtual bool waitForMessage(std::uint32_t timeoutMilliseconds)
    {
        (void)timeoutMilliseconds;
        return false;
    }
    // Whether the window covers a display switched to its mode.
    virtual bool isFullscreen() const { return false; }
    // The desktop's colour depth, which the OpenGL context of a window of the
    // library's own is made for; such a window reads it once at creation.
    virtual std::uint32_t getDesktopDepth() const
    {
        return VideoMode::getDesktopMode().bitsPerPixel;
    }

    // Takes the oldest queued event into `event`; false, with `event`
    // untouched, when the queue is empty.
    bool popEvent(Event& event);
    // Dispatches pending native messages first, then takes the oldest event.
    bool pollEvent(Event& event);
    // Takes the oldest event, dispatching native messages one by one until
    // one of them produces an event; false when no message can come (see
    // waitForMessage) and none is queued. Joysticks send no messages: while
    // none comes, the joysticks are looked at every joystickPollMilliseconds.
    bool waitEvent(Event& event);
    std::size_t queuedEventCount() const { return events.size(); }

    // The joysticks as this window last reported them (from its
    // construction until pollEvent or waitEvent looks again); an index past
    // the last joystick reads as a disconnected one.
    const JoystickState& getJoystickState(unsigned index) const;
    // How far an axis must move to count as moved; 0.1 from the start.
    float getJoystickThreshold() const { return joystickThreshold; }
    // Negative (or not a number) counts as 0.
    void setJoystickThreshold(float threshold);
    // Whether the library runs this window's message loop, which is what
    // brings joystick events.
    virtual bool ownsMessageLoop() const { return false; }

protected:
    WindowImpl();

    // Appends a copy of the event, dropping the oldest one when the queue is
    // full.
    void pushEvent(const Event& event);

private:
    // Queues the differences between the joysticks now and as last reported.
    void processJoystickEvents();
    void queueJoystickChanges(unsigned index, const JoystickState& now);

    std::deque<Event> events;
    std::array<JoystickState, Joystick::Count> joystickStates;
    float joystickThreshold = 0.1f;
};

} // namespace priv
} // namespace kx

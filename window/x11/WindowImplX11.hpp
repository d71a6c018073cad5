#pragma once

#include "../WindowImpl.hpp"
#include "ContextConfig.hpp"

#include <kelmo/window/ContextSettings.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bitset>
#include <cstdint>

namespace kx::priv
{

// A native X window behind a public window. One of the library's own is
// made with the visual of the framebuffer configuration its context will
// use, decorated by the window manager as the style asks, and pumped by
// pollEvent and waitEvent: the events of the shared connection's queue
// that name this window are taken and translated. A window taken over by
// its id stays the application's: it is never destroyed here, the
// application reads its own events on its own connection, and the library
// watches the window on the shared one (pollEvent translates what it sees;
// waitEvent does not wait). The window manager's close request goes to the
// application alone.
class WindowImplX11 : public WindowImpl
{
public:
    explicit WindowImplX11(WindowHandle handle);
    // Creates the window unmapped; the handle stays 0 when that fails.
    WindowImplX11(VideoMode mode, const String& title, std::uint32_t style,
                  const ContextSettings& settings);
    ~WindowImplX11() override;

    WindowHandle getSystemHandle() const override { return window; }
    Vector2i getPosition() const override;
    void setPosition(const Vector2i& position) override;
    Vector2u getSize() const override;
    void setSize(const Vector2u& size) override;
    void setTitle(const String& title) override;
    void setIcon(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels) override;
    void setVisible(bool visible) override;
    void setMouseCursorVisible(bool visible) override;
    void setMouseCursor(std::weak_ptr<const CursorImpl> cursor) override;
    void setMouseCursorGrabbed(bool grabbed) override;
    void setKeyRepeatEnabled(bool enabled) override;
    void requestFocus() override;
    bool hasFocus() const override;
    void processEvents() override;
    bool waitForMessage(std::uint32_t timeoutMilliseconds) override;
    bool ownsMessageLoop() const override { return ownWindow && window != 0; }
    bool isFullscreen() const override { return fullscreen; }
    float getContentScale() const override;

    // The context configuration whose visual the window has; null when none
    // fits.
    const x11::ContextConfig& getContextConfig() const { return config; }

    // Translates one event of this window into the library's events.
    void processEvent(XEvent& event);

private:
    void createOwnWindow(VideoMode mode, const String& title, std::uint32_t style);
    void setDecorations(std::uint32_t style);
    void setSizeHints(const Vector2u& size);
    void createInputContext();
    void destroyInputContext();
    void watchTakenOverWindow();
    void dropQueuedEvents();
    void answerPing(const XClientMessageEvent& message);
    void processClientMessage(const XClientMessageEvent& message);
    void processFocus(const XFocusChangeEvent& event);
    // Grabs the pointer, confined to the window, or lets go of this
    // window's grab.
    void holdPointer(bool held);
    void processKeyPress(XKeyEvent& event, bool filtered);
    void processKeyRelease(XKeyEvent& event);
    void processText(XKeyEvent& event);
    void pushText(const String& typed);
    void processButton(const XButtonEvent& event, bool pressed);
    void pushKey(EventType type, XKeyEvent& event);
    void pushWheel(MouseWheel wheel, float delta, int x, int y);
    void checkSize(int width, int height);
    void checkContentScale();
    // Whether the release is half of an auto-repeat the server could not
    // report as repeated presses: a press of the same key at the same time
    // follows at once.
    bool isRepeatRelease(const XKeyEvent& event) const;

    ::Window window = 0;
    bool ownWindow = false;
    bool resizable = true;
    // Covers the output switched to its mode (ScreenModes holds the switch).
    bool fullscreen = false;
    // Placed by the library alone: a fullscreen window where the window
    // manager knows no fullscreen state (or there is none).
    bool overrideRedirect = false;
    Colormap colormap = 0;
    x11::ContextConfig config;
    XIC inputContext = nullptr;
    ::Cursor hiddenCursor = 0;
    // Defines what the window shows: nothing when hidden, else the chosen
    // cursor while it lives, else the parent's (the arrow).
    void applyCursor();
    bool cursorVisible = true;
    std::weak_ptr<const CursorImpl> chosenCursor;
    bool chosenShown = false;
    bool keyRepeatEnabled = true;
    bool pointerGrabbed = false; // asked for
    bool pointerHeld = false;    // this window's grab is in force
    Vector2u lastSize;
    // Of a window of the library's own: the content scale last reported.
    float reportedScale = 1.f;
    // The key codes held down, to tell repeated presses from first ones.
    std::bitset<256> keysDown;
};

} // namespace kx::priv

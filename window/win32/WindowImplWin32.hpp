#pragma once

#include "../WindowImpl.hpp"

#include <windows.h>

#include <cstdint>

namespace kx
{
namespace priv
{

// A native window behind a public window. One taken over from the
// application: the library's procedure translates each message into events
// and then hands it to the procedure the application had installed, which it
// puts back on destruction. One of the library's own class: the same
// procedure translates its messages and then gives them the default handling
// (the close box only reports Closed), and the window is destroyed with the
// implementation.
class WindowImplWin32 : public WindowImpl
{
public:
    explicit WindowImplWin32(HWND handle);
    // Creates the window hidden; the handle stays null when that fails.
    WindowImplWin32(VideoMode mode, const String& title, std::uint32_t style);
    ~WindowImplWin32() override;

    HWND getSystemHandle() const override;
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
    float getContentScale() const override;
    void processEvents() override;
    bool waitForMessage(std::uint32_t timeoutMilliseconds) override;
    bool ownsMessageLoop() const override
    {
        return handle && !previousProcedure && !takeoverFailed;
    }
    bool isFullscreen() const override { return fullscreen; }
    std::uint32_t getDesktopDepth() const override { return desktopDepth; }

    // The procedure installed in every window taken over.
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    // The key for a virtual-key code; lParam tells left keys from right ones.
    static Key virtualKeyToKey(WPARAM virtualKey, LPARAM lParam);

private:
    static void setProcessDpiAware();

    // Installs the library's procedure in the window, keeping the one it
    // replaces; a failure is reported and leaves the window as it was.
    void takeOver();
    void reportTakeoverFailure();

    void createOwnWindow(VideoMode mode, const String& title, std::uint32_t style);
    static VideoMode readDesktopMode();
    void dispatch(const MSG& message);
    void processEvent(UINT message, WPARAM wParam, LPARAM lParam);
    void cleanup();
    void switchFullscreen(bool active);
    void checkSize();
    // Clips the cursor to the client area, or lets go of this window's clip.
    void clipCursor(bool clipped);
    void trackMouse(DWORD flags);
    void processKey(EventType type, WPARAM wParam, LPARAM lParam);
    void processCharacter(WPARAM wParam, LPARAM lParam);
    void processMouseMove(WPARAM wParam, LPARAM lParam);
    void processMouseButton(EventType type, MouseButton button, LPARAM lParam);
    void processWheel(UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle;
    LONG_PTR previousProcedure = 0;
    // The window could not be taken over: it stays the application's alone.
    bool takeoverFailed = false;
    // What WM_SETCURSOR shows over the client area: none when hidden, else
    // the chosen cursor while it lives, else the arrow.
    HCURSOR shownCursor() const;
    bool cursorVisible = true;
    std::weak_ptr<const CursorImpl> chosenCursor;
    HICON icon = nullptr;
    bool keyRepeatEnabled = true;
    bool cursorGrabbed = false; // asked for
    bool cursorClipped = false; // this window's clip is in force
    Vector2u lastSize;
    bool resizing = false;
    std::uint16_t pendingSurrogate = 0;
    bool mouseInside = false;
    // Set for a window of the library's own class, which counts in the class
    // registration.
    bool ownClass = false;
    bool fullscreen = false;
    // Of a window of the library's own: the desktop's depth at its creation.
    std::uint32_t desktopDepth = 32;
};

} // namespace priv
} // namespace kx

// A window implementation that hands out the native handle it was given (or
// none) and does nothing in its other operations: enough for contexts, and
// for filling the event queue directly.
#pragma once

#include "WindowImpl.hpp"

#include <windows.h>

#include <cstdint>

namespace testsupport
{

class StubWindowImpl : public kx::priv::WindowImpl
{
public:
    explicit StubWindowImpl(HWND window = nullptr) : window(window) {}

    HWND getSystemHandle() const override { return window; }
    kx::Vector2i getPosition() const override { return {}; }
    void setPosition(const kx::Vector2i&) override {}
    kx::Vector2u getSize() const override { return {}; }
    void setSize(const kx::Vector2u&) override {}
    void setTitle(const kx::String&) override {}
    void setIcon(std::uint32_t, std::uint32_t, const std::uint8_t*) override {}
    void setVisible(bool) override {}
    void setMouseCursorVisible(bool) override {}
    void setMouseCursor(std::weak_ptr<const kx::priv::CursorImpl>) override {}
    void setMouseCursorGrabbed(bool) override {}
    void setKeyRepeatEnabled(bool) override {}
    void requestFocus() override {}
    bool hasFocus() const override { return false; }
    void processEvents() override {}

private:
    HWND window;
};

} // namespace testsupport

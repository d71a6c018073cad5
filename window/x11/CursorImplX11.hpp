#pragma once

#include "../CursorImpl.hpp"

#include <X11/Xlib.h>

namespace kx::priv
{

// A cursor of the library's display, freed with it. The X server keeps one
// that a window still shows until the window stops showing it.
class CursorImplX11 : public CursorImpl
{
public:
    explicit CursorImplX11(::Cursor handle) : handle(handle) {}
    ~CursorImplX11() override;

    ::Cursor getHandle() const { return handle; }

private:
    ::Cursor handle;
};

} // namespace kx::priv

#pragma once

#include "../CursorImpl.hpp"

#include <windows.h>

namespace kx::priv
{

// A system cursor (shared, never destroyed) or one made from pixels (owned).
class CursorImplWin32 : public CursorImpl
{
public:
    CursorImplWin32(HCURSOR handle, bool owned);
    ~CursorImplWin32() override;

    HCURSOR getHandle() const { return handle; }

private:
    HCURSOR handle;
    bool owned;
};

} // namespace kx::priv

#pragma once

#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/system/NonCopyable.hpp>
#include <kelmo/window/Cursor.hpp>

#include <cstdint>
#include <memory>

namespace kx::priv
{

// A native cursor, which the window backend defines. Windows keep only a weak
// reference to it, so that one whose cursor went shows the arrow instead.
class CursorImpl : NonCopyable
{
public:
    virtual ~CursorImpl() = default;

    // The backend's factories; null, with nothing printed, when the platform
    // refuses. The pixels have been checked: size.x × size.y RGBA pixels,
    // the hotspot inside.
    static std::shared_ptr<CursorImpl> loadFromSystem(Cursor::Type type);
    static std::shared_ptr<CursorImpl> loadFromPixels(const std::uint8_t* pixels, Vector2u size,
                                                      Vector2u hotspot);
};

} // namespace kx::priv

#include "CursorImpl.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/window/Cursor.hpp>

namespace kx
{

Cursor::Cursor() = default;

Cursor::~Cursor() = default;

bool Cursor::loadFromSystem(Type type)
{
    impl.reset();
    impl = priv::CursorImpl::loadFromSystem(type);
    if (!impl)
        err() << "Failed to load a system cursor" << std::endl;
    return impl != nullptr;
}

bool Cursor::loadFromPixels(const std::uint8_t* pixels, Vector2u size, Vector2u hotspot)
{
    impl.reset();
    const bool valid = pixels && size.x > 0 && size.y > 0 && hotspot.x < size.x &&
                       hotspot.y < size.y && size.x <= 1024 && size.y <= 1024;
    if (valid)
        impl = priv::CursorImpl::loadFromPixels(pixels, size, hotspot);
    if (!impl)
        err() << "Failed to create a cursor from pixels" << std::endl;
    return impl != nullptr;
}

} // namespace kx

/*
 * Makes X cursors from the cursor font or from RGBA pixels and wraps each handle in a
 * CursorImplX11, which owns it from then on and frees it. Both loaders return null without a
 * display or when X yields no cursor, so the objects they make hold a nonzero handle.
 */
#include "CursorImplX11.hpp"

#include "Display.hpp"

#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

#include <iterator>

namespace kx::priv
{
namespace
{
// The cursor font's shapes, in the order of Cursor::Type.
const unsigned int fontShapes[] = {
    XC_left_ptr,
    XC_xterm,
    XC_hand2,
    XC_watch,
    XC_crosshair,
    XC_sb_h_double_arrow,
    XC_sb_v_double_arrow,
    XC_bottom_right_corner,
    XC_bottom_left_corner,
    XC_X_cursor,
    XC_question_arrow,
};

std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha)
{
    // Adding 127 rounds to the nearest value: 200 at alpha 200 is 156.86 and gives 157. The result
    // never exceeds alpha, as premultiplied colour requires.
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}
} // namespace

CursorImplX11::~CursorImplX11()
{
    if (::Display* connection = x11::display())
        XFreeCursor(connection, handle);
}

std::shared_ptr<CursorImpl> CursorImpl::loadFromSystem(Cursor::Type type)
{
    ::Display* connection = x11::display();
    const auto index = static_cast<std::size_t>(type);
    // A type beyond the table gives null instead of reading past its end.
    if (!connection || index >= std::size(fontShapes))
        return nullptr;
    const ::Cursor handle = XCreateFontCursor(connection, fontShapes[index]);
    if (handle == 0)
        return nullptr;
    return std::make_shared<CursorImplX11>(handle);
}

// Xcursor takes premultiplied ARGB, one 32-bit value a pixel.
std::shared_ptr<CursorImpl> CursorImpl::loadFromPixels(const std::uint8_t* pixels, Vector2u size,
                                                       Vector2u hotspot)
{
    ::Display* connection = x11::display();
    if (!connection)
        return nullptr;
    XcursorImage* image = XcursorImageCreate(static_cast<int>(size.x), static_cast<int>(size.y));
    if (!image)
        return nullptr;
    image->xhot = hotspot.x;
    image->yhot = hotspot.y;
    // Widened first, so that the product is not computed in 32 bits where size_t is larger. The
    // caller's buffer must hold four bytes for each of these pixels, rows without padding.
    const std::size_t count = std::size_t(size.x) * size.y;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* rgba = pixels + 4 * i;
        const std::uint8_t alpha = rgba[3];
        // The casts keep the shifts unsigned, as alpha may reach the top bit. RGBA 200, 100, 0,
        // 200 becomes 0xC89D4E00.
        image->pixels[i] =
            XcursorPixel(alpha) << 24 | XcursorPixel(premultiplied(rgba[0], alpha)) << 16 |
            XcursorPixel(premultiplied(rgba[1], alpha)) << 8 | premultiplied(rgba[2], alpha);
    }
    const ::Cursor handle = XcursorImageLoadCursor(connection, image);
    // The image is only the source of the cursor; freeing it before the test covers failure as
    // well.
    XcursorImageDestroy(image);
    if (handle == 0)
        return nullptr;
    return std::make_shared<CursorImplX11>(handle);
}

} // namespace kx::priv

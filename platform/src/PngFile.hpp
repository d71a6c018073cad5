// PNG files of RGBA pictures, for the captures of frames and of the desktop.
// Nothing outside platform/src includes this.
#pragma once

#include <cstdint>
#include <string>

namespace standin::priv
{

// Writes width × height pixels of four bytes each (R, G, B, A), rows from the
// top, each row starting rowBytes after the one before. False, with nothing
// written, for an empty picture, and when the file cannot be written.
bool writePngFile(const std::string& file, int width, int height, const void* pixels, int rowBytes);

// The same for a picture in the desktop's layout (0xAARRGGBB pixels, rows
// from the top, no gap between rows), converted to R, G, B, A on the way.
bool writeDesktopPngFile(const std::string& file, int width, int height,
                         const std::uint32_t* pixels);

} // namespace standin::priv

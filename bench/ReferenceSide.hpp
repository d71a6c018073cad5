#pragma once

#include "BenchPicture.hpp"

#include <memory>

namespace bench
{

// The same work with raw EGL and OpenGL 1.1 calls: per view make current,
// clear, draw, read the frame back and copy it, flipped, into a desktop
// image, as the stand-in's SwapBuffers does; pictures decoded by stb_image
// and uploaded with glTexImage2D. Every call puts back the EGL binding it
// found.
std::unique_ptr<Side> makeReferenceSide(const Pictures& pictures);

} // namespace bench

#pragma once

#include <cstdint>

namespace kx
{
namespace priv
{

// Drains the errors earlier calls left in the current context, so that they
// are not taken for those of the next one. A lost context may answer an
// error forever, so the drain is bounded.
void clearGlErrors();

// The name of an OpenGL error code for a failure line ("GL_OUT_OF_MEMORY";
// "no error reported" for GL_NO_ERROR).
const char* glErrorName(std::uint32_t error);

} // namespace priv
} // namespace kx

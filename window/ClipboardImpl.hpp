#pragma once

#include <kelmo/system/String.hpp>

namespace kx::priv
{

// The system's clipboard, which the window backend defines. Failures go to
// the error stream; a text that cannot be read is empty.
class ClipboardImpl
{
public:
    static String getString();
    static void setString(const String& text);
};

} // namespace kx::priv

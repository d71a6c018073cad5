#include <kelmo/window/Clipboard.hpp>

#include "ClipboardImpl.hpp"

namespace kx
{

String Clipboard::getString()
{
    return priv::ClipboardImpl::getString();
}

void Clipboard::setString(const String& text)
{
    priv::ClipboardImpl::setString(text);
}

} // namespace kx

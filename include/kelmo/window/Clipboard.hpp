#pragma once

/// \file
/// The system's clipboard: Unicode text shared with other programs.

#include <kelmo/system/String.hpp>
#include <kelmo/window/Export.hpp>

namespace kx
{

/// \brief The text on the system's clipboard, read and replaced.
///
/// On Windows the text travels as `CF_UNICODETEXT`. On X11 the clipboard
/// is the `CLIPBOARD` selection, read and offered as UTF-8 (`UTF8_STRING`;
/// `STRING` in Latin-1 and `TEXT` too). An X client that sets the clipboard
/// owns it until another client takes it: the library answers the other
/// clients' requests whenever it processes events (Window::pollEvent and
/// Window::waitEvent of any of the program's windows, and each call here),
/// and the text is gone when the program ends. Both functions may be called
/// from any thread, without a window.
class KELMO_WINDOW_API Clipboard
{
public:
    /// \brief The clipboard's text.
    ///
    /// On Windows, another program that keeps the clipboard open is waited
    /// for as setString says. On X11, when another client owns the
    /// clipboard, it is asked for its text and this waits for the answer,
    /// answering requests meanwhile, at most five seconds ("Failed to read
    /// the clipboard: its owner did not answer" when none comes); a text
    /// the program set itself comes back as it was set, without asking the
    /// server.
    /// \return the text; empty when the clipboard is empty, holds no text
    ///         or cannot be read (the reason on the error stream)
    static String getString();

    /// \brief Puts the text on the clipboard in place of what it held.
    ///
    /// On Windows another program may hold the clipboard open for a
    /// moment: the call then tries again for up to a second before it gives
    /// up with "Failed to open the clipboard: another program keeps it
    /// open"; the text stays on the clipboard after the program ends. On
    /// X11 the text is handed to other clients in one piece, so it is
    /// limited to the server's largest request (16 MiB on common servers,
    /// with the BIG-REQUESTS extension); a longer one is refused to them.
    /// \param text the new text; an empty one leaves an empty clipboard
    static void setString(const String& text);
};

} // namespace kx

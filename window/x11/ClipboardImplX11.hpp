#pragma once

#include <X11/Xlib.h>

namespace kx::priv::x11
{

// The clipboard is the CLIPBOARD selection, owned and read by a hidden window
// of the library's connection, made when the clipboard is first used. While
// the library owns the selection, other clients' requests come to that
// window: the library's windows answer them as they process their own
// events, through these.

// Whether the event is one that must not wait for a clipboard call: a
// request for the text or the news that another client took the selection.
// Takes no lock and makes no request, so an Xlib predicate may call it.
bool isClipboardRequest(const XEvent& event);
// Answers one such event.
void processClipboardEvent(XEvent& event);
// Answers the queued ones (and drops stale replies); nothing to do, and no
// request made, before the clipboard was first used.
void processClipboardEvents();

} // namespace kx::priv::x11

#pragma once

#include <X11/Xlib.h>

namespace kx::priv::x11
{

// The desktop's content scale: the Xft.dpi resource (the root window's
// RESOURCE_MANAGER property, as xrdb sets it and desktops change it) over
// 96; 1 without it or without a display. The screen's size in millimetres
// is not used: X servers without a monitor make it up.
//
// While windows of the library's own exist, the root window's property
// changes are selected on the shared connection and the scale is kept up to
// date from them; otherwise it is read at each call.
float contentScale();

// Counts the windows that watch the scale: the first selects the root's
// property changes, the last deselects them and drops those still queued.
void watchContentScale(bool watch);

// Whether the event is a property change of the root window, which the
// windows' event loops take; a change of RESOURCE_MANAGER reads the scale
// again.
Bool isRootPropertyChange(::Display* display, XEvent* event, XPointer unused);
void noteRootPropertyChange(const XPropertyEvent& event);

} // namespace kx::priv::x11

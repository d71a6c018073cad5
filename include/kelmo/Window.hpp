#pragma once

/// \file
/// The window module (with the system module): windows and their events,
/// keyboard, mouse and joystick state, OpenGL contexts, video modes and the
/// clipboard.

#include <kelmo/System.hpp>

#include <kelmo/window/Clipboard.hpp>
#include <kelmo/window/ContextSettings.hpp>
#include <kelmo/window/Cursor.hpp>
#include <kelmo/window/Event.hpp>
#include <kelmo/window/GlResource.hpp>
#include <kelmo/window/Joystick.hpp>
#include <kelmo/window/Keyboard.hpp>
#include <kelmo/window/Mouse.hpp>
#include <kelmo/window/StandaloneContext.hpp>
#include <kelmo/window/VideoMode.hpp>
#include <kelmo/window/Window.hpp>
#include <kelmo/window/WindowHandle.hpp>
#include <kelmo/window/WindowStyle.hpp>

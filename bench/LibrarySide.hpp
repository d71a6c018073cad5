#pragma once

#include "BenchPicture.hpp"

#include <memory>
#include <string>

namespace bench
{

// The work through the library, as the demo does it: two render windows over
// child views of a main window, sprites drawn with the default states.
std::unique_ptr<Side> makeLibrarySide(const Pictures& pictures);

// The demo's frame with each view cleared and drawn before the next one is
// touched: two context switches fewer than the demo's order.
void groupedDemoFrames(long frames);

// Prints a table of the OpenGL calls of one frame of 10 000 sprites (one by
// one and batched), 1000 shapes and 2000 glyphs, recorded by the stand-in.
void printGlCallCounts(const std::string& fontFile);

// `count` layouts of a text of 2000 glyphs whose string changes each time,
// without drawing.
void textLayouts(long count, const std::string& fontFile);

// `count` standalone contexts made and dropped one after the other, after
// the first that brings up the library's own.
void standaloneContexts(long count);

// Lists the OpenGL contexts the library makes up to the demo's first frame,
// as the stand-in records their creation.
void printStartupContexts();

// `count` draws of one sprite that the target has cached, with OpenGL
// commands recorded (or not) but not executed.
void cachedSpriteDraws(long count, bool recording);

} // namespace bench

// What the screen shows: pixels of the desktop as a person would see them,
// read by each platform's own means (the stand-in's composed desktop, the
// screen's device context under Windows and Wine).
#pragma once

#include <cstdint>
#include <vector>

namespace rendertest
{

// The screen rectangle at (left, top) of the given size as 0xAABBGGRR with
// alpha 0xFF, rows from the top; empty when the screen cannot be read.
std::vector<std::uint32_t> grabScreen(int left, int top, int width, int height);

} // namespace rendertest

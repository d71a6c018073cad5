// Rows that measure the CPU side of drawing one item: N sprites or N circle
// shapes drawn one by one into a 1 x 1 target, so that llvmpipe rasterises
// one fragment per item and the rest is the per-item work on the CPU, the
// library's and the driver's. The reference is raw OpenGL 1.1 doing the same
// per item (the quad's four corners written and drawn; the shape's matrix
// loaded, its arrays pointed at, drawn).
#pragma once

#include <string>

namespace bench
{

// Prints one "wall <key> <library> <reference> <ratio> <paired> <name>" line
// per row: medians of `runs` interleaved runs, each checked.
void printCpuSideRows(int runs, long frames);

// One side's work for an instruction count: `what` is tiny-sprites-library,
// tiny-sprites-reference, tiny-circles-library or tiny-circles-reference;
// `frames` frames of `n` items, the last one checked. False for another
// `what`.
bool countCpuSide(const std::string& what, long n, long frames);

} // namespace bench

// Rows of text: 2000 glyphs of 16 px in 40 lines drawn into a 300 x 400
// view, the same string every frame (static) or another one each frame
// (changing), against a glyph-atlas program doing the same: one atlas
// texture, glyph and kerning tables of its own, its own layout into one
// array of quads, one draw call. The atlas program takes its texels and
// metrics from a font of the library once, at set-up, so that both sides
// draw the same pixels, which the check requires exactly.
#pragma once

#include <string>

namespace bench
{

// Prints one "wall <key> <library> <reference> <ratio> <paired> <name>" line
// per row: medians of `runs` interleaved runs of `frames` frames, each
// checked.
void printTextRows(int runs, long frames, const std::string& fontFile);

// One side's work for an instruction count: `what` is text-static-library,
// text-static-reference, text-changing-library or text-changing-reference;
// `frames` frames, the last one checked. False for another `what`.
bool countText(const std::string& what, long frames, const std::string& fontFile);

} // namespace bench

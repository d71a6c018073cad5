/* The glyph rasteriser's implementation, compiled here where the system
   offers no library of it (the Windows build) and into the font fuzzer.
   Fonts are checked before it reads them (FontChecks.cpp), so none of its
   assertions can fire; should a check still miss a case, an assertion is
   no reason to end the program. The fuzzer keeps them, so that a missed
   case is a finding. */
#ifndef KELMO_FONT_KEEP_ASSERTIONS
#define STBTT_assert(condition) ((void)0)
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

/* The glyph rasteriser's implementation, compiled here where the system
   offers no library of it (the Windows build). */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

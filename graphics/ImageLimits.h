/* Limits on decoded images, shared by the loader and the decoder it compiles
   in. A picture may be at most 16384 pixels wide and high, the largest
   texture drivers offer. The loader's checks refuse a header that claims
   more than its file could hold, so the decoder's buffers stay in
   proportion to the file. */
#ifndef KELMO_GRAPHICS_IMAGE_LIMITS_H
#define KELMO_GRAPHICS_IMAGE_LIMITS_H

/* The fuzz build sets smaller values to keep each run short. */
#ifndef KELMO_IMAGE_MAX_DIMENSION
#define KELMO_IMAGE_MAX_DIMENSION 16384
#endif
#ifndef KELMO_IMAGE_MAX_PIXELS
#define KELMO_IMAGE_MAX_PIXELS (16384ull * 16384ull)
#endif

#endif

/* Limits on decoded images, shared by the loader and the decoder it compiles
   in. What protects the process is the memory of the whole picture: a
   decoded picture holds 4 bytes a pixel and is allocated before any of it is
   read, so it may have at most 2^28 pixels (1 GiB, as many as Image::create
   accepts), whatever its shape. Each side may be as long as the decoder
   itself allows, 2^24 pixels, so that a long strip (20000 x 4, say) loads
   and a part of it can be cut out. The loader's checks also refuse a header
   that claims more than its file could hold, so the decoder's buffers stay
   in proportion to the file. */
#ifndef KELMO_GRAPHICS_IMAGE_LIMITS_H
#define KELMO_GRAPHICS_IMAGE_LIMITS_H

/* The fuzz build sets smaller values to keep each run short. */
#ifndef KELMO_IMAGE_MAX_DIMENSION
#define KELMO_IMAGE_MAX_DIMENSION (1 << 24)
#endif
#ifndef KELMO_IMAGE_MAX_PIXELS
#define KELMO_IMAGE_MAX_PIXELS (1ull << 28)
#endif

#endif

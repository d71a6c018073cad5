/* The reference side's image decoder: the same stb_image header as the
   library's loader, compiled with the same options (see bench/CMakeLists.txt)
   and the same largest dimension, but with the C library's allocator and
   none of the library's hooks, as a program without the library would build
   it. Its functions are static here, so they cannot bind to the library's
   copy or it to them; the three below are all the reference calls. */
#include "ImageLimits.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS KELMO_IMAGE_MAX_DIMENSION
/* The header declares one function static that its implementation never
   defines when everything is static (the warning comes at the end of the
   file, so it stays off for the little below). */
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>

#include "ReferenceDecoder.h"

unsigned char* benchReferenceLoad(const char* file, int* width, int* height, int* channels,
                                  int wanted)
{
    return stbi_load(file, width, height, channels, wanted);
}

void benchReferenceFree(void* pixels)
{
    stbi_image_free(pixels);
}

const char* benchReferenceFailure(void)
{
    return stbi_failure_reason();
}

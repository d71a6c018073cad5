/* The image decoder's implementation, compiled into the graphics module on
   every platform from the system's header, so that its allocations go
   through the hooks below. Failure reasons stay in their short form, so
   every build prints the same texts.

   Every buffer the decoder allocates or grows starts filled with one byte
   (zero), so that a part of a picture the decoder never writes (a truncated
   file of a format it does not check for length, a table a file never
   defines) holds a defined value and never what the heap held before. The
   exceptions are buffers the decoder is known to write before it reads
   them: the picture's buffer of JPEG and PNG (see kelmoImageLendOutput)
   and the new part of a grown buffer (see kelmoImageResize). */
#include "ImageLimits.h"
#include "StbImageHooks.h"

#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

static unsigned char kelmoImageFill = 0;
static atomic_ullong kelmoImageLargest;

void kelmoImageSetDecoderFill(unsigned char fill)
{
    kelmoImageFill = fill;
}

unsigned long long kelmoImageTakeLargestAllocation(void)
{
    return atomic_exchange_explicit(&kelmoImageLargest, 0, memory_order_relaxed);
}

static void kelmoImageNoteSize(size_t size)
{
    unsigned long long largest = atomic_load_explicit(&kelmoImageLargest, memory_order_relaxed);
    while (size > largest &&
           !atomic_compare_exchange_weak_explicit(&kelmoImageLargest, &largest, size,
                                                  memory_order_relaxed, memory_order_relaxed))
    {
    }
}

/* The loader's pixel array, lent to the decoder on this thread so that it
   decodes the picture straight into it: the first request for the
   picture's size (or one byte more, which some formats ask for) gets it.
   The loader provides the array only then, so that it lies after the
   decoder's other buffers on the heap as the decoder's own picture would.
   The array comes unset; it is filled like any new buffer unless the
   request is the one the loader named as written whole before it is read. */
static _Thread_local size_t kelmoImageLentSize;
static _Thread_local size_t kelmoImageLentWrittenWhole;
static _Thread_local KelmoImageProvider kelmoImageProvide;
static _Thread_local void* kelmoImageProviderContext;
static _Thread_local unsigned char* kelmoImageLent;
static _Thread_local int kelmoImageLentTaken;

void kelmoImageLendOutput(size_t size, size_t writtenWholeRequest, KelmoImageProvider provide,
                          void* context)
{
    kelmoImageLentSize = size;
    kelmoImageLentWrittenWhole = writtenWholeRequest;
    kelmoImageProvide = provide;
    kelmoImageProviderContext = context;
    kelmoImageLent = NULL;
    kelmoImageLentTaken = 0;
}

void kelmoImageEndLending(void)
{
    kelmoImageLentSize = 0;
    kelmoImageLent = NULL;
}

static void* kelmoImageTakeLent(size_t size)
{
    if (kelmoImageLentSize == 0 || kelmoImageLentTaken ||
        (size != kelmoImageLentSize && size != kelmoImageLentSize + 1))
        return NULL;
    if (kelmoImageLent == NULL)
        kelmoImageLent = (unsigned char*)kelmoImageProvide(kelmoImageProviderContext);
    if (kelmoImageLent == NULL)
        return NULL;
    kelmoImageLentTaken = 1;
    /* A test's fill other than zero always goes in, so that the tests see
       any byte the decoder leaves unwritten. */
    if (size != kelmoImageLentWrittenWhole || kelmoImageFill != 0)
        memset(kelmoImageLent, kelmoImageFill, size);
    return kelmoImageLent;
}

static int kelmoImageReturnLent(void* block)
{
    if (block == NULL || block != kelmoImageLent)
        return 0;
    kelmoImageLentTaken = 0;
    return 1;
}

static void* kelmoImageAllocate(size_t size)
{
    kelmoImageNoteSize(size);
    void* lent = kelmoImageTakeLent(size);
    if (lent != NULL)
        return lent;
    if (kelmoImageFill == 0)
        return calloc(size != 0 ? size : 1, 1);
    void* block = malloc(size != 0 ? size : 1);
    if (block != NULL)
        memset(block, kelmoImageFill, size);
    return block;
}

static void kelmoImageRelease(void* block)
{
    if (!kelmoImageReturnLent(block))
        free(block);
}

static void* kelmoImageResize(void* block, size_t oldSize, size_t newSize)
{
    kelmoImageNoteSize(newSize);
    if (block != NULL && block == kelmoImageLent)
    {
        /* Moves out of the lent array, which cannot grow. */
        unsigned char* moved = (unsigned char*)kelmoImageAllocate(newSize);
        if (moved != NULL)
        {
            memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
            kelmoImageReturnLent(block);
        }
        return moved;
    }
    unsigned char* resized = (unsigned char*)realloc(block, newSize != 0 ? newSize : 1);
    if (resized != NULL && block == NULL)
        oldSize = 0;
    /* The decoder grows only buffers it fills in order and reads where it
       has written (inflated data, a PNG's gathered image data), so their
       new bytes need the fill only for the tests' check of that. */
    if (resized != NULL && newSize > oldSize && kelmoImageFill != 0)
        memset(resized + oldSize, kelmoImageFill, newSize - oldSize);
    return resized;
}

#define STBI_MALLOC(size) kelmoImageAllocate(size)
#define STBI_REALLOC_SIZED(block, oldSize, newSize) kelmoImageResize(block, oldSize, newSize)
#define STBI_FREE(block) kelmoImageRelease(block)

#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS KELMO_IMAGE_MAX_DIMENSION
#include <stb_image.h>

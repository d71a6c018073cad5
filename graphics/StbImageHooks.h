/* The settings of the decoder's allocation hooks (StbImage.c). */
#ifndef KELMO_GRAPHICS_STB_IMAGE_HOOKS_H
#define KELMO_GRAPHICS_STB_IMAGE_HOOKS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* Gives the block of at least size + 1 bytes lent for a picture of size
       bytes, or null when there is none. */
    typedef void* (*KelmoImageProvider)(void* context);

    /* Lends the decoder, on the calling thread, an unset block of at least
       size + 1 bytes for the picture of size bytes it is about to decode: at
       its first request for a buffer of that size (or one byte more) the
       decoder gets the block from provide(context), takes it back when it
       frees that buffer, and may return it as the picture. The block is
       filled as a new buffer is, except for a request of
       writtenWholeRequest bytes, which the caller knows the decoder writes
       in full before it reads any of it (0 for none). Freeing the block
       stays with the lender. */
    void kelmoImageLendOutput(size_t size, size_t writtenWholeRequest, KelmoImageProvider provide,
                              void* context);

    /* Ends the loan: the decoder no longer knows the block. */
    void kelmoImageEndLending(void);

    /* Sets the byte the decoder's new and grown buffers are filled with: 0 in
       the library, which leaves unset the buffers the decoder writes before
       it reads them; any other fill goes into every buffer. Tests decode the
       same file with two fills and compare the pixels, which differ exactly
       where a picture holds bytes the decoder never wrote. Not for use while
       another thread decodes. */
    void kelmoImageSetDecoderFill(unsigned char fill);

    /* The largest buffer the decoder has asked for since the last call, in
       bytes; tests check with it that a file was refused before any large
       allocation. */
    unsigned long long kelmoImageTakeLargestAllocation(void);

#ifdef __cplusplus
}
#endif

#endif

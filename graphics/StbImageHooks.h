/* The one setting of the decoder's allocation hooks (StbImage.c). */
#ifndef KELMO_GRAPHICS_STB_IMAGE_HOOKS_H
#define KELMO_GRAPHICS_STB_IMAGE_HOOKS_H

#ifdef __cplusplus
extern "C"
{
#endif

    /* Sets the byte the decoder's new and grown buffers are filled with: 0 in
       the library. Tests decode the same file with two fills and compare the
       pixels, which differ exactly where a picture holds bytes the decoder never
       wrote. Not for use while another thread decodes. */
    void kelmoImageSetDecoderFill(unsigned char fill);

    /* The largest buffer the decoder has asked for since the last call, in
       bytes; tests check with it that a file was refused before any large
       allocation. */
    unsigned long long kelmoImageTakeLargestAllocation(void);

#ifdef __cplusplus
}
#endif

#endif

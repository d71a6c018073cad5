/* Encoding of RGBA pixels into image files, behind names of this library so
   that the encoder's own symbols stay private to the module (test programs
   link a copy of their own). */
#ifndef KELMO_GRAPHICS_IMAGE_WRITER_H
#define KELMO_GRAPHICS_IMAGE_WRITER_H

#ifdef __cplusplus
extern "C"
{
#endif

    enum kelmo_image_format
    {
        kelmo_image_png,
        kelmo_image_jpeg,
        kelmo_image_bmp,
        kelmo_image_tga
    };

    /* Receives the encoded bytes in pieces, in order. */
    typedef void (*kelmo_image_sink)(void* context, void* data, int size);

    /* Encodes width x height RGBA pixels, rows from the top, and hands the bytes
       to sink. Returns 0 when the encoder refused the picture. */
    int kelmo_encode_image(enum kelmo_image_format format, int width, int height,
                           const unsigned char* rgba, kelmo_image_sink sink, void* context);

#ifdef __cplusplus
}
#endif

#endif

/* The image encoder, compiled into this one file with private linkage. */
#include "ImageWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

enum
{
    jpeg_quality = 90
};

int kelmo_encode_image(enum kelmo_image_format format, int width, int height,
                       const unsigned char* rgba, kelmo_image_sink sink, void* context)
{
    switch (format)
    {
    case kelmo_image_png:
        return stbi_write_png_to_func(sink, context, width, height, 4, rgba, width * 4);
    case kelmo_image_jpeg:
        return stbi_write_jpg_to_func(sink, context, width, height, 4, rgba, jpeg_quality);
    case kelmo_image_bmp:
        return stbi_write_bmp_to_func(sink, context, width, height, 4, rgba);
    case kelmo_image_tga:
        return stbi_write_tga_to_func(sink, context, width, height, 4, rgba);
    }
    return 0;
}

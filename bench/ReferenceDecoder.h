/* The reference side's own build of the image decoder (ReferenceDecoder.c). */
#pragma once

#ifdef __cplusplus
extern "C"
{
#endif

    unsigned char* benchReferenceLoad(const char* file, int* width, int* height, int* channels,
                                      int wanted);
    void benchReferenceFree(void* pixels);
    const char* benchReferenceFailure(void);

#ifdef __cplusplus
}
#endif

/* GDI (gdi32) pixel formats and buffer swapping, and the WGL functions of
   opengl32.

   The stand-in draws with Mesa through EGL. Its behaviour, where Windows
   leaves room or where the stand-in had to choose:

   Pixel formats. Every window device context offers the same list, built
   from the EGL configurations with 8-8-8-8, 8-8-8-0 and 5-6-5 colour: the
   formats without multisampling first, then those with it (the order
   WGL_ARB_pixel_format prescribes for accelerated formats with extended
   attributes). All are fully accelerated, double buffered, RGBA, draw to a
   window and support OpenGL. cColorBits and WGL_COLOR_BITS_ARB count red,
   green, blue and alpha bits (32 for 8-8-8-8), as Windows drivers report.
   A window takes one pixel format for its life: SetPixelFormat with the
   format it already has succeeds, with another fails with
   ERROR_INVALID_PIXEL_FORMAT. ChoosePixelFormat prefers, field by field
   (colour, alpha, depth, stencil), the smallest value that meets the request,
   and the largest available when none does; it never picks a multisample
   format, and answers a request without double buffering with the closest
   match, a double-buffered format.

   Rendering contexts. wglCreateContext needs a device context whose window
   has a pixel format (else ERROR_INVALID_PIXEL_FORMAT) and gives the newest
   compatibility-profile context the driver has. A context is current on at
   most one thread: wglMakeCurrent from another thread fails with ERROR_BUSY,
   and with a device context of another pixel format with
   ERROR_INVALID_PIXEL_FORMAT; when wglMakeCurrent fails, the thread's
   previous context stays current (as Wine shows it). A thread
   that ends releases its current context. wglDeleteContext of a context
   current on another thread fails with ERROR_BUSY; of the calling thread's
   current context it releases it first. wglShareLists(a, b) puts b in a's
   share group; it fails with ERROR_BUSY when b is current on some thread and
   with ERROR_INVALID_OPERATION when b has been current before (it may hold
   objects). One window's drawing surface can be bound on one thread at a
   time: making a context current on a window whose surface another thread
   has bound fails with ERROR_BUSY.

   wglCreateContextAttribsARB checks its attributes as WGL_ARB_create_context
   and WGL_ARB_create_context_profile describe: an undefined version (or the
   forward-compatible flag below 3.0) gives ERROR_INVALID_VERSION_ARB, a
   profile mask that is not exactly one known bit (from 3.2 on; the default is
   the core profile) ERROR_INVALID_PROFILE_ARB, an unknown attribute, flag or
   a layer plane ERROR_INVALID_PARAMETER, an unknown share context
   ERROR_INVALID_OPERATION, a device context without window
   ERROR_DC_NOT_FOUND; a version Mesa cannot give (4.6) is refused with
   ERROR_INVALID_VERSION_ARB.

   Entry points. wglGetProcAddress answers null without a current context and
   for the OpenGL 1.1 functions, which opengl32.dll exports (GetProcAddress).
   The WGL extensions offered are WGL_ARB_extensions_string,
   WGL_EXT_extensions_string, WGL_ARB_pixel_format, WGL_ARB_multisample,
   WGL_ARB_create_context, WGL_ARB_create_context_profile and
   WGL_EXT_swap_control; their declarations are in <GL/wglext.h>.

   SwapBuffers finishes the frame: the drawing surface of the window (one per
   window, of its client size, made anew when that size changes) is read back
   and put on the stand-in's desktop. The swap interval is kept per context
   and does not make SwapBuffers wait. */
#ifndef KELMO_STANDIN_GDI_H
#define KELMO_STANDIN_GDI_H

#include <kelmo_standin/base.h>

typedef struct tagPIXELFORMATDESCRIPTOR
{
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1

#define PFD_MAIN_PLANE 0
#define PFD_OVERLAY_PLANE 1
#define PFD_UNDERLAY_PLANE (-1)

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_SWAP_LAYER_BUFFERS 0x00000800
#define PFD_GENERIC_ACCELERATED 0x00001000
#define PFD_SUPPORT_DIRECTDRAW 0x00002000
#define PFD_DIRECT3D_ACCELERATED 0x00004000
#define PFD_SUPPORT_COMPOSITION 0x00008000
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

KX_BEGIN_DECLS

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* descriptor);
int WINAPI DescribePixelFormat(HDC hdc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor);
int WINAPI GetPixelFormat(HDC hdc);
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL WINAPI SwapBuffers(HDC hdc);

HGLRC WINAPI wglCreateContext(HDC hdc);
BOOL WINAPI wglDeleteContext(HGLRC context);
BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC context);
HGLRC WINAPI wglGetCurrentContext(void);
HDC WINAPI wglGetCurrentDC(void);
BOOL WINAPI wglShareLists(HGLRC source, HGLRC destination);
PROC WINAPI wglGetProcAddress(LPCSTR name);

/* Bitmaps: device-dependent ones (CreateBitmap, rows padded to 16 bits) and
   DIB sections (rows padded to 32 bits, in the caller's order) of 1, 24 or
   32 bits per pixel, for icons and cursors. */
#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
typedef struct tagBITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;
typedef struct tagBITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER;
typedef struct tagRGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;
typedef struct tagBITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;
typedef LONG FXPT2DOT30;
typedef struct tagCIEXYZ
{
    FXPT2DOT30 ciexyzX;
    FXPT2DOT30 ciexyzY;
    FXPT2DOT30 ciexyzZ;
} CIEXYZ;
typedef struct tagCIEXYZTRIPLE
{
    CIEXYZ ciexyzRed;
    CIEXYZ ciexyzGreen;
    CIEXYZ ciexyzBlue;
} CIEXYZTRIPLE;
typedef struct
{
    DWORD bV5Size;
    LONG bV5Width;
    LONG bV5Height;
    WORD bV5Planes;
    WORD bV5BitCount;
    DWORD bV5Compression;
    DWORD bV5SizeImage;
    LONG bV5XPelsPerMeter;
    LONG bV5YPelsPerMeter;
    DWORD bV5ClrUsed;
    DWORD bV5ClrImportant;
    DWORD bV5RedMask;
    DWORD bV5GreenMask;
    DWORD bV5BlueMask;
    DWORD bV5AlphaMask;
    DWORD bV5CSType;
    CIEXYZTRIPLE bV5Endpoints;
    DWORD bV5GammaRed;
    DWORD bV5GammaGreen;
    DWORD bV5GammaBlue;
    DWORD bV5Intent;
    DWORD bV5ProfileData;
    DWORD bV5ProfileSize;
    DWORD bV5Reserved;
} BITMAPV5HEADER, *PBITMAPV5HEADER;
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                            const void* bits);
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD offset);
BOOL WINAPI DeleteObject(HGDIOBJ object);
int WINAPI GetObjectW(HANDLE object, int size, LPVOID buffer);

/* Device capabilities */
#define LOGPIXELSX 88
#define LOGPIXELSY 90
int WINAPI GetDeviceCaps(HDC hdc, int index);
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);

KX_END_DECLS

#endif

// GetDeviceCaps: the logical inch of a device context, the one capability
// the library asks for.
#include "WindowSystem.hpp"

KX_EXTERN_C int WINAPI GetDeviceCaps(HDC dc, int index)
{
    using namespace standin::priv;
    if (!isDeviceContext(dc))
        return 0;
    // Every context is the display's, whose pixels are square.
    if (index == LOGPIXELSX || index == LOGPIXELSY)
        return static_cast<int>(systemDpiForCaller());
    return 0;
}

// The native views of the drawing tests on Win32 (and the stand-in).
#include "RenderTestSupport.hpp"

#include <windows.h>

namespace rendertest
{
namespace
{

LRESULT CALLBACK mainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* mainClass()
{
    static const char* name = []
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = mainProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KELMO render test";
        RegisterClassA(&windowClass);
        return "KELMO render test";
    }();
    return name;
}

} // namespace

NativeView::NativeView(int x, int y)
    : main(CreateWindowExA(0, mainClass(), "render test", WS_POPUP | WS_VISIBLE, x, y, 340, 440,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)),
      view(CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20,
                           300, 400, main, nullptr, GetModuleHandleA(nullptr), nullptr))
{
}

NativeView::~NativeView()
{
    DestroyWindow(main);
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace rendertest

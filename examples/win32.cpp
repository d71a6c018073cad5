// A window the program creates itself with Win32, handed to a render window
// that draws into it, as the demo does with its views. The program keeps its
// own message loop and draws whenever the queue is empty; the library never
// destroys this window. Closing it or pressing Escape ends the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <windows.h>

namespace
{
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            DestroyWindow(window);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
} // namespace

int main()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.lpszClassName = L"KelmoExampleWindow";
    if (!RegisterClassW(&windowClass))
        return 1;

    // The outer size for a client area of 400 × 300.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer = {0, 0, 400, 300};
    AdjustWindowRect(&outer, style, FALSE);
    HWND handle = CreateWindowW(L"KelmoExampleWindow", L"KELMO Win32 window", style, 200, 150,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                nullptr, instance, nullptr);
    if (!handle)
        return 1;
    ShowWindow(handle, SW_SHOW);

    int status = 0;
    {
        kx::RenderWindow view(handle); // HWND and kx::WindowHandle are one type
        kx::CircleShape sun(70.f, 48);
        sun.setOrigin(70.f, 70.f);
        sun.setPosition(200.f, 150.f);
        sun.setFillColor(kx::Color(250, 190, 40));
        sun.setOutlineThickness(10.f);
        sun.setOutlineColor(kx::Color(250, 120, 30));

        MSG message;
        for (;;)
        {
            if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                if (message.message == WM_QUIT)
                {
                    status = static_cast<int>(message.wParam);
                    break;
                }
                TranslateMessage(&message);
                DispatchMessageW(&message);
                continue;
            }
            view.clear(kx::Color(110, 170, 220));
            view.draw(sun);
            view.display();
        }
    }
    UnregisterClassW(L"KelmoExampleWindow", instance);
    return status;
}

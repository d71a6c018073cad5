#include "EventTestSupport.hpp"

namespace eventtest
{

namespace
{

const wchar_t* const className = L"KelmoEventsTestWindow";

std::vector<Delivery> deliveryLog;
kx::priv::WindowImpl* observed = nullptr;

LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    deliveryLog.push_back(
        {message, observed ? observed->queuedEventCount() : 0, GetCursor(), GetCapture()});
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerClassOnce()
{
    static const bool registered = []
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = applicationProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = className;
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
}

} // namespace

TestWindow::TestWindow()
{
    registerClassOnce();
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExW(0, className, L"events", WS_OVERLAPPEDWINDOW, 100, 100,
                             frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    pump();
    clearDeliveries();
}

TestWindow::~TestWindow()
{
    release();
    if (IsWindow(window))
        DestroyWindow(window);
    pump();
    observed = nullptr;
}

kx::priv::WindowImpl& TestWindow::takeOver()
{
    release();
    implementation.reset(kx::priv::WindowImpl::create(window));
    observed = implementation.get();
    pump();
    drain(*implementation);
    clearDeliveries();
    return *implementation;
}

void TestWindow::release()
{
    observed = nullptr;
    implementation.reset();
}

void TestWindow::pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

const std::vector<Delivery>& TestWindow::deliveries() const
{
    return deliveryLog;
}

void TestWindow::clearDeliveries()
{
    deliveryLog.clear();
}

WNDPROC TestWindow::procedure()
{
    return applicationProcedure;
}

} // namespace eventtest

// Injected failures of kernel32 and user32 functions, and the count of their
// calls: each failable function asks at its start whether it must fail.
#pragma once

namespace standin::priv
{

// The failable functions; a function is failable once it is listed here and
// asks systemCallFails at its start.
#define STANDIN_FAILABLE_SYSTEM_CALLS(X)                                                           \
    X(TlsAlloc)                                                                                    \
    X(TlsSetValue)                                                                                 \
    X(CreateWindowExA)                                                                             \
    X(CreateWindowExW)                                                                             \
    X(RegisterClassExW)                                                                            \
    X(ChangeDisplaySettingsW)                                                                      \
    X(CreateIcon)                                                                                  \
    X(GetDC)                                                                                       \
    X(ReleaseDC)                                                                                   \
    X(SetWindowLongPtrW)                                                                           \
    X(GetClientRect)                                                                               \
    X(EnumDisplaySettingsW)                                                                        \
    X(GetModuleHandleW)                                                                            \
    X(LoadLibraryW)                                                                                \
    X(GetProcAddress)                                                                              \
    X(DestroyWindow)                                                                               \
    X(SetProcessDpiAwarenessContext)

enum class SystemCall : int
{
#define STANDIN_ENUMERATE(name) name,
    STANDIN_FAILABLE_SYSTEM_CALLS(STANDIN_ENUMERATE)
#undef STANDIN_ENUMERATE
        count
};

// Counts the call when counting is on; true (with the error set) when this
// call must fail. One relaxed load while nothing is set.
bool systemCallFails(SystemCall call);

} // namespace standin::priv

#define STANDIN_SYSTEM_CALL_FAILS(name)                                                            \
    ::standin::priv::systemCallFails(::standin::priv::SystemCall::name)

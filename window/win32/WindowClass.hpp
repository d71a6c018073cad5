#pragma once

#include <windows.h>

namespace kx::priv
{

// The native class of the windows the library creates. It is registered with
// the first such window of the process and unregistered when the last one is
// gone, so that a program that closes all its windows leaves no class behind.
class WindowClass
{
public:
    static const wchar_t* name();

    // Counts one more window of the class, registering it for the first;
    // false, with the reason on the error stream, when registration fails
    // (nothing is counted then).
    static bool acquire(WNDPROC procedure);
    // Counts one window less, unregistering the class after the last (a
    // line on the error stream when the system refuses).
    static void release();
    // The module the class is registered for, which its windows name.
    static HINSTANCE instance();
};

} // namespace kx::priv

// The calling thread's last error, shared by GetLastError and SetLastError
// and the stand-in's hot paths, which set it without a call through the
// export table.
#pragma once

#include <windows.h>

namespace standin::priv
{

// Plain thread storage: its initial value is a constant, so no access needs
// the check that a C++ thread_local declared here would cost.
extern __thread DWORD lastError;

inline void setLastErrorCode(DWORD code)
{
    lastError = code;
}

} // namespace standin::priv

// Per-thread last error, the system's texts for the codes the stand-in sets,
// and the local heap that FormatMessageW allocates from.
#include "LastError.hpp"
#include <standin/kernel_control.hpp>

#include <atomic>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace standin::priv
{
__thread DWORD lastError = ERROR_SUCCESS;
} // namespace standin::priv

using standin::priv::lastError;

namespace
{
struct ErrorText
{
    DWORD code;
    const wchar_t* text; // as Windows words it, with its trailing line break
};

const ErrorText errorTexts[] = {
    {ERROR_SUCCESS, L"The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, L"Incorrect function.\r\n"},
    {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified.\r\n"},
    {ERROR_ACCESS_DENIED, L"Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, L"The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY,
     L"Not enough memory resources are available to process this command.\r\n"},
    {ERROR_INVALID_DATA, L"The data is invalid.\r\n"},
    {ERROR_OUTOFMEMORY,
     L"Not enough memory resources are available to complete this operation.\r\n"},
    {ERROR_NOT_SUPPORTED, L"The request is not supported.\r\n"},
    {ERROR_INVALID_PARAMETER, L"The parameter is incorrect.\r\n"},
    {ERROR_CALL_NOT_IMPLEMENTED, L"This function is not supported on this system.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, L"The data area passed to a system call is too small.\r\n"},
    {ERROR_MOD_NOT_FOUND, L"The specified module could not be found.\r\n"},
    {ERROR_PROC_NOT_FOUND, L"The specified procedure could not be found.\r\n"},
    {ERROR_BUSY, L"The requested resource is in use.\r\n"},
    {ERROR_BAD_PATHNAME, L"The specified path is invalid.\r\n"},
    {ERROR_MORE_DATA, L"More data is available.\r\n"},
    {ERROR_NO_MORE_ITEMS, L"No more data is available.\r\n"},
    {ERROR_KEY_DELETED,
     L"Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, L"Invalid window handle.\r\n"},
    {ERROR_TLW_WITH_WSCHILD, L"Cannot create a top-level child window.\r\n"},
    {ERROR_CLASS_ALREADY_EXISTS, L"Class already exists.\r\n"},
    {ERROR_CLASS_DOES_NOT_EXIST, L"Class does not exist.\r\n"},
    {ERROR_CLASS_HAS_WINDOWS, L"Class still has open windows.\r\n"},
    {ERROR_DC_NOT_FOUND, L"Invalid device context (DC) handle.\r\n"},
    {ERROR_INVALID_PIXEL_FORMAT, L"The pixel format is invalid.\r\n"},
    {ERROR_BAD_DRIVER, L"The specified driver is invalid.\r\n"},
    {ERROR_INVALID_OPERATION, L"The operation identifier is not valid.\r\n"},
    {ERROR_INVALID_FLAGS, L"Invalid flags.\r\n"},
    {ERROR_MESSAGE_SYNC_ONLY, L"The message can be used only with synchronous operations.\r\n"},
    {ERROR_INVALID_CURSOR_HANDLE, L"Invalid cursor handle.\r\n"},
    {ERROR_CANNOT_FIND_WND_CLASS, L"Cannot find window class.\r\n"},
    {ERROR_WINDOW_OF_OTHER_THREAD, L"Invalid window; it belongs to other thread.\r\n"},
    {ERROR_INVALID_INDEX, L"Invalid index.\r\n"},
    {ERROR_INVALID_ICON_HANDLE, L"Invalid icon handle.\r\n"},
    {ERROR_RESOURCE_NAME_NOT_FOUND,
     L"The specified resource name cannot be found in the image file.\r\n"},
};

// HRESULTs of the Win32 facility (0x8007xxxx) carry a Win32 code and share
// its text.
const wchar_t* systemText(DWORD code)
{
    if ((code & 0xFFFF0000u) == 0x80070000u)
        code &= 0xFFFFu;
    for (const ErrorText& entry : errorTexts)
        if (entry.code == code)
            return entry.text;
    return nullptr;
}

// With FORMAT_MESSAGE_MAX_WIDTH_MASK the text's line breaks are not kept:
// each one becomes a single space.
std::wstring formatted(const wchar_t* text, DWORD flags)
{
    std::wstring result(text);
    if ((flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != FORMAT_MESSAGE_MAX_WIDTH_MASK)
        return result;
    std::wstring joined;
    for (std::size_t i = 0; i < result.size(); ++i)
    {
        if (result[i] == L'\r' && i + 1 < result.size() && result[i + 1] == L'\n')
        {
            joined += L' ';
            ++i;
        }
        else
        {
            joined += result[i];
        }
    }
    return joined;
}
// Blocks FormatMessage allocated for the caller and LocalFree not yet freed.
std::atomic<int> liveLocalBlocks{0};
} // namespace

KX_EXTERN_C DWORD WINAPI GetLastError(void)
{
    return lastError;
}

KX_EXTERN_C void WINAPI SetLastError(DWORD code)
{
    lastError = code;
}

KX_EXTERN_C DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId,
                                        DWORD languageId, LPWSTR buffer, DWORD size,
                                        va_list* arguments)
{
    (void)source;
    (void)languageId;
    (void)arguments;
    const wchar_t* text = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? systemText(messageId) : nullptr;
    if (text == nullptr)
    {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    const std::wstring message = formatted(text, flags);
    const DWORD length = static_cast<DWORD>(message.size());
    if (buffer == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LPWSTR target = buffer;
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER)
    {
        const std::size_t units = (size > length + 1) ? size : length + 1;
        target = static_cast<LPWSTR>(std::malloc(units * sizeof(WCHAR)));
        if (target == nullptr)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        liveLocalBlocks.fetch_add(1);
        *reinterpret_cast<LPWSTR*>(buffer) = target;
    }
    else if (size < length + 1)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(target, message.c_str(), length + 1);
    return length;
}

KX_EXTERN_C HLOCAL WINAPI LocalFree(HLOCAL memory)
{
    if (memory != nullptr)
        liveLocalBlocks.fetch_sub(1);
    std::free(memory);
    return nullptr;
}

int standin::localBlocksInUse()
{
    return liveLocalBlocks;
}

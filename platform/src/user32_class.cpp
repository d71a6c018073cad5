// Window classes: registration, lookup by name or atom, the system classes.
#include "SystemFailures.hpp"
#include "WindowSystem.hpp"

#include <standin/window_control.hpp>

#include <cwctype>

namespace standin::priv
{
namespace
{
struct ClassTable
{
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
};

ClassTable& classTable()
{
    static ClassTable instance;
    return instance;
}

bool sameName(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

HINSTANCE normalInstance(HINSTANCE instance)
{
    // The A form: the W one is failable, and the stand-in's own lookups must
    // neither fail nor be counted as the program's calls.
    return instance ? instance : GetModuleHandleA(nullptr);
}

std::shared_ptr<WindowClass> findOwnClass(const std::wstring& name, HINSTANCE instance)
{
    for (auto& entry : classTable().classes)
        if (!entry->system && entry->instance == instance && sameName(entry->name, name))
            return entry;
    return nullptr;
}

std::shared_ptr<WindowClass> systemClass(const wchar_t* name, WNDPROC procedure, UINT style,
                                         int extra)
{
    auto entry = std::make_shared<WindowClass>();
    entry->name = name;
    entry->atom = classTable().nextAtom++;
    entry->style = style;
    entry->procedure = procedure;
    entry->unicode = true;
    entry->windowExtra = extra;
    entry->cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    entry->system = true;
    noteProcedureCharset(procedure, true);
    return entry;
}

ATOM registerClass(WindowClass description)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    registerSystemClasses();
    description.instance = normalInstance(description.instance);
    if (description.name.empty())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (findOwnClass(description.name, description.instance))
    {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto entry = std::make_shared<WindowClass>(std::move(description));
    entry->atom = classTable().nextAtom++;
    noteProcedureCharset(entry->procedure, entry->unicode);
    classTable().classes.push_back(entry);
    return entry->atom;
}

template <typename ClassStruct>
WindowClass describe(const ClassStruct& source, std::wstring name, bool unicode)
{
    WindowClass result;
    result.name = std::move(name);
    result.style = source.style;
    result.procedure = source.lpfnWndProc;
    result.unicode = unicode;
    result.classExtra = source.cbClsExtra;
    result.windowExtra = source.cbWndExtra;
    result.instance = source.hInstance;
    result.icon = source.hIcon;
    result.cursor = source.hCursor;
    result.background = source.hbrBackground;
    return result;
}

BOOL unregisterClass(const std::wstring& name, HINSTANCE instance)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    auto entry = findOwnClass(name, normalInstance(instance));
    if (!entry)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (entry->windows > 0)
    {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& classes = classTable().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if (*it == entry)
        {
            classes.erase(it);
            break;
        }
    return TRUE;
}

template <typename ClassStruct> void fillInfo(const WindowClass& entry, ClassStruct* info)
{
    info->style = entry.style;
    info->lpfnWndProc = entry.procedure;
    info->cbClsExtra = entry.classExtra;
    info->cbWndExtra = entry.windowExtra;
    info->hInstance = entry.system ? nullptr : entry.instance;
    info->hIcon = entry.icon;
    info->hCursor = entry.cursor;
    info->hbrBackground = entry.background;
    info->lpszMenuName = nullptr;
}
} // namespace

void registerSystemClasses()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& classes = classTable().classes;
    classes.push_back(systemClass(L"STATIC", staticProcedure, CS_DBLCLKS | CS_PARENTDC, 0));
    classes.push_back(systemClass(L"BUTTON", buttonProcedure,
                                  CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC, 0));
}

std::shared_ptr<WindowClass> findClass(const std::wstring& name, HINSTANCE instance)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    registerSystemClasses();
    if (auto own = findOwnClass(name, normalInstance(instance)))
        return own;
    for (auto& entry : classTable().classes)
        if (!entry->system && (entry->style & CS_GLOBALCLASS) && sameName(entry->name, name))
            return entry;
    for (auto& entry : classTable().classes)
        if (entry->system && sameName(entry->name, name))
            return entry;
    // Windows finds a class of another module of the process too.
    for (auto& entry : classTable().classes)
        if (sameName(entry->name, name))
            return entry;
    return nullptr;
}

std::shared_ptr<WindowClass> findClassByAtom(ATOM atom)
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    registerSystemClasses();
    for (auto& entry : classTable().classes)
        if (entry->atom == atom)
            return entry;
    return nullptr;
}

} // namespace standin::priv

using namespace standin::priv;

KX_EXTERN_C ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerClass(describe(*windowClass, classNameOf(windowClass->lpszClassName), false));
}

KX_EXTERN_C ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass)
{
    if (!windowClass)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerClass(describe(*windowClass, classNameOf(windowClass->lpszClassName), true));
}

KX_EXTERN_C ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass description =
        describe(*windowClass, classNameOf(windowClass->lpszClassName), false);
    description.smallIcon = windowClass->hIconSm;
    return registerClass(std::move(description));
}

KX_EXTERN_C ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    if (STANDIN_SYSTEM_CALL_FAILS(RegisterClassExW))
        return 0;
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass description = describe(*windowClass, classNameOf(windowClass->lpszClassName), true);
    description.smallIcon = windowClass->hIconSm;
    return registerClass(std::move(description));
}

KX_EXTERN_C BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    return unregisterClass(classNameOf(className), instance);
}

KX_EXTERN_C BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance)
{
    return unregisterClass(classNameOf(className), instance);
}

KX_EXTERN_C BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA info)
{
    auto entry = findClass(classNameOf(className), instance);
    if (!entry || !info)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    fillInfo(*entry, info);
    info->lpszClassName = className;
    return entry->atom;
}

KX_EXTERN_C BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW info)
{
    auto entry = findClass(classNameOf(className), instance);
    if (!entry || !info)
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    fillInfo(*entry, info);
    info->lpszClassName = className;
    return entry->atom;
}

KX_EXTERN_C int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount)
{
    WindowPtr found = checkedWindow(window);
    if (!found || !className || maxCount <= 0)
        return 0;
    const std::wstring& name = found->windowClass->name;
    const int count = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    name.copy(className, static_cast<std::size_t>(count));
    className[count] = 0;
    return count;
}

KX_EXTERN_C int WINAPI GetClassNameA(HWND window, LPSTR className, int maxCount)
{
    WindowPtr found = checkedWindow(window);
    if (!found || !className || maxCount <= 0)
        return 0;
    const std::string name = narrow(found->windowClass->name);
    const int count = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    name.copy(className, static_cast<std::size_t>(count));
    className[count] = 0;
    return count;
}

KX_EXTERN_C ULONG_PTR WINAPI GetClassLongPtrW(HWND window, int index)
{
    WindowPtr found = checkedWindow(window);
    if (!found)
        return 0;
    switch (index)
    {
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(found->windowClass->cursor);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(found->windowClass->background);
    case GCL_STYLE:
        return found->windowClass->style;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

namespace standin
{
int registeredClasses()
{
    std::lock_guard<std::recursive_mutex> guard(tableLock());
    int count = 0;
    for (auto& entry : classTable().classes)
        count += entry->system ? 0 : 1;
    return count;
}
} // namespace standin

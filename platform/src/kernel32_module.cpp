// Modules: the process image and the stand-in's system libraries. Libraries
// the program links against are loaded from the start and stay loaded; the
// others are loaded by LoadLibrary and counted.
#include "SystemFailures.hpp"
#include "ModuleTable.hpp"
#include <standin/kernel_control.hpp>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{
struct Module
{
    std::string name; // lower case, with extension
    bool pinned = false;
    bool available = true;
    int loadCount = 0;
    std::map<std::string, FARPROC> exports;
    std::set<std::string> hidden; // exports missing on the system played
};

struct ModuleTable
{
    std::recursive_mutex mutex;
    Module process{"kelmo-process.exe", true, true, 1, {}, {}};
    std::vector<std::unique_ptr<Module>> libraries;

    ModuleTable()
    {
        for (const char* linked : {"kernel32.dll", "user32.dll", "gdi32.dll", "opengl32.dll",
                                   "winmm.dll", "advapi32.dll"})
            libraries.push_back(std::make_unique<Module>(Module{linked, true, true, 1, {}, {}}));
        libraries.push_back(std::make_unique<Module>(Module{"shcore.dll", false, true, 0, {}, {}}));
    }
};

ModuleTable& table()
{
    static ModuleTable instance;
    return instance;
}

std::string normalisedName(std::string name)
{
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find('.') == std::string::npos)
        name += ".dll";
    return name;
}

std::string narrowName(LPCWSTR wide)
{
    std::string result;
    for (; *wide; ++wide)
        result += (*wide < 0x80) ? static_cast<char>(*wide) : '?';
    return result;
}

Module* findLibrary(const std::string& name)
{
    for (auto& module : table().libraries)
        if (module->name == normalisedName(name))
            return module.get();
    return nullptr;
}

Module* moduleFromHandle(HMODULE handle)
{
    auto* candidate = reinterpret_cast<Module*>(handle);
    if (candidate == &table().process)
        return candidate;
    for (auto& module : table().libraries)
        if (module.get() == candidate)
            return candidate;
    return nullptr;
}

HMODULE handleOf(Module* module)
{
    return reinterpret_cast<HMODULE>(module);
}

HMODULE moduleHandle(const char* name)
{
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    if (name == nullptr)
        return handleOf(&table().process);
    Module* module = findLibrary(name);
    if (module == nullptr || module->loadCount == 0)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return handleOf(module);
}

HMODULE loadLibrary(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    Module* module = findLibrary(name);
    if (module == nullptr || !module->available)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!module->pinned)
        ++module->loadCount;
    return handleOf(module);
}
} // namespace

namespace standin::priv
{
ExportRegistrar::ExportRegistrar(const char* module, const char* name, FARPROC address)
{
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    if (Module* found = findLibrary(module))
        found->exports[name] = address;
}
} // namespace standin::priv

KX_EXTERN_C HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    return moduleHandle(moduleName);
}

KX_EXTERN_C HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName)
{
    if (STANDIN_SYSTEM_CALL_FAILS(GetModuleHandleW))
        return nullptr;
    if (moduleName == nullptr)
        return moduleHandle(nullptr);
    return moduleHandle(narrowName(moduleName).c_str());
}

namespace
{
// The loaded library one of whose exports is at `address`; any other address
// lies in the program's own module.
Module* moduleAt(const void* address)
{
    for (auto& module : table().libraries)
    {
        if (module->loadCount == 0)
            continue;
        for (const auto& entry : module->exports)
            if (reinterpret_cast<const void*>(entry.second) == address)
                return module.get();
    }
    return &table().process;
}
} // namespace

KX_EXTERN_C BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module)
{
    if (module == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *module = nullptr;
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    Module* found = nullptr;
    if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
        found = moduleAt(moduleName);
    else if (moduleName == nullptr)
        found = &table().process;
    else if (HMODULE handle = moduleHandle(narrowName(moduleName).c_str()))
        found = moduleFromHandle(handle);
    if (found == nullptr)
        return FALSE;
    // The handle holds a reference, as LoadLibrary's does, unless asked not
    // to; a pinned module stays loaded whatever FreeLibrary is asked.
    if (found != &table().process)
    {
        if (flags & GET_MODULE_HANDLE_EX_FLAG_PIN)
            found->pinned = true;
        else if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) && !found->pinned)
            ++found->loadCount;
    }
    *module = handleOf(found);
    return TRUE;
}

KX_EXTERN_C HMODULE WINAPI LoadLibraryA(LPCSTR fileName)
{
    if (fileName == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return loadLibrary(fileName);
}

KX_EXTERN_C HMODULE WINAPI LoadLibraryW(LPCWSTR fileName)
{
    if (STANDIN_SYSTEM_CALL_FAILS(LoadLibraryW))
        return nullptr;
    if (fileName == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return loadLibrary(narrowName(fileName));
}

KX_EXTERN_C FARPROC WINAPI GetProcAddress(HMODULE handle, LPCSTR procName)
{
    if (STANDIN_SYSTEM_CALL_FAILS(GetProcAddress))
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    Module* module = moduleFromHandle(handle);
    if (module == nullptr || module->loadCount == 0)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Lookups by ordinal (a pointer value below 0x10000) are not offered.
    if (reinterpret_cast<uintptr_t>(procName) < 0x10000)
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    auto found = module->exports.find(procName);
    if (found == module->exports.end() || module->hidden.count(procName))
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return found->second;
}

KX_EXTERN_C BOOL WINAPI FreeLibrary(HMODULE handle)
{
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    Module* module = moduleFromHandle(handle);
    if (module == nullptr || module->loadCount == 0)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    if (!module->pinned)
        --module->loadCount;
    return TRUE;
}

namespace standin
{
int moduleLoadCount(const char* name)
{
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    Module* module = findLibrary(name);
    return module ? module->loadCount : 0;
}
void setModuleAvailable(const char* name, bool available)
{
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    if (Module* module = findLibrary(name))
        module->available = available;
}

void setExportAvailable(const char* moduleName, const char* exportName, bool available)
{
    std::lock_guard<std::recursive_mutex> guard(table().mutex);
    Module* module = findLibrary(moduleName);
    if (!module)
        return;
    if (available)
        module->hidden.erase(exportName);
    else
        module->hidden.insert(exportName);
}
} // namespace standin

#pragma once

/// \file
/// The linkage of the system module's public names.

/// \def KELMO_SYSTEM_API
/// \brief Marks a class, function or object of the system module that programs
/// use across a DLL's boundary.
///
/// For a Windows DLL of the module it is `__declspec(dllexport)` while the
/// module itself is compiled (its build defines `KELMO_SYSTEM_EXPORTS`) and
/// `__declspec(dllimport)` in the programs that use it. It is empty for
/// the static libraries (their package defines `KELMO_STATIC` for every
/// program that uses them) and on other systems, where shared libraries show
/// their names without it.
#if defined(_WIN32) && !defined(KELMO_STATIC)
#if defined(KELMO_SYSTEM_EXPORTS)
#define KELMO_SYSTEM_API __declspec(dllexport)
#else
#define KELMO_SYSTEM_API __declspec(dllimport)
#endif
#else
#define KELMO_SYSTEM_API
#endif

#pragma once

/// \file
/// The linkage of the audio module's public names.

/// \def KELMO_AUDIO_API
/// \brief Marks a class, function or object of the audio module that programs
/// use across a DLL's boundary.
///
/// For a Windows DLL of the module it is `__declspec(dllexport)` while the
/// module itself is compiled (its build defines `KELMO_AUDIO_EXPORTS`) and
/// `__declspec(dllimport)` in the programs that use it. It is empty for the
/// static libraries (their package defines `KELMO_STATIC` for every program
/// that uses them) and on other systems.
#if defined(_WIN32) && !defined(KELMO_STATIC)
#if defined(KELMO_AUDIO_EXPORTS)
#define KELMO_AUDIO_API __declspec(dllexport)
#else
#define KELMO_AUDIO_API __declspec(dllimport)
#endif
#else
#define KELMO_AUDIO_API
#endif

// Test control of failures of the stand-in's kernel32 and user32 functions
// (the OpenGL, WGL and GDI ones are in standin/gl_control.hpp). Tests
// include this to make a call fail as a failing machine would; the library
// never does.
//
// Functions are named as the program calls them ("GetDC", "TlsAlloc"); a name
// that cannot be failed throws std::invalid_argument.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace standin
{

// Makes the function fail with `error` (its documented failure result, with
// SetLastError(error)): after `skip` further calls succeed, the next `times`
// calls fail (-1: all of them).
void failSystemCall(const char* name, DWORD error, int skip = 0, int times = -1);
// No function fails on purpose any more; counting stops and is forgotten.
void resetSystemFailures();

// The functions failSystemCall accepts.
std::vector<std::string> failableSystemCalls();

// Counts the calls of the failable functions from now on (all threads).
void countSystemCalls(bool enabled);
// The failable functions called since counting began, with their counts.
std::map<std::string, std::uint64_t> countedSystemCalls();

} // namespace standin

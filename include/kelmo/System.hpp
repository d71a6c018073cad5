#pragma once

/// \file
/// The system module: time, clocks and sleeping, the error stream, locks,
/// thread-local slots and Unicode strings.

#include <kelmo/system/Clock.hpp>
#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>
#include <kelmo/system/NonCopyable.hpp>
#include <kelmo/system/Sleep.hpp>
#include <kelmo/system/String.hpp>
#include <kelmo/system/ThreadLocal.hpp>
#include <kelmo/system/Time.hpp>

/// \namespace kx
/// \brief Every public name of the library.

#pragma once

/// \file
/// The library's error stream.

#include <kelmo/system/Export.hpp>

#include <ostream>

namespace kx
{

/// \brief The library's error stream.
///
/// Every diagnostic of the library is one line written here and ended with
/// std::endl, so it reaches the process's standard error at once. A program
/// may write its own lines here too, or point the stream elsewhere with
/// `err().rdbuf(...)`. The stream takes no lock: use it from the thread that
/// owns the windows, or guard it. The lines the library writes are listed in
/// the guide's page on error lines.
/// \return the stream, the same object for the life of the process
KELMO_SYSTEM_API std::ostream& err();

} // namespace kx

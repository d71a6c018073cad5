#pragma once

/// \file
/// A scoped guard of a mutex.

#include <kelmo/system/Export.hpp>
#include <kelmo/system/NonCopyable.hpp>

namespace kx
{
class Mutex;

/// \brief Holds a mutex for the lifetime of the guard.
class KELMO_SYSTEM_API Lock : NonCopyable
{
public:
    /// \brief Locks the mutex, waiting while another thread holds it.
    /// \param mutex the mutex to hold; it must outlive the guard
    explicit Lock(Mutex& mutex);
    /// \brief Unlocks the mutex once.
    ~Lock();

private:
    Mutex& mutex;
};

} // namespace kx

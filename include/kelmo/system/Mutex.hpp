#pragma once

/// \file
/// A recursive lock.

#include <kelmo/system/Export.hpp>
#include <kelmo/system/NonCopyable.hpp>

#include <memory>

namespace kx
{
namespace priv
{
class MutexImpl;
}

/// \brief Recursive lock (a critical section on Windows).
///
/// The holding thread may lock it again and must unlock it as often as it
/// locked it. Normally taken through Lock.
class KELMO_SYSTEM_API Mutex : NonCopyable
{
public:
    /// \brief An unlocked mutex.
    Mutex();
    /// \brief Destroys the mutex; it must not be held.
    ~Mutex();

    /// \brief Takes the mutex, waiting while another thread holds it.
    void lock();
    /// \brief Releases one lock taken by this thread.
    void unlock();

private:
    std::unique_ptr<priv::MutexImpl> impl;
};

} // namespace kx

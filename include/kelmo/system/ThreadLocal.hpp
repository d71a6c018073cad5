#pragma once

/// \file
/// A per-thread pointer slot.

#include <kelmo/system/Export.hpp>
#include <kelmo/system/NonCopyable.hpp>

#include <memory>

namespace kx
{
namespace priv
{
class ThreadLocalImpl;
}

/// \brief One untyped pointer per thread (a thread-local storage slot).
///
/// A thread that never stored a value reads null; the pointers are owned
/// elsewhere and are not cleaned up when a thread ends or the slot goes.
class KELMO_SYSTEM_API ThreadLocal : NonCopyable
{
public:
    /// \brief Allocates the slot.
    /// \param initialValue stored for the constructing thread only
    explicit ThreadLocal(void* initialValue = nullptr);
    /// \brief Frees the slot (not what its pointers point at).
    ~ThreadLocal();

    /// \brief Stores the calling thread's pointer.
    /// \param value any pointer, null included; not owned
    void setValue(void* value);
    /// \brief The calling thread's pointer.
    /// \return what this thread stored last, or null
    void* getValue() const;

private:
    std::unique_ptr<priv::ThreadLocalImpl> impl;
};

} // namespace kx

#pragma once

/// \file
/// Base of classes that cannot be copied.

namespace kx
{

/// \brief Base of classes whose objects own something that must not be
///        duplicated (windows, contexts, textures, locks).
class NonCopyable
{
protected:
    /// \brief Only derived classes are made.
    NonCopyable() = default;
    /// \brief Not virtual: a NonCopyable is never deleted through this base.
    ~NonCopyable() = default;

public:
    /// \brief Copying is not allowed.
    NonCopyable(const NonCopyable&) = delete;
    /// \brief Assignment is not allowed.
    /// \return nothing: deleted
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace kx

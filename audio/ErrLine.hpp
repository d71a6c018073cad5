#pragma once

#include <kelmo/system/Err.hpp>

#include <mutex>
#include <ostream>

namespace kx::priv
{
/// The mutex the audio module's threads (stream workers, devices) write their
/// lines under, so that lines from several threads do not mix.
std::mutex& errLineMutex();

/// One line of the error stream, written whole and ended when it goes out of
/// scope: `ErrLine() << "Failed to ..." << path;`
class ErrLine
{
public:
    ErrLine() : guard(errLineMutex()) {}
    ErrLine(const ErrLine&) = delete;
    ErrLine& operator=(const ErrLine&) = delete;
    ~ErrLine() { kx::err() << std::endl; }

    template <typename T> ErrLine& operator<<(const T& value)
    {
        kx::err() << value;
        return *this;
    }

private:
    std::lock_guard<std::mutex> guard;
};

} // namespace kx::priv

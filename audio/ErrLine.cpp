#include "ErrLine.hpp"

namespace kx::priv
{
std::mutex& errLineMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace kx::priv

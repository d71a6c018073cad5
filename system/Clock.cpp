#include <kelmo/system/Clock.hpp>

#include "Counter.hpp"

namespace kx
{

Clock::Clock() : startTime(priv::currentTime()) {}

Time Clock::elapsed() const
{
    return priv::currentTime() - startTime;
}

Time Clock::restart()
{
    const Time now = priv::currentTime();
    const Time span = now - startTime;
    startTime = now;
    return span;
}

} // namespace kx

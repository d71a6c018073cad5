#include "AudioDevice.hpp"

#include "../ErrLine.hpp"

namespace kx::priv
{
// Builds without a system output device of their own: the mixer falls back
// to the null device.
std::unique_ptr<AudioDevice> openSystemDevice(const AudioFormat&)
{
    ErrLine() << "No system audio output in this build";
    return nullptr;
}

} // namespace kx::priv

#include <kelmo/audio/Listener.hpp>

#include "Mixer.hpp"

#include <algorithm>

namespace kx
{
void Listener::setGlobalVolume(float volume)
{
    priv::ListenerState state = priv::listenerState();
    state.globalVolume = std::max(volume, 0.0f);
    priv::setListenerState(state);
}

float Listener::getGlobalVolume()
{
    return priv::listenerState().globalVolume;
}

void Listener::setPosition(const Vector3f& position)
{
    priv::ListenerState state = priv::listenerState();
    state.position = position;
    priv::setListenerState(state);
}

Vector3f Listener::getPosition()
{
    return priv::listenerState().position;
}

} // namespace kx

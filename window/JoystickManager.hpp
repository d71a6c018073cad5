#pragma once

#include "Joystick.hpp"

#include <array>

#include <kelmo/system/Mutex.hpp>
#include <kelmo/system/NonCopyable.hpp>

namespace kx::priv
{

// The process's joysticks: for each identifier, the device and what was last
// read from it. Updates are serialised, so windows may be made on several
// threads; the getters hand out references for the thread that updates.
class JoystickManager : NonCopyable
{
public:
    // The first call creates the manager and fills the connection cache.
    static JoystickManager& getInstance();

    // Polls the connected joysticks and opens those that have appeared.
    void update();
    // Updates, then copies every joystick's state, as one step that no other
    // thread's update comes between.
    void updateAndCopyStates(std::array<JoystickState, Joystick::Count>& states);

    // An index past the last joystick reads as a disconnected one.
    const JoystickState& getState(unsigned index) const;
    const JoystickCaps& getCapabilities(unsigned index) const;
    const JoystickIdentification& getIdentification(unsigned index) const;

private:
    JoystickManager();

    // The device itself is the backend's, by the same identifier.
    struct Item
    {
        JoystickState state;
        JoystickCaps capabilities;
        JoystickIdentification identification;
    };

    const Item& item(unsigned index) const;

    Item joysticks[Joystick::Count];
    Mutex mutex;
};

} // namespace kx::priv

#pragma once
// Where the player's rig is: user-interface clicks sound there, which is where the listener
// sits. The bird's locomotion implements it and binds it under this interface. Main thread only.

namespace Engine
{
class Transform;
}

class IListenerRigSource
{
public:
    virtual ~IListenerRigSource() = default;
    // Null while the rig does not exist.
    virtual Engine::Transform* LocomotionRigTransform() = 0;
};

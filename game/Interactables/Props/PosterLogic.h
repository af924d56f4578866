#pragma once
// A poster on a wall that tears off when the bird grabs it: its bodies and its mount's come loose under
// physics while the paw keeps the poster. Once torn off it switches itself off. Scene component; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Rigidbody;
}
class GripBase;
class Pickup;

class PosterLogic final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsTornOut() const { return _isTornOut; }

private:
    void OnGrab(GripBase* grip, bool left);

    bool _isTornOut = false;
    Engine::Ref<Pickup> _pickup;
    std::vector<Engine::Ref<Engine::Rigidbody>> _rigidbodies;
    std::vector<Engine::ScopedConnection> _connections;
};

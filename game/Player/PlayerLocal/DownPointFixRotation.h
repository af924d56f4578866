#pragma once
// Keeps its object turned like the player's rig each frame. Scene component; main thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

class DownPointFixRotation final : public Engine::Behaviour
{
public:
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::Transform> _playerRig;
};

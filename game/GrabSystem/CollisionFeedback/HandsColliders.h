#pragma once
// Lets chosen colliders pass through both paws: it knows each paw's colliders (on its colliders parent and
// the active objects below, taken at creation) and has the physics ignore contacts between them and a given
// collider. A scene component beside the paws; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Collider;
}

namespace Velmora::VR
{

class HandsColliders final : public Engine::Behaviour
{
public:
    Engine::GameObject* LeftHand() const { return _leftHand.Get(); }
    Engine::GameObject* RightHand() const { return _rightHand.Get(); }

    void IgnoreCollision(Engine::Collider& collider);
    void IgnoreCollision(const std::vector<Engine::Collider*>& colliders);

    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::GameObject> _leftHand;
    Engine::Ref<Engine::GameObject> _rightHand;
    Engine::Ref<Engine::GameObject> _leftHandCollidersParent;
    Engine::Ref<Engine::GameObject> _rightHandCollidersParent;
    std::vector<Engine::Ref<Engine::Collider>> _leftHandColliders;
    std::vector<Engine::Ref<Engine::Collider>> _rightHandColliders;
};

} // namespace Velmora::VR

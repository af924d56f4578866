#pragma once
// Marks a collider that presses paw buttons (the bird's paw) and records where it stood at the end of the
// previous frame, which the buttons read to tell a press from the front. On the collider's object; main thread,
// late pass.

#include "GrabSystem/HandType.h"

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace Velmora::VR
{

class UICollider final : public Engine::Behaviour
{
public:
    HandType Hand = HandType::None;

    void Awake() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    // World space.
    const Engine::Vector3& PreviousPosition() const { return _previousPosition; }

private:
    Engine::Vector3 _previousPosition{0.0f};
};

} // namespace Velmora::VR

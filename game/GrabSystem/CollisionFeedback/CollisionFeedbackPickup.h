#pragma once
// Collision feedback of a pickup: a hard hit sounds and shows its effect, and pushes the pickup back only
// while a paw holds it by its main grip. A pickup without a main grip is never pushed. On the pickup's
// object; main thread, after the physics step.

#include "GrabSystem/CollisionFeedback/CollisionFeedbackBase.h"

#include "engine/core/Ref.h"

class Pickup;

namespace Velmora::VR
{

class CollisionFeedbackPickup final : public CollisionFeedbackBase
{
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Pickup> _pickup;
};

} // namespace Velmora::VR

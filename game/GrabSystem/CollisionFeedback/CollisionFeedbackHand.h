#pragma once
// Collision feedback of a paw's body: every hard hit pushes the paw back. On the paw's physical object;
// main thread, after the physics step.

#include "GrabSystem/CollisionFeedback/CollisionFeedbackBase.h"

namespace Velmora::VR
{

class CollisionFeedbackHand final : public CollisionFeedbackBase
{
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void Serialize(Engine::Archive& archive) override;

private:
    bool _isLeftHand = false;
};

} // namespace Velmora::VR

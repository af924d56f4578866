#pragma once
// Tears a pickup out of the paw when the joint it hangs on is loaded too hard: while its grip is held by the
// right paw and the joint's force reaches the ungrab force, the grabber lets go. A component on the pickup;
// main thread, each frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Joint;
}
class GripBase;
class HandsGrabber;

class ForceUngrip final : public Engine::Behaviour
{
public:
    void Construct(HandsGrabber* handsGrabber);

    void Awake() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<GripBase> _grip;
    Engine::Ref<Engine::Joint> _joint;
    float _ungrabForce = 50.0f;
    float _ungrabForceSqr = 2500.0f;
    HandsGrabber* _handsGrabber = nullptr;
};

#pragma once
// How closely a grabbed body part follows the animation: when a paw grabs one of the actor's bodies, the mixer
// bones of the body part holding it get the target accuracy multipliers, and get 1 back when that paw moves on.
// On the actor, beside its ragdoll module; main thread, in the paw grabbers' events.

#include "GrabSystem/HandType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <map>
#include <vector>

namespace Engine
{
class Rigidbody;
}
class RagdollModule;

class RagdollBonesAccuracy final : public Engine::Behaviour
{
public:
    // The bodies of one part of the physical skeleton (an arm, a leg, the head).
    struct BodyPart
    {
        std::vector<Engine::Ref<Engine::Rigidbody>> Bones;

        void Serialize(Engine::Archive& archive);
    };

    void Construct(RagdollModule& ragdollModule);
    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

    void GrabBodypartAccuracy(Engine::Rigidbody* grabbedBone, HandType handType);
    void UngrabBodypartAccuracy(HandType handType);
    void SetAccuracy(const BodyPart& bodypart, float positionAccuracy, float rotationAccuracy);

    // The index in the part list of what `handType` holds, or -1.
    int GrabbedPart(HandType handType) const;
    const std::vector<BodyPart>& BodyParts() const { return _bodyparts; }

private:
    float _targetPositionAccuracy = 0.0f;
    float _targetRotationAccuracy = 0.0f;
    std::vector<BodyPart> _bodyparts;
    // Part index per hand, -1 for none.
    std::map<HandType, int> _grabbing;
    RagdollModule* _ragdollModule = nullptr;
};

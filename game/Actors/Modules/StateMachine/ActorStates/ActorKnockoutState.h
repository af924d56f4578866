#pragma once
// The knock-out state (id 1): the actor lies in its ragdoll until the root bone has stayed slower than the
// check speed, with no body part held by the paw, for the check time; then it stands up (id 2). Effects
// that hold the actor down reset that calm time. The eyes stay shut while it lies. Main thread only.

#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"

class RagdollModule;

namespace Velmora::Actors
{

class BodyReferencesModule;
class EyesModule;

class ActorKnockoutState final : public StateBase
{
public:
    void Construct(RagdollModule& ragdollModule, BodyReferencesModule& bodyReferences, EyesModule* eyes)
    {
        _ragdollModule = &ragdollModule;
        _bodyReferences = &bodyReferences;
        _eyes = eyes;
    }
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return ActorStatesBase::Knockout; }
    void OnInitializeState() override {}
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return false; }
    void OnUpdateState(float delta) override;
    void OnEndState(bool) override;

    void ResetTimer() { _calmTime = 0.0f; }
    float CalmTime() const { return _calmTime; }

private:
    bool IsHeld() const;

    // Seconds of calm before standing up.
    float _checkTime = 3.0f;
    // Metres per second and degrees per second below which the root bone counts as calm.
    float _checkSpeed = 0.3f;
    float _checkAngularSpeed = 30.0f;
    float _calmTime = 0.0f;
    RagdollModule* _ragdollModule = nullptr;
    BodyReferencesModule* _bodyReferences = nullptr;
    EyesModule* _eyes = nullptr;
};

} // namespace Velmora::Actors

#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"

#include "Actors/Modules/Attention/EyesModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GrabSystem/Pickup.h"

#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <numbers>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorKnockoutState)

void ActorKnockoutState::Serialize(Engine::Archive& archive)
{
    archive.Field("_checkTime", _checkTime);
    archive.Field("_checkSpeed", _checkSpeed);
    archive.Field("_checkAngularSpeed", _checkAngularSpeed);
}

void ActorKnockoutState::OnStartState()
{
    _calmTime = 0.0f;
    if (_ragdollModule != nullptr)
        _ragdollModule->ActivateRagdoll();
    if (_eyes != nullptr)
        _eyes->ToggleForceEyesClose(true);
}

void ActorKnockoutState::OnEndState(bool)
{
    if (_eyes != nullptr)
        _eyes->ToggleForceEyesClose(false);
}

bool ActorKnockoutState::IsHeld() const
{
    if (_bodyReferences != nullptr)
        for (const auto& pickup : _bodyReferences->Pickups())
            if (pickup && pickup->CheckIsGrabbed())
                return true;
    return false;
}

void ActorKnockoutState::OnUpdateState(float delta)
{
    Engine::Rigidbody* root = _ragdollModule != nullptr ? _ragdollModule->RootBone() : nullptr;
    bool calm = !IsHeld();
    if (calm && root != nullptr)
        calm = Engine::Magnitude(root->GetVelocity()) < _checkSpeed &&
               Engine::Magnitude(root->GetAngularVelocity()) * 180.0f / std::numbers::pi_v<float> < _checkAngularSpeed;
    _calmTime = calm ? _calmTime + delta : 0.0f;
    if (_calmTime >= _checkTime)
        StateMachine()->ChangeState(ActorStatesBase::Standup);
}

} // namespace Velmora::Actors

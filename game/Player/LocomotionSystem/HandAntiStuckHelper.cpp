/*
 * Frees a stuck hand once requests to do so have come in often enough. TryToResetSoft builds up
 * power that Update drains, and past a threshold ResetSoft moves the hand toward the body, starts
 * the paw's recovery routine and blocks input for a while. Awake and Start must run first, since
 * they look up the collider controller and allow input.
 */
#include "Player/LocomotionSystem/HandAntiStuckHelper.h"

#include "Player/LocomotionSystem/HandColliderController.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerLocal/PawAntiStuck.h"
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::HandAntiStuckHelper;
BIRDTOWN_REGISTER_COMPONENT(HandAntiStuckHelper)

namespace Velmora::VR::Locomotion
{

void HandAntiStuckHelper::Serialize(Engine::Archive& archive)
{
    archive.Field("locomotion", locomotion);
    archive.Field("pidController", pidController);
    archive.Field("pawAntiStuck", pawAntiStuck);
    archive.Field("resetDuration", resetDuration);
    archive.Field("resetAccumulation", resetAccumulation);
}

void HandAntiStuckHelper::Awake()
{
    _handColliderController = GetComponent<HandColliderController>();
}

void HandAntiStuckHelper::Start()
{
    _canReadInput = true;
    if (const VisualHandPID* pid = pidController.Get())
    {
        _targetMoveFrequency = pid->MoveFrequency;
        _targetMoveDamping = pid->MoveDamping;
    }
}

bool HandAntiStuckHelper::IsAntistuckWorking() const
{
    const PawAntiStuck* paw = pawAntiStuck.Get();
    return paw != nullptr && paw->IsAntiStuckCoroutineWorked();
}

void HandAntiStuckHelper::Update()
{
    const float step = GetWorld().GetTime().FixedDeltaTime();
    if (_softResetPower > 0.0f)
        _softResetPower -= step;
    if (!_canReadInput)
    {
        _canReadInputTimer -= step;
        if (_canReadInputTimer < 0.0f)
            _canReadInput = true;
    }
}

// A request adds two steps and an Update takes one away, so only repeated requests reach the
// limit. With a step of 0.02, a limit of 0.09 and one request per Update, the power at each check
// is 0.04, 0.06, 0.08 and 0.10, and the fourth triggers the reset.
void HandAntiStuckHelper::TryToResetSoft(const Engine::Vector3& hitInfoPoint, const Engine::Vector3& bodyDirection)
{
    _softResetPower += 2.0f * GetWorld().GetTime().FixedDeltaTime();
    if (_softResetPower > resetAccumulation)
        ResetSoft(hitInfoPoint, bodyDirection, resetDuration);
}

void HandAntiStuckHelper::ResetSoft(const Engine::Vector3& preferredPosition, const Engine::Vector3& directionToBody,
                                    float resetTime)
{
    const HandColliderController* colliders = _handColliderController.Get();
    const Engine::SphereCollider* trigger = colliders != nullptr ? colliders->TriggerCollider() : nullptr;
    const Locomotion* body = locomotion.Get();
    // The shift is the trigger sphere's scaled diameter: radius 0.05 at scale 2 gives 0.2 m from
    // the hit point toward the body. Without a trigger it is 0.
    const float d =
        2.0f * (trigger != nullptr ? trigger->GetRadius() : 0.0f) * (body != nullptr ? body->ScaleFactor() : 1.0f);
    GetTransform().SetPosition(preferredPosition + directionToBody * d);
    if (PawAntiStuck* paw = pawAntiStuck.Get())
        StartRoutine(paw->ResetStuckHandsCoroutine(0.0f));
    // Update lifts the block once the timer falls below zero. Clearing the power makes the next
    // reset build up from nothing.
    _canReadInput = false;
    _canReadInputTimer = resetTime;
    _speedRise = 0.0f;
    _softResetPower = 0.0f;
}

} // namespace Velmora::VR::Locomotion

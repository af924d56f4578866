#include "GrabSystem/CollisionFeedback/CollisionFeedbackPickup.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Player/Input/IPlayerInputFacade.h"

#include "engine/serialization/Archive.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(CollisionFeedbackPickup)

void CollisionFeedbackPickup::OnCollisionEnter(const Engine::Collision& collision)
{
    // No pickup or no main grip means nothing holds it: the hit still sounds, nothing is pushed.
    const Pickup* pickup = _pickup.Get();
    const GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    DoFeedback(collision, grip != nullptr && grip->IsGrabbedLeft(), grip != nullptr && grip->IsGrabbedRight());
}

void CollisionFeedbackPickup::Serialize(Engine::Archive& archive)
{
    CollisionFeedbackBase::Serialize(archive);
    archive.Field("_pickup", _pickup);
}

} // namespace Velmora::VR

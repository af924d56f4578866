/*
 * Passes each collision of a paw's body to the shared feedback with exactly one side flag set, so
 * the push is never withheld for want of a holder.
 */
#include "GrabSystem/CollisionFeedback/CollisionFeedbackHand.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Player/Input/IPlayerInputFacade.h"

#include "engine/serialization/Archive.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(CollisionFeedbackHand)

void CollisionFeedbackHand::OnCollisionEnter(const Engine::Collision& collision)
{
    DoFeedback(collision, _isLeftHand, !_isLeftHand);
}

void CollisionFeedbackHand::Serialize(Engine::Archive& archive)
{
    CollisionFeedbackBase::Serialize(archive);
    archive.Field("_isLeftHand", _isLeftHand);
}

} // namespace Velmora::VR

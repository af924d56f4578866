/*
 * Resolves three components of the serialized opposite paw once, in Awake, so that users of this
 * link can read them without a search; with no paw assigned, the three references are left as they
 * were.
 */
#include "Player/PlayerLocal/OppositePawLink.h"

#include "Player/PlayerLocal/Climb.h"
#include "Player/PlayerLocal/MovementLikeIceCube.h"
#include "Player/PlayerLocal/StepClimb.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(OppositePawLink)

void OppositePawLink::Serialize(Engine::Archive& archive)
{
    archive.Field("_oppositePaw", _oppositePaw);
}

void OppositePawLink::Awake()
{
    Engine::GameObject* paw = _oppositePaw.Get();
    if (paw == nullptr)
        return;
    Movement = paw->GetComponent<MovementLikeIceCube>();
    Climb = paw->GetComponent<::Climb>();
    StepClimb = paw->GetComponent<::StepClimb>();
}

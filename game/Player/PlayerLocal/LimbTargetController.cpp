/*
 * Ticks three lists of followers from a single Update, which fixes their order within the frame
 * instead of leaving it to the order in which components run. The four remaining lists are only
 * serialized.
 */
#include "Player/PlayerLocal/LimbTargetController.h"

#include "GeneralTools/FollowService/SmoothFollower.h"
#include "GeneralTools/FollowService/TransformLerper.h"
#include "Player/PlayerLocal/LegIKLenghtCorrector.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(LimbTargetController)

void LimbTargetController::Serialize(Engine::Archive& archive)
{
    archive.Field("_legsFlyFollowers", _legsFlyFollowers);
    archive.Field("_legsInteractableFollowers", _legsInteractableFollowers);
    archive.Field("_legsPidTargets", _legsPidTargets);
    archive.Field("_legIKLenghtCorrectors", _legIKLenghtCorrectors);
    archive.Field("_wingsFlyFollowers", _wingsFlyFollowers);
    archive.Field("_wingsIKTargets", _wingsIKTargets);
    archive.Field("_wingsIKLenghtCorrectors", _wingsIKLenghtCorrectors);
}

void LimbTargetController::Update()
{
    // The order of this list is the order of the ticks. Going through pointers avoids copying the
    // vectors. Empty or lost references are skipped, and a follower entered twice would tick twice
    // in one frame.
    for (const auto* list : {&_legsFlyFollowers, &_legsInteractableFollowers, &_wingsFlyFollowers})
        for (const Engine::Ref<TransformLerper>& follower : *list)
            if (TransformLerper* lerper = follower.Get())
                lerper->Tick();
}

/*
 * Measures a leg against its hand target and feeds the result to the IK constraint as its length
 * multiplier. It runs in the late pass, so it sees the positions that the frame's Update calls
 * have left.
 */
#include "Player/PlayerLocal/LegIKLenghtCorrector.h"

#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(LegIKLenghtCorrector)

void LegIKLenghtCorrector::Serialize(Engine::Archive& archive)
{
    archive.Field("HandTarget", HandTarget);
    archive.Field("_shoulderTarget", _shoulderTarget);
    archive.Field("_forearmTarget", _forearmTarget);
    archive.Field("_legIK", _legIK);
    archive.Field("_correction", _correction);
    archive.Field("_minLength", _minLength);
    archive.Field("_distance", _distance);
}

void LegIKLenghtCorrector::LateUpdate()
{
    const Engine::Transform* hand = HandTarget.Get();
    const Engine::Transform* shoulder = _shoulderTarget.Get();
    const Engine::Transform* forearm = _forearmTarget.Get();
    if (hand == nullptr || shoulder == nullptr || forearm == nullptr)
        return;
    // With distances of 0.5 to the shoulder and 0.3 to the forearm, a correction of 1.4 gives 0.4.
    // The value is kept before the minimum is applied, so Distance() can return less than the leg
    // receives: 0.03 is kept while 0.2 is used.
    _distance = Engine::Distance(hand->GetPosition(), shoulder->GetPosition()) * _correction -
                Engine::Distance(hand->GetPosition(), forearm->GetPosition());
    if (Engine::TwoBoneIKConstraint* leg = _legIK.Get())
        leg->lengthMultiplier = std::max(_distance, _minLength);
}

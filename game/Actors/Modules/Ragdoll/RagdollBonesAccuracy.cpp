/*
 * Changes how closely a body part's mixer bones follow the animation while a hand holds it. A grab
 * looks up the part that lists the grabbed body, restores the hand's previous part and applies the
 * target multipliers; a release restores 1. The per-hand record of part indices links the two
 * calls and lets both hands share one part.
 */
#include "Actors/Modules/Ragdoll/RagdollBonesAccuracy.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"

#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(RagdollBonesAccuracy)

void RagdollBonesAccuracy::BodyPart::Serialize(Engine::Archive& archive)
{
    archive.Field("Bones", Bones);
}

void RagdollBonesAccuracy::Construct(RagdollModule& ragdollModule)
{
    _ragdollModule = &ragdollModule;
}

void RagdollBonesAccuracy::Awake()
{
    _grabbing[HandType::Left] = -1;
    _grabbing[HandType::Right] = -1;
}

int RagdollBonesAccuracy::GrabbedPart(HandType handType) const
{
    auto it = _grabbing.find(handType);
    return it != _grabbing.end() ? it->second : -1;
}

void RagdollBonesAccuracy::SetAccuracy(const BodyPart& bodypart, float positionAccuracy, float rotationAccuracy)
{
    BlendollMixer* mixer = _ragdollModule != nullptr ? _ragdollModule->GetBlendollMixer() : nullptr;
    if (mixer == nullptr)
        return;
    // Bones are matched by body identity; the null test keeps an empty reference from matching a
    // mixer bone that has no body.
    for (const Engine::Ref<Engine::Rigidbody>& body : bodypart.Bones)
        for (BlendollMixer::Bone& bone : mixer->Bones())
            if (body.Get() != nullptr && bone.rigidbody.Get() == body.Get())
                bone.SetAccuracyMultiplier(positionAccuracy, rotationAccuracy);
}

void RagdollBonesAccuracy::GrabBodypartAccuracy(Engine::Rigidbody* grabbedBone, HandType handType)
{
    // Stays -1 for a null body or one that no part lists. The first part that lists the body wins.
    int part = -1;
    for (size_t i = 0; i < _bodyparts.size() && part < 0; ++i)
        for (const Engine::Ref<Engine::Rigidbody>& body : _bodyparts[i].Bones)
            if (grabbedBone != nullptr && body.Get() == grabbedBone)
            {
                part = static_cast<int>(i);
                break;
            }
    // The other hand's different part keeps the change and this grab is not recorded.
    for (const auto& [hand, held] : _grabbing)
        if (hand != handType && held >= 0 && held != part)
            return;
    const int previous = GrabbedPart(handType);
    if (part == previous && part >= 0)
        return;
    // Restoring cannot undo the other hand's change: had that hand held this previous part, the
    // loop above would have returned.
    if (previous >= 0)
        SetAccuracy(_bodyparts[static_cast<size_t>(previous)], 1.0f, 1.0f);
    if (part >= 0)
        SetAccuracy(_bodyparts[static_cast<size_t>(part)], _targetPositionAccuracy, _targetRotationAccuracy);
    _grabbing[handType] = part;
}

void RagdollBonesAccuracy::UngrabBodypartAccuracy(HandType handType)
{
    const int held = GrabbedPart(handType);
    if (held < 0)
        return;
    // A part held by both hands keeps its multipliers until the second release. With both on part
    // 2, the first release finds 2 and 2 and restores nothing; the second finds -1 and 2 and
    // restores. The comparison must therefore come before this hand's entry is cleared.
    if (GrabbedPart(HandType::Left) != GrabbedPart(HandType::Right))
        SetAccuracy(_bodyparts[static_cast<size_t>(held)], 1.0f, 1.0f);
    _grabbing[handType] = -1;
}

void RagdollBonesAccuracy::Serialize(Engine::Archive& archive)
{
    archive.Field("_targetPositionAccuracy", _targetPositionAccuracy);
    archive.Field("_targetRotationAccuracy", _targetRotationAccuracy);
    archive.Field("_bodyparts", _bodyparts);
}

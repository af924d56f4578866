/*
 * Funnels the three engine passes into one copy routine, each behind its own flag. With several
 * flags set the copy runs in each of those passes, and the latest one stands.
 */
#include "Player/LocomotionSystem/TransformRepeater.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

using Velmora::TransformRepeater;
BIRDTOWN_REGISTER_COMPONENT(TransformRepeater)

namespace Velmora
{

void TransformRepeater::Serialize(Engine::Archive& archive)
{
    archive.Field("Target", Target);
    archive.Field("UseLocalSpace", UseLocalSpace);
    archive.Field("UseUpdate", UseUpdate);
    archive.Field("UseFixedUpdate", UseFixedUpdate);
    archive.Field("UseLateUpdate", UseLateUpdate);
    archive.Field("InheritScale", InheritScale);
}

void TransformRepeater::Update()
{
    if (UseUpdate)
        Repeat();
}

void TransformRepeater::FixedUpdate()
{
    if (UseFixedUpdate)
        Repeat();
}

void TransformRepeater::LateUpdate()
{
    if (UseLateUpdate)
        Repeat();
}

void TransformRepeater::Repeat()
{
    const Engine::Transform* target = Target.Get();
    if (target == nullptr)
        return;
    // Local values are copied as numbers, each relative to its own parent: a target at local x 1
    // under a parent at x 5 puts this object at x 1 under a parent at the origin.
    if (UseLocalSpace)
        GetTransform().SetLocalPositionAndRotation(target->GetLocalPosition(), target->GetLocalRotation());
    else
        GetTransform().SetPositionAndRotation(target->GetPosition(), target->GetRotation());
    if (InheritScale)
        GetTransform().SetLocalScale(target->GetLocalScale());
}

} // namespace Velmora

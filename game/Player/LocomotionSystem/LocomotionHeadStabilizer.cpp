/*
 * Takes the head pose from the rig's RawInput and writes it to the rig's Head in each Update. If
 * the rig or either transform is missing, the head keeps its last pose.
 */
#include "Player/LocomotionSystem/LocomotionHeadStabilizer.h"

#include "Player/LocomotionSystem/LocomotionRig.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

using Velmora::VR::Locomotion::LocomotionHeadStabilizer;
BIRDTOWN_REGISTER_COMPONENT(LocomotionHeadStabilizer)

namespace Velmora::VR::Locomotion
{

void LocomotionHeadStabilizer::Serialize(Engine::Archive& archive)
{
    archive.Field("locomotionRig", locomotionRig);
}

void LocomotionHeadStabilizer::Update()
{
    const LocomotionRig* rig = locomotionRig.Get();
    if (rig == nullptr)
        return;
    Engine::Transform* head = rig->Head();
    const Engine::Transform* raw = rig->RawInput().Head.Get();
    // Local values are copied, so the two world poses agree only while both parents share the same
    // pose.
    if (head != nullptr && raw != nullptr)
        head->SetLocalPositionAndRotation(raw->GetLocalPosition(), raw->GetLocalRotation());
}

} // namespace Velmora::VR::Locomotion

/*
 * Copies the world pose of each paw's source onto the paw in LateUpdate. Awake points the sources
 * at the default goals; the Target and Untarget calls replace a source together with the base
 * class's current goal, so a change shows at the next LateUpdate.
 */
#include "GrabSystem/HandPoses/HandsConstraintTargeter.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(HandsConstraintTargeter)

void HandsConstraintTargeter::Awake()
{
    // A paw that is not set gets no source here.
    _sourceLeft = _handLeft.Get() != nullptr ? _handGoalDefaultLeft.Get() : nullptr;
    _sourceRight = _handRight.Get() != nullptr ? _handGoalDefaultRight.Get() : nullptr;
}

void HandsConstraintTargeter::TargetHandLeft(Engine::Transform& target)
{
    _handGoalCurrentLeft = &target;
    _sourceLeft = &target;
}

void HandsConstraintTargeter::TargetHandRight(Engine::Transform& target)
{
    _handGoalCurrentRight = &target;
    _sourceRight = &target;
}

void HandsConstraintTargeter::UntargetHandLeft()
{
    _handGoalCurrentLeft = _handGoalDefaultLeft;
    _sourceLeft = _handGoalDefaultLeft;
}

void HandsConstraintTargeter::UntargetHandRight()
{
    _handGoalCurrentRight = _handGoalDefaultRight;
    _sourceRight = _handGoalDefaultRight;
}

void HandsConstraintTargeter::LateUpdate()
{
    // Targeting does not check that the paw is set, and untargeting may bring in a default goal
    // that is not, so both ends are tested here. A paw without a source keeps its pose.
    for (auto [hand, source] :
         {std::pair{_handLeft.Get(), _sourceLeft.Get()}, std::pair{_handRight.Get(), _sourceRight.Get()}})
        if (hand != nullptr && source != nullptr)
            hand->SetPositionAndRotation(source->GetPosition(), source->GetRotation());
}

void HandsConstraintTargeter::Serialize(Engine::Archive& archive)
{
    archive.Field("_handLeft", _handLeft);
    archive.Field("_handRight", _handRight);
    archive.Field("_handGoalDefaultLeft", _handGoalDefaultLeft);
    archive.Field("_handGoalDefaultRight", _handGoalDefaultRight);
}

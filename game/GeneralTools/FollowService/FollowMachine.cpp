/*
 * Holds the registered followers in parallel containers where one index means the same follower in
 * each. Registering appends to all of them and removing swaps the last element into the hole in
 * all of them, so the indices stay aligned. Update first copies the target poses, then moves the
 * followers from those copies.
 */
#include "GeneralTools/FollowService/FollowMachine.h"

#include "GeneralTools/FollowService/FollowJob.h"
#include "GeneralTools/FollowService/TransformsCopyJob.h"

FollowMachine::FollowMachine()
    : _targetTransforms(InitialCapacity, Engine::Allocator::Persistent),
      _followCommands(InitialCapacity, Engine::Allocator::Persistent), _followerTransforms(InitialCapacity),
      _targetTransformsArray(InitialCapacity), _isCreated(true)
{
}

FollowMachine::~FollowMachine()
{
    Dispose();
}

void FollowMachine::RegisterFollower(FollowScript& followScript)
{
    if (!_isCreated)
        return;
    _followers.Add(&followScript);
    _followerTransforms.Add(&followScript.GetTransform());
    _targetTransformsArray.Add(followScript.FollowTarget.Get());
    // A placeholder that keeps this list as long as the others; the copy pass in Update works on
    // it before the follow job reads it.
    _targetTransforms.Add(Engine::TransformAccess());
    FollowCommand command;
    command.parameters = followScript.BuildParameters();
    // Read after the target was added, so it is the new slot: with 3 followers already registered
    // it is 3.
    command.targetId = _targetTransformsArray.Length() - 1;
    command.positionLerpFactor = followScript.PositionLerpFactor;
    command.rotationLerpFactor = followScript.RotationLerpFactor;
    _followCommands.Add(command);
}

void FollowMachine::RemoveFollower(FollowScript& followScript)
{
    if (!_isCreated)
        return;
    // The index found here is reused for the other four containers, which must all use the same
    // swap-back removal. Removing slot 1 of 4 moves slot 3 into it, and that command's targetId
    // changes from 3 to 1.
    const int index = _followers.RemoveSwapBack(&followScript);
    if (index == -1)
        return;
    _followerTransforms.RemoveAtSwapBack(index);
    _targetTransformsArray.RemoveAtSwapBack(index);
    _targetTransforms.RemoveAtSwapBack(index);
    _followCommands.RemoveAtSwapBack(index);
    // The command moved into the hole keeps pointing at its own target, which moved with it.
    if (index < _followCommands.Length())
        _followCommands[index].targetId = index;
}

void FollowMachine::Update()
{
    if (!_isCreated)
        return;
    // Copying every target before any follower moves means that a target which is itself a
    // follower is read at its pose from before this pass, whatever the registration order.
    const TransformsCopyJob copyJob{_targetTransforms};
    _targetTransformsArray.RunReadOnly([&copyJob](int index, const Engine::TransformAccess& transform)
                                       { copyJob.Execute(index, transform); });
    const FollowJob followJob{_followCommands, _targetTransforms};
    _followerTransforms.Run([&followJob](int index, Engine::TransformAccess& transform)
                            { followJob.Execute(index, transform); });
}

void FollowMachine::Dispose()
{
    if (!_isCreated)
        return;
    // Once the flag is down, registering, removing and updating return early, and the destructor
    // does not dispose the containers again after an explicit Dispose.
    _isCreated = false;
    _followerTransforms.Dispose();
    _targetTransformsArray.Dispose();
    _targetTransforms.Dispose();
    _followCommands.Dispose();
    _followers.Clear();
}

#pragma once
// The followers of one pass kind and their targets, mirrored slot for slot in five parallel arrays; each
// Update copies the targets' poses and moves every follower in two tight loops, at once on the calling
// thread. Owned by FollowService; main thread only.

#include "GeneralTools/FollowService/FollowCommand.h"
#include "GeneralTools/FollowService/FollowScript.h"
#include "GeneralTools/StaticList/StaticList.h"

#include "engine/di/Lifecycle.h"
#include "engine/jobs/NativeList.h"
#include "engine/jobs/TransformAccessArray.h"

class FollowMachine final : public Engine::IDisposable
{
public:
    static constexpr int InitialCapacity = 128;

    FollowMachine();
    ~FollowMachine() override;

    void RegisterFollower(FollowScript& followScript);
    void RemoveFollower(FollowScript& followScript);
    void Update();
    // Releases the arrays; afterwards registration, removal and updates do nothing.
    void Dispose() override;

    int Count() const { return _followers.Length(); }
    // Read access for checks of the slot invariant.
    const Engine::NativeList<FollowCommand>& Commands() const { return _followCommands; }
    FollowScript* FollowerAt(int slot) const { return slot < _followers.Length() ? _followers[slot] : nullptr; }

private:
    StaticList<FollowScript> _followers{InitialCapacity};
    Engine::NativeList<Engine::TransformAccess> _targetTransforms;
    Engine::NativeList<FollowCommand> _followCommands;
    Engine::TransformAccessArray _followerTransforms;
    Engine::TransformAccessArray _targetTransformsArray;
    bool _isCreated = false;
};

#pragma once
// Moves one follower towards its target's copied pose by the follower's command. Run by its FollowMachine
// on the calling thread over the followers' transforms.

#include "GeneralTools/FollowService/FollowCommand.h"

#include "engine/jobs/NativeList.h"
#include "engine/jobs/TransformAccessArray.h"

struct FollowJob
{
    Engine::NativeList<FollowCommand> commands;
    Engine::NativeList<Engine::TransformAccess> targets;

    void Execute(int index, Engine::TransformAccess& follower) const;
};

#pragma once
// Copies each target's access record into the array the follow job reads, slot for slot. Run by its
// FollowMachine on the calling thread.

#include "engine/jobs/NativeList.h"
#include "engine/jobs/TransformAccessArray.h"

struct TransformsCopyJob
{
    Engine::NativeList<Engine::TransformAccess> targets;

    void Execute(int index, const Engine::TransformAccess& transform) const { targets[index] = transform; }
};

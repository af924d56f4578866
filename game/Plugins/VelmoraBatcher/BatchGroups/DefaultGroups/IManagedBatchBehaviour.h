#pragma once
// An element that batch areas hand to groups: its sleep flag, its distance-check agent, its material
// tag, and forced wake and sleep. Main thread only.

#include "GeneralTools/ScriptableEnum/BatchGroupMaterial.h"

#include "engine/core/Ref.h"

class DistanceCheckAgent;

namespace Engine
{
class Behaviour;
}

class IManagedBatchBehaviour
{
public:
    virtual ~IManagedBatchBehaviour() = default;

    virtual bool IsSleeping() const = 0;
    virtual void SetIsSleeping(bool sleeping) = 0;
    virtual DistanceCheckAgent* GetDistanceCheckAgent() const = 0;
    virtual void SetDistanceCheckAgent(DistanceCheckAgent* agent) = 0;
    virtual const BatchGroupMaterial& GroupMaterial() const = 0;
    virtual void SetGroupMaterial(const BatchGroupMaterial& material) = 0;
    virtual void ForceWake() = 0;
    virtual void ForceSleep() = 0;
    // How many forced sleeps it has had: a cooldown started before the latest one leaves its flag alone.
    virtual int ForcedSleepCount() const = 0;
    // The component itself, for routines and lookups.
    virtual Engine::Behaviour& AsBehaviour() = 0;
};

#pragma once
// A piece of still scenery that merges like a default element but keeps the light the scene's probes
// give at the centre of its renderer's bounds, so its merged copy is lit by its own sample rather than
// one for the whole group. The sample is taken when it joins its group and again at each rebuild that
// includes it. Enabling and disabling its object wake it into and put it out of its group, unless it
// sleeps. Its agent is the nearest distance-check agent on it or above it. A component; main thread only.

#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/IManagedBatchBehaviour.h"
#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/SHData.h"
#include "Plugins/VelmoraBatcher/Core/Instancing/BatchableInstancingBehaviour.h"
#include "Plugins/VelmoraBatcher/Core/Selector/TransformBasedBatchSharedData.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class IlluminatedBatchElement
    : public Velmora::Batcher::BatchableInstancingBehaviour<Velmora::Batcher::TransformBasedBatchSharedData, SHData>,
      public IManagedBatchBehaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsSleeping() const override { return _isSleeping; }
    void SetIsSleeping(bool sleeping) override { _isSleeping = sleeping; }
    DistanceCheckAgent* GetDistanceCheckAgent() const override { return _distanceCheckAgent.Get(); }
    void SetDistanceCheckAgent(DistanceCheckAgent* agent) override;
    const BatchGroupMaterial& GroupMaterial() const override { return _groupMaterial; }
    void SetGroupMaterial(const BatchGroupMaterial& material) override { _groupMaterial = material; }
    void ForceWake() override;
    void ForceSleep() override;
    Engine::Behaviour& AsBehaviour() override { return *this; }
    int ForcedSleepCount() const override { return _forcedSleeps; }

    // The probe light at the world centre of the renderer's bounds, packed; the scene's flat ambient when
    // the scene has no probes.
    SHData CalculateSHData() const;
    void OnElementWillBeBatched() override;

    Engine::Event<IlluminatedBatchElement&> OnWakeUp;
    Engine::Event<IlluminatedBatchElement&> OnSleep;

protected:
    Velmora::Batcher::TransformBasedBatchSharedData CreateDefaultSharedData() override;
    SHData CreateDefaultInstanceData() override { return CalculateSHData(); }
    void OnAwake() override;

private:
    bool _isSleeping = false;
    int _forcedSleeps = 0;
    BatchGroupMaterial _groupMaterial;
    Engine::Ref<DistanceCheckAgent> _distanceCheckAgent;
};

#pragma once
// A piece of still scenery that merges into the default group of its material once it has not moved
// for a while. Enabling and disabling its object wake it into and put it out of its group, unless it
// sleeps (a de-batch area holds it out). Its agent is the nearest distance-check agent on it or above
// it. A round primitive with screen-size levels can merge the coarser form its renderer draws at a set
// screen size, since a merged mesh has no levels of its own. A component; main thread only.

#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/IManagedBatchBehaviour.h"
#include "Plugins/VelmoraBatcher/Core/BatchableBehaviour.h"
#include "Plugins/VelmoraBatcher/Core/Selector/TransformBasedBatchSharedData.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DefaultBatchElement
    : public Velmora::Batcher::BatchableBehaviour<Velmora::Batcher::TransformBasedBatchSharedData>,
      public IManagedBatchBehaviour
{
public:
    static constexpr float JoinWait = 10.0f;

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
    // Pixels per object unit the merged form is chosen for; 0 merges the full mesh.
    float MergedPixelsPerUnit() const { return _mergedPixelsPerUnit; }
    Engine::Behaviour& AsBehaviour() override { return *this; }
    int ForcedSleepCount() const override { return _forcedSleeps; }

    Engine::Event<DefaultBatchElement&> OnWakeUp;
    Engine::Event<DefaultBatchElement&> OnSleep;

protected:
    Velmora::Batcher::TransformBasedBatchSharedData CreateDefaultSharedData() override;
    void GetGraphicsTargets(Engine::Renderer*& renderer, std::shared_ptr<Engine::Mesh>& mesh) override;
    void OnAwake() override;

private:
    bool _isSleeping = false;
    int _forcedSleeps = 0;
    float _mergedPixelsPerUnit = 0.0f;
    BatchGroupMaterial _groupMaterial;
    Engine::Ref<DistanceCheckAgent> _distanceCheckAgent;
};

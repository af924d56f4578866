#pragma once
// A batch group of still scenery lit by the scene's light probes: merges its illuminated elements like
// the default group (after the same stillness wait), and draws the merged mesh with one probe sample per
// element from "_BatchedInstancesData", so each merged object keeps the light of its own place. Keeps
// which of its managed elements are awake (in the group) and which sleep. A component; main thread only.

#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/IManagedBatchGroup.h"
#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/IlluminatedBatchElement.h"
#include "Plugins/VelmoraBatcher/Core/Instancing/BatchInstancingGroup.h"
#include "Plugins/VelmoraBatcher/Core/Selector/TransformBasedSelectorJob.h"

#include "engine/core/Event.h"

#include <map>
#include <vector>

namespace Engine
{
class MeshFilter;
}

class IlluminatedBatchGroup
    : public Velmora::Batcher::BatchInstancingGroup<IlluminatedBatchElement,
                                                    Velmora::Batcher::TransformBasedBatchSharedData,
                                                    Velmora::Batcher::TransformBasedSelectorJob, SHData>,
      public IManagedBatchGroup
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;

    const BatchGroupMaterial& GroupMaterial() const override { return _groupMaterial; }
    void SetGroupMaterial(const BatchGroupMaterial& material) override { _groupMaterial = material; }
    void SubscribeToBatchElement(Velmora::Batcher::IBatchBehaviour* element) override;
    void AddElementToGroup(Velmora::Batcher::IBatchBehaviour* element) override;
    void UnsubscribeFromBatchElement(Velmora::Batcher::IBatchBehaviour* element) override;
    void RemoveElementFromGroup(Velmora::Batcher::IBatchBehaviour* element) override;
    void OnBatchElementWakeUp(Velmora::Batcher::IBatchBehaviour* element);
    void OnBatchElementSleep(Velmora::Batcher::IBatchBehaviour* element);
    void Dispose() override;

    const std::vector<Engine::Ref<IlluminatedBatchElement>>& ActiveBatchElements() const
    {
        return _activeBatchElements;
    }
    const std::vector<Engine::Ref<IlluminatedBatchElement>>& SleepingBatchElements() const
    {
        return _sleepingBatchElements;
    }
    // The sample of the element in slot `index` of the group, as uploaded at the last rebuild.
    const SHData& InstanceSample(size_t index) const { return InstanceData.at(index); }

protected:
    Velmora::Batcher::TransformBasedSelectorJob
    CreateSelectorJob(int groupIndex, int batchIndex, std::vector<Velmora::Batcher::BatchElementData>& candidates,
                      std::vector<Velmora::Batcher::ElementIndex>& nonBatchableElements,
                      std::vector<int32_t>& hashData) override;
    void OnMeshSetup() override;

private:
    IlluminatedBatchElement& Checked(Velmora::Batcher::IBatchBehaviour* element) const;

    Engine::MeshFilter* _meshFilter = nullptr;
    std::vector<Engine::Ref<IlluminatedBatchElement>> _activeBatchElements;
    std::vector<Engine::Ref<IlluminatedBatchElement>> _sleepingBatchElements;
    BatchGroupMaterial _groupMaterial;
    struct Subscription
    {
        Engine::ScopedConnection wake;
        Engine::ScopedConnection sleep;
    };
    std::map<int, Subscription> _subscriptions; // by element instance id
};

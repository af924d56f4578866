#pragma once
// Merges the intact breakable props it lists (`BatchElements`) into one mesh, drawn by the renderer of
// its own object. Unlike the managed groups it waits for no stillness: every membership change (a join,
// a leave, a sleep, a wake) forces a full rebuild at the next batching turn, and between changes the
// mesh stays as it is. A prop leaves when its break deactivates it; when the last one leaves, the merged
// mesh is emptied. A component; main thread only.

#include "GeneralTools/StaticList/StaticList.h"
#include "Interactables/Breakables/Batching/BreakableBasedSelectorJob.h"
#include "Interactables/Breakables/Batching/BreakableBatchElement.h"

#include "Plugins/VelmoraBatcher/Core/BatchGroup.h"

#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine
{
class MeshFilter;
}

class BreakableBatchGroup : public Velmora::Batcher::BatchGroup<BreakableBatchElement, BreakableBasedBatchSharedData,
                                                                BreakableBasedSelectorJob>
{
public:
    static constexpr int InitialListCapacity = 64;

    void Serialize(Engine::Archive& archive) override;
    void Start() override;

    const BatchGroupMaterial& GroupMaterial() const { return _groupMaterial; }
    void SetBatchElements(std::vector<Engine::Ref<BreakableBatchElement>> elements)
    {
        _batchElements = std::move(elements);
    }

    // Each throws std::logic_error for an element that is no BreakableBatchElement; nothing changes then.
    void SubscribeToBatchElement(Velmora::Batcher::IBatchBehaviour* element);
    void UnsubscribeFromBatchElement(Velmora::Batcher::IBatchBehaviour* element);
    void AddElementToGroup(Velmora::Batcher::IBatchBehaviour* element);
    void RemoveElementFromGroup(Velmora::Batcher::IBatchBehaviour* element);
    void OnBatchElementWakeUp(Velmora::Batcher::IBatchBehaviour* element);
    void OnBatchElementSleep(Velmora::Batcher::IBatchBehaviour* element);

    bool AutoUpdateElementsBatchState() const override { return false; }
    bool SupportLODs() const override { return _enableLODs; }
    void Dispose() override;

    const StaticList<BreakableBatchElement>& ActiveBatchElements() const { return _activeBatchElements; }
    const StaticList<BreakableBatchElement>& SleepingBatchElements() const { return _sleepingBatchElements; }

protected:
    BreakableBasedSelectorJob CreateSelectorJob(int groupIndex, int batchIndex,
                                                std::vector<Velmora::Batcher::BatchElementData>& candidates,
                                                std::vector<Velmora::Batcher::ElementIndex>& nonBatchableElements,
                                                std::vector<int32_t>& hashData) override;
    void OnMeshSetup() override;

private:
    BreakableBatchElement& Checked(Velmora::Batcher::IBatchBehaviour* element) const;

    Engine::MeshFilter* _meshFilter = nullptr;
    std::vector<Engine::Ref<BreakableBatchElement>> _batchElements;
    StaticList<BreakableBatchElement> _activeBatchElements{InitialListCapacity};
    StaticList<BreakableBatchElement> _sleepingBatchElements{InitialListCapacity};
    BatchGroupMaterial _groupMaterial;
    bool _enableLODs = false;
    struct Subscription
    {
        Engine::ScopedConnection wake;
        Engine::ScopedConnection sleep;
    };
    std::map<int, Subscription> _subscriptions; // by element instance id
};

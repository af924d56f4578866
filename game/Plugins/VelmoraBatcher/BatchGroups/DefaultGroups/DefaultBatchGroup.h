#pragma once
// The batch group of still scenery: merges the default elements of its material (and of the further
// materials it lists) that stood still long enough into one mesh, drawn by the renderer of its own
// object through its mesh filter. A group that bakes base colours writes each element's material base
// colour into the merged vertex colours, so elements of plain materials differing only in that colour
// draw in one call with a white material. Keeps which of its managed elements are awake (in the group)
// and which sleep. A component; main thread only.

#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchElement.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/IManagedBatchGroup.h"
#include "Plugins/VelmoraBatcher/Core/BatchGroup.h"
#include "Plugins/VelmoraBatcher/Core/Selector/TransformBasedSelectorJob.h"

#include "engine/core/Event.h"

#include <map>
#include <vector>

namespace Engine
{
class MeshFilter;
}

class DefaultBatchGroup
    : public Velmora::Batcher::BatchGroup<DefaultBatchElement, Velmora::Batcher::TransformBasedBatchSharedData,
                                          Velmora::Batcher::TransformBasedSelectorJob>,
      public IManagedBatchGroup
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;

    const BatchGroupMaterial& GroupMaterial() const override { return _groupMaterial; }
    void SetGroupMaterial(const BatchGroupMaterial& material) override { _groupMaterial = material; }
    bool AcceptsMaterial(const BatchGroupMaterial& material) const override;
    void SetAcceptedMaterials(std::vector<BatchGroupMaterial> materials) { _acceptedMaterials = std::move(materials); }
    bool BakesBaseColor() const { return _bakeBaseColor; }
    void SetBakeBaseColor(bool bake) { _bakeBaseColor = bake; }
    Velmora::Batcher::VertexAttributeFlags GetBaseVertexFlags() const override;
    void SubscribeToBatchElement(Velmora::Batcher::IBatchBehaviour* element) override;
    void AddElementToGroup(Velmora::Batcher::IBatchBehaviour* element) override;
    void UnsubscribeFromBatchElement(Velmora::Batcher::IBatchBehaviour* element) override;
    void RemoveElementFromGroup(Velmora::Batcher::IBatchBehaviour* element) override;
    void OnBatchElementWakeUp(Velmora::Batcher::IBatchBehaviour* element);
    void OnBatchElementSleep(Velmora::Batcher::IBatchBehaviour* element);

    void Dispose() override;
    bool SupportLODs() const override { return _enableLODs; }
    const std::vector<Engine::Ref<DefaultBatchElement>>& ActiveBatchElements() const { return _activeBatchElements; }
    const std::vector<Engine::Ref<DefaultBatchElement>>& SleepingBatchElements() const
    {
        return _sleepingBatchElements;
    }

protected:
    Velmora::Batcher::TransformBasedSelectorJob
    CreateSelectorJob(int groupIndex, int batchIndex, std::vector<Velmora::Batcher::BatchElementData>& candidates,
                      std::vector<Velmora::Batcher::ElementIndex>& nonBatchableElements,
                      std::vector<int32_t>& hashData) override;
    void OnMeshSetup() override;
    void PrepareMeshData(DefaultBatchElement& element, Velmora::Batcher::CustomMeshData& data) override;

private:
    DefaultBatchElement& Checked(Velmora::Batcher::IBatchBehaviour* element) const;

    Engine::MeshFilter* _meshFilter = nullptr;
    std::vector<Engine::Ref<DefaultBatchElement>> _activeBatchElements;
    std::vector<Engine::Ref<DefaultBatchElement>> _sleepingBatchElements;
    BatchGroupMaterial _groupMaterial;
    std::vector<BatchGroupMaterial> _acceptedMaterials;
    bool _bakeBaseColor = false;
    bool _enableLODs = false;
    struct Subscription
    {
        Engine::ScopedConnection wake;
        Engine::ScopedConnection sleep;
    };
    std::map<int, Subscription> _subscriptions; // by element instance id
};

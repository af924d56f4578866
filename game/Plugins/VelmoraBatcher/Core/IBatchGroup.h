#pragma once
// How the batcher drives a batch group each frame: apply its queued membership, say whether it takes
// part, run its selector (TryToBatch), keep its hash and state, and receive its merged mesh. Element
// records travel boxed (std::any) so one contract serves every shared-data type. Main thread only.

#include "Plugins/VelmoraBatcher/Data/BatchElementData.h"
#include "Plugins/VelmoraBatcher/Data/BatchState.h"
#include "Plugins/VelmoraBatcher/Data/VertexAttributeFlags.h"

#include "engine/math/Matrix.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Mesh;
class Renderer;
class Runtime;
} // namespace Engine

namespace Velmora::Batcher
{

class IBatchGroup
{
public:
    virtual ~IBatchGroup() = default;

    virtual const std::string& Name() const = 0;
    virtual const std::shared_ptr<Engine::Mesh>& BatchedMesh() const = 0;
    virtual void SetBatchedMesh(std::shared_ptr<Engine::Mesh> mesh) = 0;
    virtual bool CanBatchGroup() const = 0;
    virtual Engine::Renderer* GroupRenderer() const = 0;
    virtual int ElementsCount() const = 0;
    virtual BatchState GetBatchState() const = 0;
    virtual void SetBatchState(BatchState state) = 0;
    virtual uint64_t Hash() const = 0;
    virtual void SetHash(uint64_t hash) = 0;
    // World to the group's local space: merged vertices live there.
    virtual Engine::Matrix4x4 TransformMatrix() const = 0;
    virtual bool NeedToBeForceReBatched() const = 0;
    virtual void SetNeedToBeForceReBatched(bool value) = 0;
    virtual int GroupInstanceID() const = 0;
    virtual Engine::Runtime& GroupRuntime() const = 0;
    virtual void SetupMesh(std::shared_ptr<Engine::Mesh> mesh) = 0;
    // Throws std::out_of_range outside the element list.
    virtual std::shared_ptr<Engine::Mesh> GetElementMesh(int index) const = 0;
    virtual void UpdateGroup() = 0;
    virtual int AddSharedData(std::any data) = 0;
    // Throws std::logic_error (not supported) unless the group keeps instance records.
    virtual int AddInstanceData(std::any data) = 0;
    virtual int AddMeshData(const CustomMeshData& data) = 0;
    virtual std::any GetSharedDataBoxed(int dataIndex) const = 0;
    virtual void SetSharedDataBoxed(int dataIndex, std::any value) = 0;
    virtual void UpdateRenderVisibility(bool isVisible) = 0;
    virtual void PostBatchUpdate() = 0;
    virtual void RemoveInternalData(int index) = 0;
    virtual BatchState TryToBatch(int groupIndex, int batchIndex, std::vector<BatchElementData>& candidates,
                                  std::vector<ElementIndex>& nonBatchableElements, std::vector<int32_t>& hashData) = 0;
    virtual VertexAttributeFlags GetBaseVertexFlags() const = 0;
    virtual void SendOnAddedToBatchQueue(const std::vector<BatchElementData>& rows, int startIndex, int endIndex) = 0;

    template <typename T> T GetSharedData(int dataIndex) const
    {
        return std::any_cast<T>(GetSharedDataBoxed(dataIndex));
    }
    template <typename T> void SetSharedData(int dataIndex, T value) { SetSharedDataBoxed(dataIndex, std::any(value)); }
};

// What a group adds when it also keeps one record per element in a GPU buffer its material reads;
// the batcher finds it next to IBatchGroup.
class IBatchInstancingGroup
{
public:
    virtual ~IBatchInstancingGroup() = default;
    virtual std::any GetInstanceDataBoxed(int dataIndex) const = 0;
    virtual void SetInstanceDataBoxed(int dataIndex, std::any value) = 0;
    virtual void UploadInstancingData() = 0;

    template <typename T> T GetInstanceData(int dataIndex) const
    {
        return std::any_cast<T>(GetInstanceDataBoxed(dataIndex));
    }
    template <typename T> void SetInstanceData(int dataIndex, T value)
    {
        SetInstanceDataBoxed(dataIndex, std::any(value));
    }
};

} // namespace Velmora::Batcher

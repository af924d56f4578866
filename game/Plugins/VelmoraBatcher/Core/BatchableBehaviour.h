#pragma once
// Base of every batchable element: a component with its own mesh and renderer that a batch group can
// merge. It describes its mesh to the jobs through a snapshot taken at creation, keeps its per-frame
// record in its group, and shows its own renderer exactly while it is not merged (also after it left
// its group). TSharedData is a plain record with a `BatchState` field. Main thread only.

#include "Plugins/VelmoraBatcher/BatcherUtils.h"
#include "Plugins/VelmoraBatcher/Core/IBatchBehaviour.h"
#include "Plugins/VelmoraBatcher/Core/IBatchGroup.h"
#include "Plugins/VelmoraBatcher/Data/CustomMeshData.h"

#include "engine/core/Behaviour.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/MeshDataSnapshot.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"

#include <cstring>
#include <memory>

namespace Velmora::Batcher
{

template <typename TSharedData> class BatchGroupAccess;

template <typename TSharedData> class BatchableBehaviour : public Engine::Behaviour, public IBatchBehaviour
{
public:
    void Awake() override
    {
        GetGraphicsTargets(_renderer, _mesh);
        OnAwake();
    }
    void OnDestroy() override
    {
        _meshDataArrayInstance = {};
        _meshDataArrayCreated = false;
        OnElementDestroy();
    }

    Engine::Renderer* GetRenderer() const { return _renderer; }
    const std::shared_ptr<Engine::Mesh>& GetMesh() const { return _mesh; }
    bool IsInGroup() const { return _isInGroup; }
    bool Initialized() const { return _initialized; }
    int SharedDataIndex() const { return _sharedDataIndex; }
    int MeshDataIndex() const { return _meshDataIndex; }
    const CustomMeshData& MeshDataInstance() const { return _meshDataInstance; }
    IBatchGroup* ParentGroup() const { return _parentGroup; }

    TSharedData SharedData() const { return _parentGroup->template GetSharedData<TSharedData>(_sharedDataIndex); }
    void SetSharedData(const TSharedData& value)
    {
        _parentGroup->template SetSharedData<TSharedData>(_sharedDataIndex, value);
    }

    // The group's calls, in the order it makes them.
    virtual void InitializeInternalData(IBatchGroup& group)
    {
        _parentGroup = &group;
        _sharedDataIndex = group.AddSharedData(std::any(CreateDefaultSharedData()));
        _initialized = true;
    }
    void InitializeMeshData(IBatchGroup& group)
    {
        _parentGroup = &group;
        _meshDataIndex = group.AddMeshData(_meshDataInstance);
        _initialized = true;
    }
    void SetInGroup(bool inGroup) { _isInGroup = inGroup; }
    void InitializeMeshDataFlag() { _initialized = true; }
    void SetIndexes(int index)
    {
        _sharedDataIndex = index;
        _meshDataIndex = index;
        SetExtraIndexes(index);
    }
    // Own renderer on exactly while the record says the element is not merged.
    virtual void UpdateBatchState()
    {
        if (_renderer != nullptr)
            _renderer->SetEnabled(SharedData().BatchState == BatchState::CannotBeBatched);
    }
    virtual void OnPostUpdate() {}
    // Out of the group means drawn by itself again.
    virtual void OnRemoveFromGroup()
    {
        _initialized = false;
        if (_renderer != nullptr)
            _renderer->SetEnabled(true);
    }
    virtual void OnElementWillBeBatched() {}

protected:
    BatchableBehaviour() = default;

    virtual TSharedData CreateDefaultSharedData() = 0;
    virtual void SetExtraIndexes(int) {}
    virtual void GetGraphicsTargets(Engine::Renderer*& renderer, std::shared_ptr<Engine::Mesh>& mesh)
    {
        renderer = GetComponent<Engine::MeshRenderer>();
        auto* filter = GetComponent<Engine::MeshFilter>();
        mesh = filter != nullptr ? filter->SharedMesh() : nullptr;
        UpdateCustomMeshData();
    }
    virtual void UpdateCustomMeshData()
    {
        _meshDataArrayInstance = Engine::MeshDataSnapshot::FromMesh(_mesh.get());
        _meshDataArrayCreated = true;
        VertexAttributeFlags flags = VertexAttributeFlags::Nothing;
        int size = 0;
        BatcherJobUtils::CreateAttributes(_meshDataArrayInstance, false, flags, size, false);
        CustomMeshData& d = _meshDataInstance;
        d = {};
        d.instanceID = _mesh ? _mesh->GetInstanceID() : 0;
        if (_meshDataArrayInstance.SubMeshCount() > 0)
        {
            Engine::Bounds b = _meshDataArrayInstance.GetSubMesh(0).SubBounds;
            // Meshes whose sub-mesh bounds were never computed fall back to the mesh's own.
            if (b.extents == Engine::Vector3(0.0f) && _mesh)
                b = _mesh->GetBounds();
            const std::array<Engine::Vector3, 2> corners = BatcherJobUtils::ToNativeMatrix(b);
            d.boundsMin = corners[0];
            d.boundsMax = corners[1];
            d.indicesCount = _meshDataArrayInstance.GetSubMesh(0).IndexCount;
        }
        d.vertexCount = _meshDataArrayInstance.VertexCount();
        d.attributesSize = size;
        d.verticesData = _meshDataArrayInstance.GetVertexData(0).data();
        d.trianglesData = _meshDataArrayInstance.GetIndexData().data();
        d.indexFormat = _meshDataArrayInstance.GetIndexFormat();
        d.availableAttributes = flags;
    }
    virtual void OnAwake() {}
    virtual void OnElementDestroy() {}

    std::shared_ptr<Engine::Mesh> _mesh;
    IBatchGroup* _parentGroup = nullptr;
    CustomMeshData _meshDataInstance;
    Engine::MeshDataSnapshot _meshDataArrayInstance;
    bool _meshDataArrayCreated = false;

private:
    Engine::Renderer* _renderer = nullptr;
    int _sharedDataIndex = 0;
    int _meshDataIndex = 0;
    bool _initialized = false;
    bool _isInGroup = false;
};

} // namespace Velmora::Batcher

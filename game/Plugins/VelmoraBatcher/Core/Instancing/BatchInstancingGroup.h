#pragma once
// Base of groups whose elements carry a per-instance record: the records sit in a list parallel to the
// elements and go, when a rebuild follows a change, into a 256-entry structured buffer that the group's
// own material copy reads as "_BatchedInstancesData" with "BATCHER_DRAW_INSTANCED" on; every merged
// vertex carries its element's index. More than 256 elements are refused at join. Main thread only.

#include "Plugins/VelmoraBatcher/Core/BatchGroup.h"

#include "engine/core/Log.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"

#include <stdexcept>

namespace Velmora::Batcher
{

template <typename TBehaviour, typename TSharedData, typename TSelectorJob, typename TInstanceData>
class BatchInstancingGroup : public BatchGroup<TBehaviour, TSharedData, TSelectorJob>, public IBatchInstancingGroup
{
    using Base = BatchGroup<TBehaviour, TSharedData, TSelectorJob>;

public:
    static inline const int BatchedInstancesDataHash = Engine::Shader::PropertyToID("_BatchedInstancesData");

    VertexAttributeFlags GetBaseVertexFlags() const override { return _baseAttributeFlags; }
    int AddInstanceData(std::any data) override
    {
        // The GPU buffer holds one record per element, no more.
        if (InstanceData.size() >= static_cast<size_t>(VMBatcher::MAX_INSTANCING_BUFFER_SIZE))
            throw std::length_error("[VelmoraBatcher] an instancing group holds at most 256 elements");
        InstanceData.push_back(std::any_cast<TInstanceData>(data));
        _instancingDataChanged = true;
        return static_cast<int>(InstanceData.size()) - 1;
    }
    std::any GetInstanceDataBoxed(int dataIndex) const override { return InstanceData[static_cast<size_t>(dataIndex)]; }
    void SetInstanceDataBoxed(int dataIndex, std::any value) override
    {
        InstanceData[static_cast<size_t>(dataIndex)] = std::any_cast<TInstanceData>(value);
        _instancingDataChanged = true;
    }
    void UploadInstancingData() override
    {
        if (!_instancingDataChanged)
            return;
        if (_buffer)
            _buffer->SetData(std::span<const TInstanceData>(InstanceData));
        if (Engine::Renderer* renderer = this->GroupRenderer())
            if (auto material = renderer->SharedMaterial())
                material->SetBuffer(BatchedInstancesDataHash, _buffer);
        _instancingDataChanged = false;
        ++_uploads;
    }
    void Dispose() override
    {
        InstanceData.clear();
        if (_buffer)
            _buffer->Release();
        _buffer.reset();
        Base::Dispose();
    }

    int Uploads() const { return _uploads; }
    size_t InstanceCount() const { return InstanceData.size(); }

protected:
    void OnCreate() override
    {
        Base::OnCreate();
        if (Engine::Renderer* renderer = this->GroupRenderer())
            if (auto shared = renderer->SharedMaterial())
            {
                // Its own copy, so the keyword and buffer touch this group only.
                auto copy = std::make_shared<Engine::Material>(*shared);
                copy->EnableKeyword("BATCHER_DRAW_INSTANCED");
                renderer->SetSharedMaterial(copy);
            }
        _baseAttributeFlags = VertexAttributeFlags::Instancing;
        _buffer = std::make_shared<Engine::GraphicsBuffer>(
            Engine::GraphicsBufferTarget::Structured, VMBatcher::MAX_INSTANCING_BUFFER_SIZE,
            static_cast<int>(sizeof(TInstanceData)), "BatchedInstancesData");
    }
    void RemoveExtraData(size_t i) override { Base::SwapBack(InstanceData, i); }
    void TrimToElements() override
    {
        Base::TrimToElements();
        if (InstanceData.size() > this->Elements.size())
            InstanceData.resize(this->Elements.size());
    }

    std::vector<TInstanceData> InstanceData;

private:
    VertexAttributeFlags _baseAttributeFlags = VertexAttributeFlags::Instancing;
    bool _instancingDataChanged = false;
    std::shared_ptr<Engine::GraphicsBuffer> _buffer;
    int _uploads = 0;
};

} // namespace Velmora::Batcher

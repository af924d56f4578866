#pragma once
// Base of elements that also carry a per-instance record (light-probe data and the like) which their
// group uploads into the buffer its material reads; joins instancing groups only. Main thread only.

#include "Plugins/VelmoraBatcher/Core/BatchableBehaviour.h"

#include <stdexcept>

namespace Velmora::Batcher
{

template <typename TSharedData, typename TInstanceData>
class BatchableInstancingBehaviour : public BatchableBehaviour<TSharedData>
{
public:
    // Throws std::logic_error for a group without instance records; the group then leaves it out.
    void InitializeInternalData(IBatchGroup& group) override
    {
        auto* instancing = dynamic_cast<IBatchInstancingGroup*>(&group);
        if (instancing == nullptr)
            throw std::logic_error("BatchableInstancingBehaviour should be used only with IBatchInstancingGroup");
        this->_parentGroup = &group;
        _parentInstancingGroup = instancing;
        const int shared = group.AddSharedData(std::any(this->CreateDefaultSharedData()));
        _instanceDataIndex = group.AddInstanceData(std::any(CreateDefaultInstanceData()));
        this->SetIndexes(shared);
        BatchableBehaviour<TSharedData>::InitializeMeshDataFlag();
    }

    TInstanceData InstanceData() const
    {
        return _parentInstancingGroup->template GetInstanceData<TInstanceData>(_instanceDataIndex);
    }
    void SetInstanceData(const TInstanceData& value)
    {
        _parentInstancingGroup->template SetInstanceData<TInstanceData>(_instanceDataIndex, value);
    }
    int InstanceDataIndex() const { return _instanceDataIndex; }

protected:
    virtual TInstanceData CreateDefaultInstanceData() = 0;
    void SetExtraIndexes(int index) override { _instanceDataIndex = index; }

    IBatchInstancingGroup* _parentInstancingGroup = nullptr;

private:
    int _instanceDataIndex = 0;
};

} // namespace Velmora::Batcher

#pragma once
// A group that batch areas manage: its material tag and the materials it takes, and subscribing, adding, unsubscribing
// and removing elements. Main thread only.

#include "GeneralTools/ScriptableEnum/BatchGroupMaterial.h"
#include "Plugins/VelmoraBatcher/Core/IBatchBehaviour.h"

class IManagedBatchGroup
{
public:
    virtual ~IManagedBatchGroup() = default;

    virtual const BatchGroupMaterial& GroupMaterial() const = 0;
    virtual void SetGroupMaterial(const BatchGroupMaterial& material) = 0;
    // The group takes elements of this material: its own, or one more it lists.
    virtual bool AcceptsMaterial(const BatchGroupMaterial& material) const { return GroupMaterial() == material; }
    // Each throws std::logic_error for an element class the group does not manage.
    virtual void SubscribeToBatchElement(Velmora::Batcher::IBatchBehaviour* element) = 0;
    virtual void AddElementToGroup(Velmora::Batcher::IBatchBehaviour* element) = 0;
    virtual void UnsubscribeFromBatchElement(Velmora::Batcher::IBatchBehaviour* element) = 0;
    virtual void RemoveElementFromGroup(Velmora::Batcher::IBatchBehaviour* element) = 0;
};

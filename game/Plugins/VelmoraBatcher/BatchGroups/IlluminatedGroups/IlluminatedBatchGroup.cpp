/*
 * Keeps two lists, awake and sleeping elements, in step with what the base instancing group
 * merges. Elements enter through AddElementToGroup, then move between the lists as their wake and
 * sleep events arrive through the subscriptions. Only awake ones are passed to AddObjectToGroup.
 * The base class asks CreateSelectorJob for the job that picks candidates, and OnMeshSetup puts
 * the merged mesh on the mesh filter.
 */
#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/IlluminatedBatchGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/components/MeshFilter.h"

#include <algorithm>
#include <stdexcept>

BIRDTOWN_REGISTER_COMPONENT(IlluminatedBatchGroup)

using namespace Velmora::Batcher;

namespace
{
using IlluminatedList = std::vector<Engine::Ref<IlluminatedBatchElement>>;

// Returns whether the element was listed, which RemoveElementFromGroup uses to tell awake from
// sleeping.
bool RemoveIlluminated(IlluminatedList& list, IlluminatedBatchElement& element)
{
    auto it = std::find(list.begin(), list.end(), Engine::Ref<IlluminatedBatchElement>(&element));
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

void AddIlluminatedOnce(IlluminatedList& list, IlluminatedBatchElement& element)
{
    if (std::find(list.begin(), list.end(), Engine::Ref<IlluminatedBatchElement>(&element)) == list.end())
        list.push_back(&element);
}
} // namespace

void IlluminatedBatchGroup::Serialize(Engine::Archive& archive)
{
    archive.Field("GroupMaterial", _groupMaterial);
}

void IlluminatedBatchGroup::Start()
{
    _meshFilter = GetComponent<Engine::MeshFilter>();
}

// A null element fails the cast as well, so it throws just like one of the wrong class.
IlluminatedBatchElement& IlluminatedBatchGroup::Checked(IBatchBehaviour* element) const
{
    auto* typed = dynamic_cast<IlluminatedBatchElement*>(element);
    if (typed == nullptr)
        throw std::logic_error("Invalid batch behaviour type trying to pass in DefaultBatchGroup");
    return *typed;
}

void IlluminatedBatchGroup::SubscribeToBatchElement(IBatchBehaviour* element)
{
    IlluminatedBatchElement& e = Checked(element);
    Subscription& s = _subscriptions[e.GetInstanceID()];
    // Old connections are dropped before new ones are made, so subscribing the same element twice
    // does not deliver each event twice.
    s.wake.Reset();
    s.sleep.Reset();
    // The handlers hold a Ref and look the group up at each event, doing nothing once it no longer
    // resolves.
    Engine::Ref<IlluminatedBatchGroup> self(this);
    s.wake = e.OnWakeUp.Subscribe(
        [self](IlluminatedBatchElement& woken)
        {
            if (IlluminatedBatchGroup* group = self.Get())
                group->OnBatchElementWakeUp(&woken);
        });
    s.sleep = e.OnSleep.Subscribe(
        [self](IlluminatedBatchElement& slept)
        {
            if (IlluminatedBatchGroup* group = self.Get())
                group->OnBatchElementSleep(&slept);
        });
}

// Erasing the entry destroys its scoped connections. The element stays in its list and in the
// group until RemoveElementFromGroup is called.
void IlluminatedBatchGroup::UnsubscribeFromBatchElement(IBatchBehaviour* element)
{
    IlluminatedBatchElement& e = Checked(element);
    _subscriptions.erase(e.GetInstanceID());
}

void IlluminatedBatchGroup::Dispose()
{
    // Connections go first, so no wake or sleep event can reach the group while the base class is
    // disposing.
    _subscriptions.clear();
    BatchInstancingGroup::Dispose();
}

void IlluminatedBatchGroup::AddElementToGroup(IBatchBehaviour* element)
{
    IlluminatedBatchElement& e = Checked(element);
    // The choice rests on whether the object is active in the hierarchy, not on the element's
    // IsSleeping flag.
    if (e.GetGameObject().ActiveInHierarchy())
    {
        AddIlluminatedOnce(_activeBatchElements, e);
        AddObjectToGroup(e);
    }
    else
        AddIlluminatedOnce(_sleepingBatchElements, e);
}

void IlluminatedBatchGroup::RemoveElementFromGroup(IBatchBehaviour* element)
{
    IlluminatedBatchElement& e = Checked(element);
    // Only an element from the active list is taken out of the base group; a sleeping one was
    // removed from it when it fell asleep or was never added.
    if (RemoveIlluminated(_activeBatchElements, e))
        RemoveObjectFromGroup(e);
    else
        RemoveIlluminated(_sleepingBatchElements, e);
}

void IlluminatedBatchGroup::OnBatchElementWakeUp(IBatchBehaviour* element)
{
    IlluminatedBatchElement& e = Checked(element);
    AddIlluminatedOnce(_activeBatchElements, e);
    RemoveIlluminated(_sleepingBatchElements, e);
    AddObjectToGroup(e);
}

void IlluminatedBatchGroup::OnBatchElementSleep(IBatchBehaviour* element)
{
    IlluminatedBatchElement& e = Checked(element);
    RemoveIlluminated(_activeBatchElements, e);
    AddIlluminatedOnce(_sleepingBatchElements, e);
    RemoveObjectFromGroup(e);
}

TransformBasedSelectorJob IlluminatedBatchGroup::CreateSelectorJob(int groupIndex, int batchIndex,
                                                                   std::vector<BatchElementData>& candidates,
                                                                   std::vector<ElementIndex>& nonBatchableElements,
                                                                   std::vector<int32_t>& hashData)
{
    // The job stores pointers to the caller's vectors and to this group's own data, so all of them
    // must outlive it and must not move while it runs.
    TransformBasedSelectorJob job;
    job.CurrentTime = GetWorld().GetTime().GameTime();
    job.GroupIndex = groupIndex;
    job.BatchIndex = batchIndex;
    job.Candidates = &candidates;
    job.NonBatchableElements = &nonBatchableElements;
    job.HashData = &hashData;
    job.SharedData = &SharedData;
    job.MeshesData = &MeshesData;
    job.NeedToReBatch = &NeedToReBatch;
    job.CanBatchSomething = &CanBatchSomething;
    return job;
}

void IlluminatedBatchGroup::OnMeshSetup()
{
    // A mesh can be set up before Start has run, so the filter is looked up here too. Without one,
    // the merged mesh is not assigned.
    if (_meshFilter == nullptr)
        _meshFilter = GetComponent<Engine::MeshFilter>();
    if (_meshFilter != nullptr)
        _meshFilter->SetSharedMesh(BatchedMesh());
}

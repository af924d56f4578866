/*
 * Keeps each listed element in an active or a sleeping list and has the merged mesh rebuilt when
 * that changes. Start subscribes to the elements and sorts them in; from then on their wake and
 * sleep events drive the moves. Active elements are also handed to the base group, whose merged
 * mesh comes back through OnMeshSetup. An element stores a single slot index, so it may sit in one
 * of the lists at a time.
 */
#include "Interactables/Breakables/Batching/BreakableBatchGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/components/MeshFilter.h"

#include <stdexcept>

BIRDTOWN_REGISTER_COMPONENT(BreakableBatchGroup)

using namespace Velmora::Batcher;

namespace
{
// Whether `element` sits in its slot of `list` (its one stored index may belong to the other list).
bool InBreakableList(const StaticList<BreakableBatchElement>& list, BreakableBatchElement& element)
{
    // The range is tested before the slot is read. An element in slot 2 of the sleeping list may
    // find another element in slot 2 of the active one, so the pointer has to match too.
    const int index = element.ElementIndex();
    return element.AddedToList() && index >= 0 && index < list.Length() && list[index] == &element;
}
} // namespace

void BreakableBatchGroup::Serialize(Engine::Archive& archive)
{
    archive.Field("BatchElements", _batchElements);
    archive.Field("GroupMaterial", _groupMaterial);
    archive.Field("enableLODs", _enableLODs);
}

void BreakableBatchGroup::Start()
{
    _meshFilter = GetComponent<Engine::MeshFilter>();
    for (const Engine::Ref<BreakableBatchElement>& element : _batchElements)
        if (BreakableBatchElement* e = element.Get())
        {
            // The element may have been enabled before this subscription and its wake event
            // missed; AddElementToGroup makes up for that by looking at the object's present
            // state.
            SubscribeToBatchElement(e);
            AddElementToGroup(e);
        }
}

BreakableBatchElement& BreakableBatchGroup::Checked(IBatchBehaviour* element) const
{
    // The cast of a null pointer is null as well, so a null element also ends in the exception.
    auto* typed = dynamic_cast<BreakableBatchElement*>(element);
    if (typed == nullptr)
        throw std::logic_error("Invalid batch behaviour type trying to pass in DefaultBatchGroup");
    return *typed;
}

void BreakableBatchGroup::SubscribeToBatchElement(IBatchBehaviour* element)
{
    BreakableBatchElement& e = Checked(element);
    // Creates the entry on first use. Resetting both connections first means that subscribing the
    // same element twice leaves one handler for each event, not two.
    Subscription& s = _subscriptions[e.GetInstanceID()];
    s.wake.Reset();
    s.sleep.Reset();
    // The handlers hold a reference and look the group up at each event, so an event that arrives
    // when the group is gone does nothing.
    Engine::Ref<BreakableBatchGroup> self(this);
    s.wake = e.OnWakeUp.Subscribe(
        [self](BreakableBatchElement& woken)
        {
            if (BreakableBatchGroup* group = self.Get())
                group->OnBatchElementWakeUp(&woken);
        });
    s.sleep = e.OnSleep.Subscribe(
        [self](BreakableBatchElement& slept)
        {
            if (BreakableBatchGroup* group = self.Get())
                group->OnBatchElementSleep(&slept);
        });
}

void BreakableBatchGroup::UnsubscribeFromBatchElement(IBatchBehaviour* element)
{
    BreakableBatchElement& e = Checked(element);
    // The entry owns both connections, so erasing it ends them; an element that was never
    // subscribed is no error.
    _subscriptions.erase(e.GetInstanceID());
}

void BreakableBatchGroup::AddElementToGroup(IBatchBehaviour* element)
{
    BreakableBatchElement& e = Checked(element);
    // An inactive element is only remembered in the sleeping list. It reaches the base group
    // later, through its wake event.
    if (e.GetGameObject().ActiveInHierarchy())
    {
        if (!InBreakableList(_activeBatchElements, e))
            _activeBatchElements.Add(&e);
        AddObjectToGroup(e);
    }
    else if (!InBreakableList(_sleepingBatchElements, e))
        _sleepingBatchElements.Add(&e);
    ForceReBatch();
}

void BreakableBatchGroup::RemoveElementFromGroup(IBatchBehaviour* element)
{
    BreakableBatchElement& e = Checked(element);
    if (InBreakableList(_activeBatchElements, e))
    {
        _activeBatchElements.RemoveSwapBack(&e);
        // Only the active branch takes the element out of the base group, since a sleeping one has
        // already left it or was never added.
        RemoveObjectFromGroup(e);
    }
    else if (InBreakableList(_sleepingBatchElements, e))
        _sleepingBatchElements.RemoveSwapBack(&e);
    ForceReBatch();
}

void BreakableBatchGroup::OnBatchElementWakeUp(IBatchBehaviour* element)
{
    BreakableBatchElement& e = Checked(element);
    // The element keeps one slot index, so it leaves one list before it joins the other.
    if (InBreakableList(_sleepingBatchElements, e))
        _sleepingBatchElements.RemoveSwapBack(&e);
    if (!InBreakableList(_activeBatchElements, e))
        _activeBatchElements.Add(&e);
    AddObjectToGroup(e);
    ForceReBatch();
}

void BreakableBatchGroup::OnBatchElementSleep(IBatchBehaviour* element)
{
    BreakableBatchElement& e = Checked(element);
    // As on waking, the old list is left first: adding to the new one overwrites the slot index by
    // which the old one finds the element.
    if (InBreakableList(_activeBatchElements, e))
        _activeBatchElements.RemoveSwapBack(&e);
    if (!InBreakableList(_sleepingBatchElements, e))
        _sleepingBatchElements.Add(&e);
    RemoveObjectFromGroup(e);
    ForceReBatch();
}

void BreakableBatchGroup::Dispose()
{
    // Connections go first, so no wake or sleep event can refill the lists while they are being
    // emptied.
    _subscriptions.clear();
    _activeBatchElements.Clear();
    _sleepingBatchElements.Clear();
    BatchGroup::Dispose();
}

BreakableBasedSelectorJob BreakableBatchGroup::CreateSelectorJob(int groupIndex, int batchIndex,
                                                                 std::vector<BatchElementData>& candidates,
                                                                 std::vector<ElementIndex>& nonBatchableElements,
                                                                 std::vector<int32_t>& hashData)
{
    // The job holds pointers to this group's arrays and flags and to the caller's output vectors,
    // so it must not be kept longer than any of them.
    BreakableBasedSelectorJob job;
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

void BreakableBatchGroup::OnMeshSetup()
{
    // The filter is looked up here too, so a mesh that is ready before Start has run still gets
    // shown.
    if (_meshFilter == nullptr)
        _meshFilter = GetComponent<Engine::MeshFilter>();
    if (_meshFilter != nullptr)
        _meshFilter->SetSharedMesh(BatchedMesh());
}

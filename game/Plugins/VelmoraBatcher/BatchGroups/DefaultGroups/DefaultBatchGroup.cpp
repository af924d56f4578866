/*
 * Keeps two lists of managed elements, active and sleeping, in step with the merged mesh that the
 * base group builds. Elements arrive and leave through the add and remove calls, and between those
 * their wake and sleep events move them from one list to the other. Subscriptions are kept by
 * instance id, apart from the lists. For merging, the class supplies the selector job, an optional
 * tint per element, and the mesh filter that receives the result.
 */
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/DefaultBatchGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/Renderer.h"

#include <algorithm>
#include <stdexcept>

BIRDTOWN_REGISTER_COMPONENT(DefaultBatchGroup)

using namespace Velmora::Batcher;

namespace
{
// Tells whether the element was in the list, which the removal code uses to learn if it was
// active.
bool RemoveFirst(std::vector<Engine::Ref<DefaultBatchElement>>& list, DefaultBatchElement& element)
{
    auto it = std::find(list.begin(), list.end(), Engine::Ref<DefaultBatchElement>(&element));
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
} // namespace

void DefaultBatchGroup::Serialize(Engine::Archive& archive)
{
    archive.Field("GroupMaterial", _groupMaterial);
    archive.Field("enableLODs", _enableLODs);
    archive.Field("acceptedMaterials", _acceptedMaterials);
    archive.Field("bakeBaseColor", _bakeBaseColor);
}

// Several groups may accept the same material, since the group's own material and the extra list
// both count.
bool DefaultBatchGroup::AcceptsMaterial(const BatchGroupMaterial& material) const
{
    return _groupMaterial == material ||
           std::find(_acceptedMaterials.begin(), _acceptedMaterials.end(), material) != _acceptedMaterials.end();
}

// Goes together with PrepareMeshData: the tint written there needs a colour channel in the merged
// vertices, so both depend on the same switch.
VertexAttributeFlags DefaultBatchGroup::GetBaseVertexFlags() const
{
    return _bakeBaseColor ? VertexAttributeFlags::Color : VertexAttributeFlags::Nothing;
}

// Without baking the data is left untouched.
void DefaultBatchGroup::PrepareMeshData(DefaultBatchElement& element, CustomMeshData& data)
{
    if (!_bakeBaseColor)
        return;
    // The element's first material gives the colour, as its own renderer would draw it; a missing
    // material or colour bakes white, the shader's own default.
    data.hasTint = true;
    // White is set first and replaced only if a renderer, a first material and its colour property
    // all exist, so each missing piece ends in the same fallback.
    data.tint = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (Engine::Renderer* renderer = element.GetRenderer())
        if (!renderer->SharedMaterials().empty())
            if (const auto& material = renderer->SharedMaterials().front();
                material != nullptr && material->HasProperty("_BaseColor"))
                data.tint = material->GetColor("_BaseColor");
}

void DefaultBatchGroup::Start()
{
    _meshFilter = GetComponent<Engine::MeshFilter>();
}

// The single gate from the batcher's interface to this group's element type. A null pointer fails
// the cast too and throws like a wrong type, so callers can use the reference without a check.
DefaultBatchElement& DefaultBatchGroup::Checked(IBatchBehaviour* element) const
{
    auto* typed = dynamic_cast<DefaultBatchElement*>(element);
    if (typed == nullptr)
        throw std::logic_error("Invalid batch behaviour type trying to pass in DefaultBatchGroup");
    return *typed;
}

void DefaultBatchGroup::SubscribeToBatchElement(IBatchBehaviour* element)
{
    DefaultBatchElement& e = Checked(element);
    // Creates an empty record on the first hand-over and finds the old one on a repeat.
    Subscription& s = _subscriptions[e.GetInstanceID()];
    // One subscription per element: a second hand-over replaces the first instead of doubling the calls.
    s.wake.Reset();
    s.sleep.Reset();
    // Elements may outlive the group (scene teardown): a dead group hears nothing.
    Engine::Ref<DefaultBatchGroup> self(this);
    // The callbacks hold a Ref instead of this object, and look it up each time the event fires.
    s.wake = e.OnWakeUp.Subscribe(
        [self](DefaultBatchElement& woken)
        {
            if (DefaultBatchGroup* group = self.Get())
                group->OnBatchElementWakeUp(&woken);
        });
    s.sleep = e.OnSleep.Subscribe(
        [self](DefaultBatchElement& slept)
        {
            if (DefaultBatchGroup* group = self.Get())
                group->OnBatchElementSleep(&slept);
        });
}

// The connections go first, so no wake or sleep event reaches the group while the base class tears
// its data down.
void DefaultBatchGroup::Dispose()
{
    _subscriptions.clear();
    BatchGroup::Dispose();
}

// Erasing the record drops both connections. An element that was never subscribed is ignored.
void DefaultBatchGroup::UnsubscribeFromBatchElement(IBatchBehaviour* element)
{
    DefaultBatchElement& e = Checked(element);
    auto it = _subscriptions.find(e.GetInstanceID());
    if (it == _subscriptions.end())
        return;
    _subscriptions.erase(it);
}

// Whether the object is active in the hierarchy picks the list. An inactive element is only noted
// as sleeping and enters the merged group later, through its wake event.
void DefaultBatchGroup::AddElementToGroup(IBatchBehaviour* element)
{
    DefaultBatchElement& e = Checked(element);
    if (e.GetGameObject().ActiveInHierarchy())
    {
        _activeBatchElements.push_back(&e);
        AddObjectToGroup(e);
    }
    else
        _sleepingBatchElements.push_back(&e);
}

// Only an element found in the active list is taken out of the merged group; a sleeping one is
// just dropped from its list, and an unknown one changes nothing.
void DefaultBatchGroup::RemoveElementFromGroup(IBatchBehaviour* element)
{
    DefaultBatchElement& e = Checked(element);
    if (RemoveFirst(_activeBatchElements, e))
        RemoveObjectFromGroup(e);
    else
        RemoveFirst(_sleepingBatchElements, e);
}

// The element may already be listed as active, because AddElementToGroup puts it there without any
// event, so the list is searched first to avoid a second entry.
void DefaultBatchGroup::OnBatchElementWakeUp(IBatchBehaviour* element)
{
    DefaultBatchElement& e = Checked(element);
    if (std::find(_activeBatchElements.begin(), _activeBatchElements.end(), Engine::Ref<DefaultBatchElement>(&e)) ==
        _activeBatchElements.end())
        _activeBatchElements.push_back(&e);
    RemoveFirst(_sleepingBatchElements, e);
    AddObjectToGroup(e);
}

// Reverse of the wake: the element stays managed, in the sleeping list, so that it can return
// without a new hand-over. Here too the search prevents a double entry.
void DefaultBatchGroup::OnBatchElementSleep(IBatchBehaviour* element)
{
    DefaultBatchElement& e = Checked(element);
    RemoveFirst(_activeBatchElements, e);
    if (std::find(_sleepingBatchElements.begin(), _sleepingBatchElements.end(), Engine::Ref<DefaultBatchElement>(&e)) ==
        _sleepingBatchElements.end())
        _sleepingBatchElements.push_back(&e);
    RemoveObjectFromGroup(e);
}

TransformBasedSelectorJob DefaultBatchGroup::CreateSelectorJob(int groupIndex, int batchIndex,
                                                               std::vector<BatchElementData>& candidates,
                                                               std::vector<ElementIndex>& nonBatchableElements,
                                                               std::vector<int32_t>& hashData)
{
    TransformBasedSelectorJob job;
    // Read from the same game clock that stamps an element's shared data, so the two times can be
    // compared.
    job.CurrentTime = GetWorld().GetTime().GameTime();
    job.GroupIndex = groupIndex;
    job.BatchIndex = batchIndex;
    // From here on the job receives addresses, not copies: the caller's vectors and the group's
    // own data must stay alive and in place while it runs.
    job.Candidates = &candidates;
    job.NonBatchableElements = &nonBatchableElements;
    job.HashData = &hashData;
    job.SharedData = &SharedData;
    job.MeshesData = &MeshesData;
    job.NeedToReBatch = &NeedToReBatch;
    job.CanBatchSomething = &CanBatchSomething;
    return job;
}

// Looks the filter up again if it is not known yet, so this also works when a mesh is ready before
// Start has run. An object without a filter is skipped, and its merged mesh is not shown through
// one.
void DefaultBatchGroup::OnMeshSetup()
{
    if (_meshFilter == nullptr)
        _meshFilter = GetComponent<Engine::MeshFilter>();
    if (_meshFilter != nullptr)
        _meshFilter->SetSharedMesh(BatchedMesh());
}

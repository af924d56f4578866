/*
 * Keeps the members of one merged mesh and steps them through a frame. UpdateGroup drains the
 * request queue into the parallel lists, TryToBatch runs the selector over them and reports
 * whether a merge is due, SetupMesh takes the merged mesh, and PostBatchUpdate switches renderers.
 * One index addresses the same element in ids, elements, shared records, mesh records and
 * transforms, so joins append to all of them and removals swap in all of them.
 */
#pragma once
// Base of every batch group: a component on an object with a renderer that draws the merged mesh of
// its elements. Membership changes are queued and applied once per frame (removes first, from the
// highest position down); element data lives in lists parallel to the element list; a selector job
// supplied by the concrete group decides each frame which elements go into the merged mesh. A sleep
// and a wake of one element within one frame cancel out, so membership always matches the last call.
// Main thread only.

#include "Plugins/VelmoraBatcher/Core/IBatchGroup.h"
#include "Plugins/VelmoraBatcher/Data/ListChangeRequest.h"
#include "Plugins/VelmoraBatcher/Jobs/CopyElementsDataJob.h"
#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/Renderer.h"

#include <algorithm>
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Batcher
{

// TBehaviour supplies the element calls used below, TSelectorJob needs Execute(int, Transform&),
// and TSharedData must be copyable to travel in std::any and default constructible for the resize
// in TrimToElements.
template <typename TBehaviour, typename TSharedData, typename TSelectorJob>
class BatchGroup : public Engine::Behaviour, public IBatchGroup
{
public:
    void Awake() override
    {
        _name = GetGameObject().GetName();
        _renderer = GetComponent<Engine::Renderer>();
        // Runs last so that an override can already use the name and the renderer.
        OnCreate();
    }
    void OnEnable() override { VMBatcher::Instance().RegisterGroup(*this); }
    void OnDisable() override
    {
        // During shutdown the batcher may be gone before the group; then there is nothing to
        // leave.
        if (VMBatcher::HasInstance())
            VMBatcher::Instance().RemoveGroup(*this);
    }
    void OnDestroy() override { Dispose(); }

    // IBatchGroup
    const std::string& Name() const override { return _name; }
    const std::shared_ptr<Engine::Mesh>& BatchedMesh() const override { return _batchedMesh; }
    void SetBatchedMesh(std::shared_ptr<Engine::Mesh> mesh) override { _batchedMesh = std::move(mesh); }
    bool CanBatchGroup() const override { return _canBatchGroup; }
    Engine::Renderer* GroupRenderer() const override { return _renderer; }
    // Counts applied members only; queued joins and leaves show up after UpdateGroup.
    int ElementsCount() const override { return static_cast<int>(Elements.size()); }
    BatchState GetBatchState() const override { return _batchState; }
    void SetBatchState(BatchState state) override { _batchState = state; }
    uint64_t Hash() const override { return _hash; }
    void SetHash(uint64_t hash) override { _hash = hash; }
    Engine::Matrix4x4 TransformMatrix() const override { return GetTransform().WorldToLocalMatrix(); }
    bool NeedToBeForceReBatched() const override { return _needToBeForceReBatched; }
    void SetNeedToBeForceReBatched(bool value) override { _needToBeForceReBatched = value; }
    int GroupInstanceID() const override { return GetInstanceID(); }
    Engine::Runtime& GroupRuntime() const override { return GetRuntime(); }
    void SetupMesh(std::shared_ptr<Engine::Mesh> mesh) override
    {
        // Stored before the hook runs, so OnMeshSetup sees the new mesh through BatchedMesh().
        // SetBatchedMesh stores without calling the hook.
        _batchedMesh = std::move(mesh);
        OnMeshSetup();
    }
    std::shared_ptr<Engine::Mesh> GetElementMesh(int index) const override
    {
        if (index < 0 || index >= static_cast<int>(Elements.size()))
            throw std::out_of_range("element index out of range");
        return Elements[static_cast<size_t>(index)]->GetMesh();
    }
    void UpdateGroup() override
    {
        // Evaluated before the queue is applied, so an override sees the membership left by the
        // previous update. CanBatchGroup() returns this cached answer.
        _canBatchGroup = CanBatchGroupCheck();
        ApplyRequests(ModificationRequests,
                      [this](const ListChangeRequest<Engine::Ref<TBehaviour>>& request) { ProcessRequest(request); });
    }
    int AddSharedData(std::any data) override
    {
        // A box holding another type throws std::bad_any_cast before the list changes. The
        // returned index is the new record's position: with two records present it is 2.
        SharedData.push_back(std::any_cast<TSharedData>(data));
        return static_cast<int>(SharedData.size()) - 1;
    }
    int AddInstanceData(std::any) override { throw std::logic_error("not supported"); }
    int AddMeshData(const CustomMeshData& data) override
    {
        MeshesData.push_back(data);
        return static_cast<int>(MeshesData.size()) - 1;
    }
    // Returns a copy in a box; edits to it reach the group only through SetSharedDataBoxed. The
    // index is not range checked.
    std::any GetSharedDataBoxed(int dataIndex) const override { return SharedData[static_cast<size_t>(dataIndex)]; }
    void SetSharedDataBoxed(int dataIndex, std::any value) override
    {
        SharedData[static_cast<size_t>(dataIndex)] = std::any_cast<TSharedData>(value);
    }
    void UpdateRenderVisibility(bool isVisible) override
    {
        // Only remembers the wish; PostBatchUpdate applies it, and the last call before that wins.
        _batchStateUpdated = true;
        _nextVisibilityState = isVisible;
    }
    void PostBatchUpdate() override
    {
        if (_batchStateUpdated && _renderer != nullptr)
            _renderer->SetEnabled(_nextVisibilityState);
        _batchStateUpdated = false;
        OnGroupPostUpdate();
        // Elements come after the group's own renderer and hook. The Initialized test matters
        // because UpdateBatchState reads the element's record through its parent group.
        for (size_t i = 0; i < Elements.size(); ++i)
            if (TBehaviour* element = Elements[i].Get(); element != nullptr && element->Initialized())
            {
                element->UpdateBatchState();
                element->OnPostUpdate();
            }
    }
    void RemoveInternalData(int index) override
    {
        // The last entry of each list fills the gap. With five elements, removing 1 moves element
        // 4 to position 1 and tells it so through SetIndexes(1).
        const size_t i = static_cast<size_t>(index);
        SwapBack(ElementIds, i);
        SwapBack(Elements, i);
        SwapBack(SharedData, i);
        SwapBack(MeshesData, i);
        SwapBack(Transforms, i);
        RemoveExtraData(i);
        // When the last element itself was removed, i equals the new size and nobody has moved.
        if (i < Elements.size())
            if (TBehaviour* moved = Elements[i].Get())
                moved->SetIndexes(index);
    }
    BatchState TryToBatch(int groupIndex, int batchIndex, std::vector<BatchElementData>& candidates,
                          std::vector<ElementIndex>& nonBatchableElements, std::vector<int32_t>& hashData) final
    {
        // A forced merge skips the selector: every element is copied as a candidate, and the flag
        // is cleared first so that it acts once. The hash data and the non-batchable list stay
        // untouched.
        if (_needToBeForceReBatched)
        {
            _needToBeForceReBatched = false;
            CopyElementsDataJob copy{groupIndex, batchIndex, &candidates, MeshesData};
            for (size_t i = 0; i < Transforms.size(); ++i)
                copy.Execute(static_cast<int>(i), *Transforms[i]);
            return BatchState::ReBatchingRequired;
        }
        // Groups that switch this off never run a selector and merge again only through
        // ForceReBatch.
        if (!AutoUpdateElementsBatchState())
            return BatchState::BatchedAndStatic;
        TSelectorJob job = CreateSelectorJob(groupIndex, batchIndex, candidates, nonBatchableElements, hashData);
        for (size_t i = 0; i < Transforms.size(); ++i)
            job.Execute(static_cast<int>(i), *Transforms[i]);
        // The job reports through these two members; they are read and zeroed here so that the
        // next frame starts clean. Can 0 gives CannotBeBatched even if need is 1; can 1 gives
        // ReBatchingRequired with need 1 and BatchedAndStatic with need 0.
        const int need = NeedToReBatch;
        const int can = CanBatchSomething;
        NeedToReBatch = 0;
        CanBatchSomething = 0;
        if (can != 1)
            return BatchState::CannotBeBatched;
        return need == 1 ? BatchState::ReBatchingRequired : BatchState::BatchedAndStatic;
    }
    VertexAttributeFlags GetBaseVertexFlags() const override { return VertexAttributeFlags::Nothing; }
    void SendOnAddedToBatchQueue(const std::vector<BatchElementData>& rows, int startIndex, int endIndex) override
    {
        // endIndex is exclusive: 2 and 5 notify rows 2, 3 and 4. A row names its element by
        // position in Elements.
        for (int r = startIndex; r < endIndex; ++r)
            if (TBehaviour* element = Elements[static_cast<size_t>(rows[static_cast<size_t>(r)].elementIndex)].Get())
                element->OnElementWillBeBatched();
    }

    void ForceReBatch() { _needToBeForceReBatched = true; }

    // Queues `element` to join; a removal of it still queued this frame is cancelled instead.
    virtual void AddObjectToGroup(TBehaviour& element)
    {
        // Membership is keyed by the game object's id, so two elements on one object count as the
        // same member.
        const int id = element.GetGameObject().GetInstanceID();
        if (std::find(ElementIds.begin(), ElementIds.end(), id) != ElementIds.end())
        {
            std::erase_if(ModificationRequests,
                          [id](const auto& r) { return r.Type == RequestType::Remove && r.InstanceID == id; });
            return;
        }
        // ProcessRequest reads Index only for removals, so an addition carries the id there
        // instead of a position.
        ModificationRequests.insert({id, id, RequestType::Add, Engine::Ref<TBehaviour>(&element)});
    }
    // Queues `element` to leave; an addition of it still queued this frame is cancelled instead. An
    // element that is no member is marked out of the group at once (it draws itself).
    virtual void RemoveObjectFromGroup(TBehaviour& element)
    {
        const int id = element.GetGameObject().GetInstanceID();
        std::erase_if(ModificationRequests,
                      [id](const auto& r) { return r.Type == RequestType::Add && r.InstanceID == id; });
        int index = -1;
        for (int i = static_cast<int>(ElementIds.size()) - 1; i >= 0; --i)
            if (ElementIds[static_cast<size_t>(i)] == id)
            {
                index = i;
                break;
            }
        // Also reached when only a queued addition was cancelled: the element never entered the
        // lists, so it gets its own renderer back now.
        if (index < 0)
        {
            element.SetInGroup(false);
            element.OnRemoveFromGroup();
            return;
        }
        // The position stays valid until the queue is applied because removals run from the top.
        // With 1 and 4 queued out of five, 4 goes first; the other way round, element 4 would
        // already sit at 1.
        ModificationRequests.insert({id, index, RequestType::Remove, Engine::Ref<TBehaviour>(&element)});
    }

    virtual void Dispose()
    {
        SharedData.clear();
        Transforms.clear();
        MeshesData.clear();
        _batchedMesh.reset();
    }

    const std::vector<Engine::Ref<TBehaviour>>& GetElements() const { return Elements; }
    const std::vector<TSharedData>& GetSharedDataList() const { return SharedData; }
    bool HasPendingRequests() const { return !ModificationRequests.empty(); }

    virtual bool ParallelBatchUpdate() const { return false; }
    virtual bool AutoUpdateElementsBatchState() const { return true; }
    virtual bool SupportLODs() const { return false; }

protected:
    BatchGroup() = default;

    virtual void OnCreate() {}
    virtual void ProcessRequest(const ListChangeRequest<Engine::Ref<TBehaviour>>& request)
    {
        TBehaviour* element = request.Value.Get();
        if (request.Type == RequestType::Remove)
        {
            // The lists are cleaned even if the element has since been destroyed; only the calls
            // on it need a live reference.
            if (request.Index >= 0 && request.Index < static_cast<int>(Elements.size()))
                RemoveInternalData(request.Index);
            if (element != nullptr)
            {
                element->SetInGroup(false);
                element->OnRemoveFromGroup();
            }
        }
        else if (request.Type == RequestType::Add && element != nullptr)
        {
            // Id and element go in first, then InitializeInternalData appends the shared record,
            // which therefore lands at the same position.
            ElementIds.push_back(request.InstanceID);
            Elements.push_back(request.Value);
            try
            {
                element->InitializeInternalData(*this);
            }
            catch (...)
            {
                // A refused element leaves every list as it was.
                ElementIds.pop_back();
                Elements.pop_back();
                // Mesh record and transform are not added yet at this point, so only records made
                // by InitializeInternalData need trimming.
                TrimToElements();
                throw;
            }
            element->InitializeMeshData(*this);
            // back() is the record InitializeMeshData has just appended, so a tint changes the
            // group's copy and not the element's own.
            PrepareMeshData(*element, MeshesData.back());
            // A borrowed pointer that TryToBatch dereferences; it must not outlive the element's
            // membership.
            Transforms.push_back(&element->GetTransform());
            element->SetInGroup(true);
        }
    }
    // What a concrete group adds to a joining element's mesh record (a tint), before any merge reads it.
    virtual void PrepareMeshData(TBehaviour&, CustomMeshData&) {}
    // Lists a concrete group keeps beside the five of the base.
    virtual void RemoveExtraData(size_t) {}
    // Only ever shrinks. A group whose InitializeInternalData fills further lists extends this to
    // cut them back too.
    virtual void TrimToElements()
    {
        if (SharedData.size() > Elements.size())
            SharedData.resize(Elements.size());
    }
    virtual TSelectorJob CreateSelectorJob(int groupIndex, int batchIndex, std::vector<BatchElementData>& candidates,
                                           std::vector<ElementIndex>& nonBatchableElements,
                                           std::vector<int32_t>& hashData) = 0;
    virtual void OnMeshSetup() = 0;
    virtual bool CanBatchGroupCheck() { return true; }
    virtual void OnGroupPostUpdate() {}

    template <typename T> static void SwapBack(std::vector<T>& list, size_t i)
    {
        // A list without this position is left alone. Otherwise order is given up for constant
        // cost: a, b, c, d without position 1 becomes a, d, c.
        if (i >= list.size())
            return;
        list[i] = std::move(list.back());
        list.pop_back();
    }

    // Kept beside the references so that a member can be found by id without touching the element.
    std::vector<int> ElementIds;
    std::vector<Engine::Ref<TBehaviour>> Elements;
    ChangeRequestSet<Engine::Ref<TBehaviour>> ModificationRequests;
    std::vector<TSharedData> SharedData;
    std::vector<CustomMeshData> MeshesData;
    std::vector<Engine::Transform*> Transforms;
    // Selector results, compared with exactly 1 in TryToBatch.
    int NeedToReBatch = 0;
    int CanBatchSomething = 0;

private:
    std::string _name;
    std::shared_ptr<Engine::Mesh> _batchedMesh;
    Engine::Renderer* _renderer = nullptr;
    BatchState _batchState = BatchState::Undefined;
    uint64_t _hash = 0;
    bool _canBatchGroup = false;
    bool _needToBeForceReBatched = false;
    bool _batchStateUpdated = false;
    bool _nextVisibilityState = false;
};

} // namespace Velmora::Batcher

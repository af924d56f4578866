#pragma once
// Which agents and areas take part in the distance checks, slot for slot with the buffers the job chain
// reads and writes, and the members each area had as of its last change. Registrations are recorded and
// applied at the system's fixed points; a removal moves the last member into the freed slot and renumbers
// it in every member record. Owned by DistanceCheckSystem; main thread only, never while a chain runs.

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/Jobs/DistanceAreasUpdateJob.h"
#include "GeneralTools/DistanceCheckSystem/KdTree/QueryBatchParams.h"
#include "GeneralTools/DistanceCheckSystem/SortJobResult.h"
#include "GeneralTools/StaticList/StaticList.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/jobs/NativeList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class DistanceCheckMembership
{
public:
    enum class ElementType
    {
        Agent = 0,
        Area = 1,
    };
    enum class ElementOperationType
    {
        Add = 0,
        Remove = 1,
    };

    // One pending registration or removal, applied at the next fixed point of the frame.
    class ElementChange
    {
    public:
        ElementType Type = ElementType::Agent;
        ElementOperationType OperationType = ElementOperationType::Add;
        // The element's slot when the change was recorded.
        int Index = 0;
        Engine::Ref<DistanceCheckAgent> Agent;
        Engine::Ref<DistanceCheckArea> Area;
        // The element's address, compared (never dereferenced) to check that a removal still finds its
        // own element in the recorded slot, also once that element has been destroyed.
        const void* Identity = nullptr;
    };

    // Orders the pending changes: adds first, highest Index first, then removals, lowest Index first;
    // they are applied from the back.
    class ElementChangeComparer
    {
    public:
        int Compare(const ElementChange& x, const ElementChange& y) const;
    };

    DistanceCheckMembership() = default;
    // The area transforms are watched on behalf of this object, where it stands.
    DistanceCheckMembership(const DistanceCheckMembership&) = delete;
    DistanceCheckMembership& operator=(const DistanceCheckMembership&) = delete;

    // Reserves the slot lists and allocates the buffers; called once, when the system starts.
    void Init();

    // Each records a change that is applied by the next ApplyChanges.
    void RegisterAgent(DistanceCheckAgent& agent);
    void UnregisterAgent(DistanceCheckAgent& agent);
    void RegisterArea(DistanceCheckArea& area);
    void UnregisterArea(DistanceCheckArea& area);
    // Applies the recorded changes, and removes members destroyed without a removal of their own.
    void ApplyChanges();

    // Apply one change now.
    void AddAgent(DistanceCheckAgent* agent);
    void RemoveAgent(int index);
    void AddArea(DistanceCheckArea* area);
    void RemoveArea(int index);

    // Makes each changed area's detected members its last members, once its events were raised, and
    // leaves its result empty and unchanged; `areas` holds every area marked changed.
    void CommitDetectedMembers(std::span<const int> areas);

    int AgentCount() const { return _distanceCheckAgents.Length(); }
    int AreaCount() const { return _distanceCheckAreas.Length(); }
    // The member in a slot, or nullptr for an empty, destroyed or out-of-range slot.
    DistanceCheckAgent* AgentAt(int index) const
    {
        return index >= 0 && index < static_cast<int>(_agentSlots.size())
                   ? _agentSlots[static_cast<size_t>(index)].Life.Get()
                   : nullptr;
    }
    DistanceCheckArea* AreaAt(int index) const
    {
        return index >= 0 && index < static_cast<int>(_areaSlots.size())
                   ? _areaSlots[static_cast<size_t>(index)].Life.Get()
                   : nullptr;
    }
    // The transform of the agent in a slot, or nullptr where AgentAt is.
    const Engine::Transform* AgentTransformAt(int index) const
    {
        return AgentAt(index) != nullptr ? _agentSlots[static_cast<size_t>(index)].Transform : nullptr;
    }
    // The transform of a member, unchecked: ApplyChanges leaves no empty or destroyed slot, so until
    // anything is destroyed after it, every slot below the count holds a live member.
    const Engine::Transform& LiveAgentTransform(int index) const
    {
        return *_agentTransforms[static_cast<size_t>(index)];
    }
    // The same for every slot, packed for the walk that reads every agent's position each frame.
    std::span<const Engine::Transform* const> LiveAgentTransforms() const { return _agentTransforms; }
    const Engine::Transform& LiveAreaTransform(int index) const
    {
        return *_areaSlots[static_cast<size_t>(index)].Transform;
    }
    int PendingChangeCount() const { return static_cast<int>(_elementChanges.size()); }
    // Moves on whenever a member joins or leaves, that is whenever slots may have been renumbered.
    uint64_t Revision() const { return _revision; }
    // Whether the transform of any area may have changed since the last call (or an area joined): until
    // then every area's transform is as it was when last read, its pose included.
    bool TakeAreaMoves()
    {
        const bool moved = _areasMoved;
        _areasMoved = false;
        return moved;
    }

    // Returns every per-area container to its pool, frees the buffers, empties the pools and lets every
    // member go, so that a later enable registers it again with whatever system it is given.
    void Release();

    // World position of agent i at slot i: the k-d tree's points.
    Engine::NativeList<Engine::Vector3> AgentsPositions;
    // The query of area i.
    Engine::NativeList<QueryBatchParams> AreasData;
    // Placement of area i, copied from its transform at the end of the frame for the area job.
    Engine::NativeList<AreaPlacement> AreasTransforms;
    // Agent indices inside area i, from the last chain.
    std::vector<std::vector<int>> DetectedAgentsResults;
    // Members of area i as of its last change, sorted.
    std::vector<Engine::NativeList<int>> PreviousDetectedAgentsResultsList;
    std::vector<SortJobResult> SortJobResults;

private:
    template <typename T> struct Slot
    {
        T* Raw = nullptr;
        Engine::Ref<T> Life;
        // The member's transform, which lives as long as the member.
        const Engine::Transform* Transform = nullptr;
    };

    // Hears the changes of one area's transform (its own and its parents'), which turn _areasMoved on;
    // one per area slot, so that areas sharing a transform each keep their own subscription. The transform
    // is heard from the next change after a read of its pose.
    class AreaWatch final : public Engine::Transform::ChangeListener
    {
    public:
        AreaWatch(Engine::Transform& transform, DistanceCheckMembership& owner);
        ~AreaWatch();
        AreaWatch(const AreaWatch&) = delete;
        AreaWatch& operator=(const AreaWatch&) = delete;
        void TransformChanged(Engine::Transform& transform) override;
        void TransformDestroyed(Engine::Transform& transform) override;

    private:
        // Null once the transform went first.
        Engine::Transform* _transform;
        DistanceCheckMembership& _owner;
    };

    void RecordChange(const ElementChange& change);
    // Hands the departed agent's index over in every area's member records: `removed` is forgotten and
    // `moved` (the agent swapped into its slot, -1 for none) takes its number.
    void RemapAgentIndex(int removed, int moved);
    void ReleaseAreaContainers(size_t slot);

    StaticList<DistanceCheckAgent> _distanceCheckAgents{1024};
    StaticList<DistanceCheckArea> _distanceCheckAreas{1024};
    // Liveness of the members, slot for slot with the two lists.
    std::vector<Slot<DistanceCheckAgent>> _agentSlots;
    // The agents' transforms again, slot for slot.
    std::vector<const Engine::Transform*> _agentTransforms;
    std::vector<Slot<DistanceCheckArea>> _areaSlots;
    // Slot for slot with _areaSlots.
    std::vector<std::unique_ptr<AreaWatch>> _areaWatches;
    bool _areasMoved = true;
    std::vector<ElementChange> _elementChanges;
    ElementChangeComparer _elementsChangeComparer;
    uint64_t _revision = 0;
    // The engine's count of ended lives when every member was last seen alive; none dead while it holds.
    uint64_t _endedWhenChecked = ~uint64_t{0};
};

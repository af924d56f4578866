/*
 * Keeps several parallel arrays in step, so that one slot number means the same agent or area in
 * all of them. Registrations only queue up in _elementChanges; ApplyChanges then drains the queue,
 * removals first, and hands each change to the Add and Remove methods. Those append to, or swap
 * back, every array together and bump _revision, by which DistanceCheckSystem notices that its
 * cached slot numbers are stale. Because member records store agent slot numbers, removing an
 * agent also rewrites those records. In the system's Update the detected members are committed
 * before changes are applied, while the slot numbers in the results still fit.
 */
#include "GeneralTools/DistanceCheckSystem/DistanceCheckMembership.h"

#include "GeneralTools/DistanceCheckSystem/NativeListPool.h"
#include "GeneralTools/DistanceCheckSystem/UnsafeListPool.h"

#include "engine/core/LifeTable.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace
{
// Only a reservation: the slot vectors can grow beyond it. It equals the size given to the two
// StaticLists in the header.
constexpr int c_listCapacity = 1024;
constexpr int c_bufferCapacity = 256;
constexpr int c_memberListCapacity = 256;
constexpr int c_setCapacity = 10;

// Drops `removed` from a member list and renames `moved` to `removed`; -1 for `moved` renames nothing.
template <typename List> bool RemapList(List& list, int removed, int moved)
{
    bool touched = false;
    int length = static_cast<int>(list.size());
    for (int i = 0; i < length;)
    {
        int& value = list[static_cast<size_t>(i)];
        if (value == removed)
        {
            // The last entry fills the gap and i stays put, so the entry brought in is examined
            // too. With {1, 3, 5}, removed 3 and moved 5, the 5 lands at position 1, is then
            // renamed to 3, and the result is {1, 3}.
            value = list[static_cast<size_t>(length - 1)];
            --length;
            touched = true;
            continue;
        }
        if (value == moved)
        {
            // The index steps on after a rename; looking at this entry again would match `removed`
            // and drop it.
            value = removed;
            touched = true;
        }
        ++i;
    }
    // Filling gaps and renaming can both break ascending order, so callers sort again whenever
    // this returns true.
    list.resize(static_cast<size_t>(length));
    return touched;
}

// NativeList has no resize(); this adapter gives RemapList the three calls it uses.
struct NativeIntList
{
    Engine::NativeList<int>& List;
    size_t size() const { return static_cast<size_t>(List.Length()); }
    int& operator[](size_t i) const { return List[static_cast<int>(i)]; }
    void resize(size_t n) const { List.SetLength(static_cast<int>(n)); }
};
// True for an empty slot list as well, so having no members never forces the slow path of
// ApplyChanges.
template <typename Slots> bool AllAlive(const Slots& slots)
{
    return std::all_of(slots.begin(), slots.end(), [](const auto& slot) { return static_cast<bool>(slot.Life); });
}
} // namespace

DistanceCheckMembership::AreaWatch::AreaWatch(Engine::Transform& transform, DistanceCheckMembership& owner)
    : _transform(&transform), _owner(owner)
{
    // The transform keeps a reference to this object, which is why a watch is neither copied nor
    // moved; the owner holds it through a unique_ptr, so its address survives growth and
    // swap-backs of the vector.
    transform.AddChangeListener(*this);
}

DistanceCheckMembership::AreaWatch::~AreaWatch()
{
    if (_transform != nullptr)
        _transform->RemoveChangeListener(*this);
}

void DistanceCheckMembership::AreaWatch::TransformChanged(Engine::Transform&)
{
    _owner._areasMoved = true;
}

void DistanceCheckMembership::AreaWatch::TransformDestroyed(Engine::Transform&)
{
    // Forgetting the transform keeps the destructor from unsubscribing from an object that no
    // longer exists.
    _transform = nullptr;
    _owner._areasMoved = true;
}

// Agents and areas share one order, although their slot numbers are unrelated: only the relative
// order within one kind matters. Removals of slots 2 and 5 and an add with index 0 are stored as
// add 0, remove 2, remove 5, and so are applied from the back as remove 5, remove 2, add 0.
int DistanceCheckMembership::ElementChangeComparer::Compare(const ElementChange& x, const ElementChange& y) const
{
    const bool xRemove = x.OperationType == ElementOperationType::Remove;
    const bool yRemove = y.OperationType == ElementOperationType::Remove;
    if (xRemove && !yRemove)
        return 1;
    if (!xRemove && yRemove)
        return -1;
    if (xRemove)
        return x.Index < y.Index ? -1 : (x.Index > y.Index ? 1 : 0);
    return y.Index < x.Index ? -1 : (y.Index > x.Index ? 1 : 0);
}

void DistanceCheckMembership::Init()
{
    _agentSlots.reserve(c_listCapacity);
    _areaSlots.reserve(c_listCapacity);
    AreasData = Engine::NativeList<QueryBatchParams>(c_bufferCapacity, Engine::Allocator::Persistent);
    AreasTransforms = Engine::NativeList<AreaPlacement>(c_bufferCapacity, Engine::Allocator::Persistent);
    AgentsPositions = Engine::NativeList<Engine::Vector3>(c_bufferCapacity, Engine::Allocator::Persistent);
    DetectedAgentsResults.reserve(c_bufferCapacity);
    SortJobResults.reserve(c_bufferCapacity);
    PreviousDetectedAgentsResultsList.reserve(c_bufferCapacity);
    _elementChanges.reserve(c_bufferCapacity);
}

void DistanceCheckMembership::RecordChange(const ElementChange& change)
{
    // lower_bound puts a new change in front of those that compare equal, so equal changes are
    // applied in the order in which they were recorded.
    auto it = std::lower_bound(_elementChanges.begin(), _elementChanges.end(), change,
                               [this](const ElementChange& a, const ElementChange& b)
                               { return _elementsChangeComparer.Compare(a, b) < 0; });
    _elementChanges.insert(it, change);
}

void DistanceCheckMembership::RegisterAgent(DistanceCheckAgent& agent)
{
    // The index of an add only influences the sort order; the agent is appended at the end
    // whatever it says.
    RecordChange({ElementType::Agent, ElementOperationType::Add, agent.ElementIndex(), &agent, nullptr, &agent});
}

void DistanceCheckMembership::UnregisterAgent(DistanceCheckAgent& agent)
{
    // The slot is read now, not when the change is applied. Recording moves nobody, so the number
    // still fits when ApplyChanges begins.
    RecordChange({ElementType::Agent, ElementOperationType::Remove, agent.ElementIndex(), &agent, nullptr, &agent});
}

void DistanceCheckMembership::RegisterArea(DistanceCheckArea& area)
{
    RecordChange({ElementType::Area, ElementOperationType::Add, area.ElementIndex(), nullptr, &area, &area});
}

void DistanceCheckMembership::UnregisterArea(DistanceCheckArea& area)
{
    // A new area that is disabled before its add was applied has no slot and still carries index
    // 0. The occupant of slot 0 is then some other area or nobody, so the removal is dropped, and
    // the add that follows finds the area inactive and drops out as well.
    RecordChange({ElementType::Area, ElementOperationType::Remove, area.ElementIndex(), nullptr, &area, &area});
}

void DistanceCheckMembership::ApplyChanges()
{
    // Members destroyed without a removal of their own are removed too, so that no slot keeps a dead
    // element that a later swap-back would touch. Mostly there are none: with no life ended anywhere since
    // the last look nothing is read, else a first pass only looks.
    const uint64_t ended = Engine::Detail::LifeTable::EndedCount();
    // The ended count is compared first because it costs one read, while AllAlive walks every
    // slot. A queued change skips this shortcut, since swap-backs must not meet a dead member.
    if (_elementChanges.empty() && (ended == _endedWhenChecked || (AllAlive(_agentSlots) && AllAlive(_areaSlots))))
    {
        // Everyone was seen alive at this count, so later calls return without a walk until some
        // life ends.
        _endedWhenChecked = ended;
        return;
    }
    _endedWhenChecked = ended;
    // A member that died after queuing its own removal gets a second one here with the same slot
    // and address. Whichever runs first frees the slot, and the other fails the occupant check
    // below.
    for (int i = 0; i < static_cast<int>(_agentSlots.size()); ++i)
        if (!_agentSlots[static_cast<size_t>(i)].Life)
            RecordChange({ElementType::Agent, ElementOperationType::Remove, i, nullptr, nullptr,
                          _agentSlots[static_cast<size_t>(i)].Raw});
    for (int i = 0; i < static_cast<int>(_areaSlots.size()); ++i)
        if (!_areaSlots[static_cast<size_t>(i)].Life)
            RecordChange({ElementType::Area, ElementOperationType::Remove, i, nullptr, nullptr,
                          _areaSlots[static_cast<size_t>(i)].Raw});

    // Removals from the highest slot down, then adds. Every removal of a batch was recorded against the
    // same list state, and a swap-back at slot s only moves the last member, which lies above every slot
    // still to be removed.
    while (!_elementChanges.empty())
    {
        // Copied, because pop_back destroys the element in the vector.
        const ElementChange change = _elementChanges.back();
        _elementChanges.pop_back();
        const bool isAgent = change.Type == ElementType::Agent;
        if (change.OperationType == ElementOperationType::Remove)
        {
            const int index = change.Index;
            const int count = isAgent ? AgentCount() : AreaCount();
            // A duplicate removal (disabled, enabled and disabled again before this point) finds another
            // element in the slot, or none, and is dropped.
            if (index < 0 || index >= count)
                continue;
            const void* occupant = isAgent ? static_cast<const void*>(_agentSlots[static_cast<size_t>(index)].Raw)
                                           : static_cast<const void*>(_areaSlots[static_cast<size_t>(index)].Raw);
            if (occupant != change.Identity)
                continue;
            // Enabled again since the removal was recorded: it stays a member.
            Engine::Behaviour* live =
                isAgent ? static_cast<Engine::Behaviour*>(_agentSlots[static_cast<size_t>(index)].Life.Get())
                        : static_cast<Engine::Behaviour*>(_areaSlots[static_cast<size_t>(index)].Life.Get());
            // A destroyed member has no live pointer and therefore goes on to be removed. For one
            // enabled again, the matching add comes later and is refused by AddedToList, so it
            // keeps its slot and its member records.
            if (live != nullptr && live->IsActiveAndEnabled())
                continue;
            if (isAgent)
                RemoveAgent(index);
            else
                RemoveArea(index);
        }
        else if (isAgent)
        {
            DistanceCheckAgent* agent = change.Agent.Get();
            // Disabled again since the add was recorded: it does not join.
            if (agent != nullptr && agent->IsActiveAndEnabled())
                AddAgent(agent);
        }
        else
        {
            DistanceCheckArea* area = change.Area.Get();
            if (area != nullptr && area->IsActiveAndEnabled())
                AddArea(area);
        }
    }
}

void DistanceCheckMembership::AddAgent(DistanceCheckAgent* agent)
{
    if (agent == nullptr || agent->IsPendingDestroy() || agent->AddedToList())
        return;
    _distanceCheckAgents.Add(agent);
    // The list did not take the agent if the flag is still off; the parallel buffers must not grow
    // then, or slots would drift apart.
    if (!agent->AddedToList())
        return;
    ++_revision;
    _agentSlots.push_back({agent, Engine::Ref<DistanceCheckAgent>(agent), &agent->GetTransform()});
    _agentTransforms.push_back(&agent->GetTransform());
    // Filled at once, because an agent joining at the end of a frame is tested in that same step,
    // before the next sampling in UpdatePositions.
    AgentsPositions.Add(agent->GetTransform().GetPosition());
}

void DistanceCheckMembership::RemoveAgent(int index)
{
    const int count = AgentCount();
    if (count == 0 || index < 0 || index >= count)
        return;
    const size_t slot = static_cast<size_t>(index);
    // A destroyed member must not be touched by the list.
    if (!_agentSlots[slot].Life)
        _distanceCheckAgents.Set(index, nullptr);
    const int last = count - 1;
    // The last member is the one moved into the gap, so it needs the same care as the removed one.
    if (!_agentSlots[static_cast<size_t>(last)].Life)
        _distanceCheckAgents.Set(last, nullptr);
    const int s = _distanceCheckAgents.RemoveSwapBack(index);
    if (s < 0)
        return;
    ++_revision;
    _agentSlots[slot] = _agentSlots.back();
    _agentSlots.pop_back();
    _agentTransforms[slot] = _agentTransforms.back();
    _agentTransforms.pop_back();
    AgentsPositions.RemoveAtSwapBack(s);
    // With 6 agents, removing slot 2 moves agent 5 there, so records forget 2 and then call 5 by
    // the number 2. Removing slot 5 moves nobody, and -1 is passed.
    RemapAgentIndex(s, last == s ? -1 : last);
}

void DistanceCheckMembership::RemapAgentIndex(int removed, int moved)
{
    for (size_t i = 0; i < PreviousDetectedAgentsResultsList.size(); ++i)
    {
        NativeIntList previous{PreviousDetectedAgentsResultsList[i]};
        // The sort job merges sorted member lists.
        if (RemapList(previous, removed, moved))
            std::sort(previous.List.begin(), previous.List.end());
    }
    // The detected lists outlive the pass that filled them, and CheckObject and FindIndex search
    // them by agent slot, so they have to follow the renumbering too.
    for (std::vector<int>& detected : DetectedAgentsResults)
        if (RemapList(detected, removed, moved))
            std::sort(detected.begin(), detected.end());
    for (SortJobResult& result : SortJobResults)
    {
        std::vector<int>& last = result.LastInArea;
        // Both searches rely on LastInArea being ascending and holding an agent at most once.
        const auto gone = std::lower_bound(last.begin(), last.end(), removed);
        if (gone != last.end() && *gone == removed)
            last.erase(gone);
        if (moved < 0)
            continue;
        const auto at = std::lower_bound(last.begin(), last.end(), moved);
        if (at == last.end() || *at != moved)
            continue;
        // Renumbered, and kept ascending.
        last.erase(at);
        // For {1, 4, 9} with removed 4 and moved 9, the erasures leave {1}, and 4 is inserted
        // again in order, giving {1, 4}.
        last.insert(std::lower_bound(last.begin(), last.end(), removed), removed);
    }
}

void DistanceCheckMembership::AddArea(DistanceCheckArea* area)
{
    if (area == nullptr || area->IsPendingDestroy() || area->AddedToList())
        return;
    _distanceCheckAreas.Add(area);
    if (!area->AddedToList())
        return;
    ++_revision;
    _areaSlots.push_back({area, Engine::Ref<DistanceCheckArea>(area), &area->GetTransform()});
    _areaWatches.push_back(std::make_unique<AreaWatch>(area->GetTransform(), *this));
    // Subscribing reports only later changes, so the flag is raised by hand to have the new area's
    // pose read.
    _areasMoved = true;
    const Engine::Transform& t = area->GetTransform();
    QueryBatchParams query;
    query.position = t.GetPosition();
    query.size = t.GetLocalScale();
    query.rotation = Engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    // The form is taken only here: the placements read later carry position, scale and rotation. A
    // change of AreaFormType on a member takes effect once it leaves and joins again.
    query.formType = static_cast<int>(area->AreaFormType);
    AreasData.Add(query);
    AreasTransforms.Add({query.position, query.size, t.GetRotation()});
    DetectedAgentsResults.push_back(
        UnsafeListPool<int>::ClaimArray(c_memberListCapacity, Engine::Allocator::Persistent));
    PreviousDetectedAgentsResultsList.push_back(
        NativeListPool<int>::ClaimArray(c_memberListCapacity, Engine::Allocator::Persistent));
    SortJobResult result;
    result.InArea.reserve(c_setCapacity);
    result.LeaveArea.reserve(c_setCapacity);
    result.LastInArea.reserve(c_setCapacity);
    result.isChanged = false;
    SortJobResults.push_back(std::move(result));
}

void DistanceCheckMembership::RemoveArea(int index)
{
    const int count = AreaCount();
    if (count == 0 || index < 0 || index >= count)
        return;
    const size_t slot = static_cast<size_t>(index);
    // Copied, since the swap-back overwrites this slot while the area is still needed for DropArea
    // at the end.
    const Slot<DistanceCheckArea> removed = _areaSlots[slot];
    if (!removed.Life)
        _distanceCheckAreas.Set(index, nullptr);
    const int last = count - 1;
    if (!_areaSlots[static_cast<size_t>(last)].Life)
        _distanceCheckAreas.Set(last, nullptr);
    const int s = _distanceCheckAreas.RemoveSwapBack(index);
    if (s < 0)
        return;
    const size_t sIndex = static_cast<size_t>(s);
    // This also covers the area that changes slot: DoJob reads every placement afresh when the
    // revision differs, so _areasMoved can stay as it is.
    ++_revision;
    _areaSlots[sIndex] = _areaSlots.back();
    _areaSlots.pop_back();
    // Overwriting the pointer destroys the removed area's watch, which ends its subscription.
    _areaWatches[sIndex] = std::move(_areaWatches.back());
    _areaWatches.pop_back();
    AreasData.RemoveAtSwapBack(s);
    AreasTransforms.RemoveAtSwapBack(s);
    // Has to come before the last area's containers are moved into this slot, or the removed
    // area's own would never get back to their pools.
    ReleaseAreaContainers(sIndex);
    DetectedAgentsResults[sIndex] = std::move(DetectedAgentsResults.back());
    DetectedAgentsResults.pop_back();
    PreviousDetectedAgentsResultsList[sIndex] = PreviousDetectedAgentsResultsList.back();
    PreviousDetectedAgentsResultsList.pop_back();
    SortJobResults[sIndex] = std::move(SortJobResults.back());
    SortJobResults.pop_back();

    // Removing an area raises no leave events, so the agents that keep area lists forget it here.
    for (const Slot<DistanceCheckAgent>& agentSlot : _agentSlots)
        if (DistanceCheckAgent* agent = agentSlot.Life.Get(); agent != nullptr && agent->collectAreas)
            agent->DropArea(removed.Life.Get());
}

void DistanceCheckMembership::ReleaseAreaContainers(size_t slot)
{
    // The entries stay behind in both vectors after their containers are given back; the caller
    // must overwrite or clear them.
    UnsafeListPool<int>::ReleaseArray(std::move(DetectedAgentsResults[slot]));
    NativeListPool<int>::ReleaseArray(PreviousDetectedAgentsResultsList[slot]);
}

// Clears the enter and leave lists, so it may run only after the events have been raised from
// them. An area whose events were skipped because it is inactive is committed all the same.
void DistanceCheckMembership::CommitDetectedMembers(std::span<const int> areas)
{
    for (const int area : areas)
    {
        const auto i = static_cast<size_t>(area);
        if (i >= DetectedAgentsResults.size() || i >= SortJobResults.size())
            continue;
        SortJobResult& r = SortJobResults[i];
        if (!r.isChanged)
            continue;
        Engine::NativeList<int>& previous = PreviousDetectedAgentsResultsList[i];
        previous.Clear();
        previous.AddRange(DetectedAgentsResults[i]);
        // Consumed: a frame step that finds no new chain (the system was disabled) raises nothing twice.
        // With the last members refreshed, no entry needs keeping from being reported again either: the
        // area is left as a comparison that found nothing would leave it.
        r.isChanged = false;
        r.InArea.clear();
        r.LeaveArea.clear();
        r.LastInArea.clear();
    }
}

void DistanceCheckMembership::Release()
{
    ++_revision;
    AgentsPositions.Dispose();
    AreasData.Dispose();
    AreasTransforms.Dispose();
    // Containers go back while the vectors still hold them, and before DisposeAll empties the
    // pools.
    for (size_t i = 0; i < SortJobResults.size(); ++i)
        ReleaseAreaContainers(i);
    DetectedAgentsResults.clear();
    PreviousDetectedAgentsResultsList.clear();
    SortJobResults.clear();
    UnsafeListPool<int>::DisposeAll();
    NativeListPool<int>::DisposeAll();
    // Changes not yet applied are dropped: an element still waiting to join does not become a
    // member.
    _elementChanges.clear();
    // The members are no longer in any list: a later enable registers them again with whatever system
    // they are given.
    for (const Slot<DistanceCheckAgent>& slot : _agentSlots)
        if (DistanceCheckAgent* agent = slot.Life.Get())
            agent->SetAddedToList(false);
    // AddArea turns away an area whose flag is on, so a flag left set would keep it out of the
    // next system. This walk needs the slots and must precede their clearing.
    for (const Slot<DistanceCheckArea>& slot : _areaSlots)
        if (DistanceCheckArea* area = slot.Life.Get())
            area->SetAddedToList(false);
    _agentSlots.clear();
    _agentTransforms.clear();
    _areaSlots.clear();
    // Destroying the watches unsubscribes from every area transform that still exists.
    _areaWatches.clear();
    _areasMoved = true;
    _distanceCheckAgents.Clear();
    _distanceCheckAreas.Clear();
}

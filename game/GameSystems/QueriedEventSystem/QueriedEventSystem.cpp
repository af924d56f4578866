/*
 * Collects spatial events and receiver changes during the frame and settles both in LateUpdate:
 * changes first, then the queued events become one batch, a distance job pairs them with receiver
 * slots, and the matches are delivered in slot order. The slot number ties the data together:
 * receivers, _receiversTransform and _receiverIds describe the same receiver at the same index, so
 * additions and removals must touch all three alike. ProcessSpatialEvent skips the queue and runs
 * its own job at once, sharing the sampled positions but not the result list.
 */
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"

#include "GameSystems/QueriedEventSystem/CheckDistanceJob.h"
#include "GameSystems/QueriedEventSystem/CheckDistanceJobBatched.h"
#include "GameSystems/QueriedEventSystem/QESMessageTypes.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <limits>

namespace Velmora::QES
{

BIRDTOWN_REGISTER_COMPONENT(QueriedEventSystem)

namespace
{
// At least this many receivers go to one worker batch.
constexpr int MinReceiversPerBatch = 64;

// The parallel writer's appends land in the order the workers get to them; delivery goes by receiver slot,
// as with one thread. Each receiver's matches come from one call, in batch order, which a stable sort keeps.
void SortBySlot(const Engine::NativeList<SortedResult>& results)
{
    // Matches (slot 2, event 0), (slot 0, event 1), (slot 0, event 3) become (0, 1), (0, 3), (2,
    // 0): a receiver hears its events in the order they were sent.
    std::stable_sort(results.begin(), results.end(),
                     [](const SortedResult& a, const SortedResult& b) { return a.receiverIndex < b.receiverIndex; });
}
} // namespace

// The order matters because a removal moves the last receiver into the freed slot. With ten
// receivers and removals pending for slots 2 and 9, taking 2 first would move receiver 9 into slot
// 2 and leave its own recorded slot wrong; taking 9 first leaves slot 2 untouched.
bool QueriedEventSystem::ElementChangeComparer::operator()(const ElementChange& a, const ElementChange& b) const
{
    if (a.OperationType != b.OperationType)
        return a.OperationType == ElementOperationType::Add;
    if (a.OperationType == ElementOperationType::Add)
        return a.Index > b.Index;
    return a.Index < b.Index;
}

QueriedEventSystem::QueriedEventSystem()
{
    // These sizes only avoid early reallocations; the vectors can still grow past them.
    _receiversTransform.reserve(256);
    _receiverIds.reserve(256);
    _elementChanges.reserve(256);
    _currentEventsToProcessMessage.reserve(64);
    _currentEventTypes.reserve(64);
}

QueriedEventSystem::~QueriedEventSystem() = default;

void QueriedEventSystem::Construct(Engine::JobSystem* jobSystem)
{
    _jobSystem = jobSystem;
}

void QueriedEventSystem::Serialize(Engine::Archive& archive)
{
    archive.Field("_debug", _debug);
    archive.Field("_defaultSpatialEventRadius", _defaultSpatialEventRadius);
}

void QueriedEventSystem::SendSpatialEvent(const Engine::Vector3& eventPosition, float eventRadius,
                                          std::unique_ptr<QESEventMessage> event)
{
    if (!event)
        return;
    // The queue takes ownership of the message, and null messages were turned away above, so
    // LateUpdate can dereference each entry.
    _delayedEvents.push_back({eventPosition, eventRadius, std::move(event)});
}

void QueriedEventSystem::SendSpatialEvent(const Engine::Vector3& eventPosition, std::unique_ptr<QESEventMessage> event)
{
    SendSpatialEvent(eventPosition, _defaultSpatialEventRadius, std::move(event));
}

// Erases the first match only, which is enough because Register and Unregister cancel an older
// change of the same kind before they insert a new one.
bool QueriedEventSystem::CancelPendingChange(int receiverId, ElementOperationType kind)
{
    auto it = std::find_if(_elementChanges.begin(), _elementChanges.end(),
                           [&](const ElementChange& change)
                           { return change.ReceiverId == receiverId && change.OperationType == kind; });
    if (it == _elementChanges.end())
        return false;
    _elementChanges.erase(it);
    return true;
}

void QueriedEventSystem::InsertElementChange(ElementChange change)
{
    // Among equal entries the new one goes in front. ApplyElementChanges takes from the back, so
    // the older request is applied first.
    auto at = std::lower_bound(_elementChanges.begin(), _elementChanges.end(), change, _elementsChangeComparer);
    _elementChanges.insert(at, std::move(change));
}

namespace
{
// The receiver's own index is only a claim, so the slot is compared with the receiver too. The
// range checks come first to keep that read in bounds, and a slot emptied by ForgetReceiver counts
// as not in the list.
bool IsInList(const StaticList<QESReceiver>& list, const QESReceiver& receiver)
{
    return receiver.AddedToList() && receiver.ElementIndex() >= 0 && receiver.ElementIndex() < list.Length() &&
           list[receiver.ElementIndex()] == &receiver;
}
} // namespace

void QueriedEventSystem::Register(QESReceiver& receiver)
{
    // Disabled and enabled again before the late pass: the pending removal is dropped and it stays.
    CancelPendingChange(receiver.GetInstanceID(), ElementOperationType::Remove);
    if (IsInList(receivers, receiver))
        return;
    CancelPendingChange(receiver.GetInstanceID(), ElementOperationType::Add);
    // For an addition the index only affects sorting; the real slot is given when AddReceiver
    // runs.
    InsertElementChange({ElementOperationType::Add, receiver.ElementIndex(), &receiver, receiver.GetInstanceID()});
}

void QueriedEventSystem::Unregister(QESReceiver& receiver)
{
    if (_markedForDestroy)
        return;
    // Enabled and disabled again before the late pass: dropping the addition is all there is to do. A removal
    // is recorded only for a receiver that holds its slot, so it can never take another receiver's slot.
    CancelPendingChange(receiver.GetInstanceID(), ElementOperationType::Add);
    if (!IsInList(receivers, receiver))
        return;
    CancelPendingChange(receiver.GetInstanceID(), ElementOperationType::Remove);
    InsertElementChange({ElementOperationType::Remove, receiver.ElementIndex(), &receiver, receiver.GetInstanceID()});
}

void QueriedEventSystem::AddReceiver(QESReceiver& receiver)
{
    if (IsInList(receivers, receiver))
        return;
    receivers.Add(&receiver);
    _receiversTransform.push_back(&receiver.GetTransform());
    _receiverIds.push_back(receiver.GetInstanceID());
}

void QueriedEventSystem::RemoveReceiver(int index)
{
    if (index < 0 || index >= receivers.Length())
        return;
    RemoveSlot(index);
}

// Repeats the list's swap-back removal in the two parallel vectors: removing slot 1 from A, B, C,
// D leaves A, D, C in each. Removing the last slot assigns it to itself and then pops it.
void QueriedEventSystem::RemoveSlot(int index)
{
    int removed = receivers.RemoveSwapBack(index);
    if (removed < 0)
        return;
    size_t slot = static_cast<size_t>(removed);
    _receiversTransform[slot] = _receiversTransform.back();
    _receiversTransform.pop_back();
    _receiverIds[slot] = _receiverIds.back();
    _receiverIds.pop_back();
}

// Must come after Unregister, which records a removal only while the slot still holds the
// receiver. The id stays in _receiverIds, so that pending removal still recognizes the slot and
// takes it out later; until then the list keeps its length and the other slots do not move.
void QueriedEventSystem::ForgetReceiver(QESReceiver& receiver)
{
    if (!IsInList(receivers, receiver))
        return;
    int index = receiver.ElementIndex();
    receivers.Set(index, nullptr);
    _receiversTransform[static_cast<size_t>(index)] = nullptr;
}

void QueriedEventSystem::ApplyElementChanges()
{
    while (!_elementChanges.empty())
    {
        ElementChange change = std::move(_elementChanges.back());
        _elementChanges.pop_back();
        // Removals use only the slot and the id, so they work after the receiver is gone. An
        // addition needs the live object and is dropped when the reference is empty.
        if (change.OperationType == ElementOperationType::Remove)
        {
            // The slot must still hold the receiver the removal was recorded for.
            if (receivers.Length() > 0 && change.Index >= 0 && change.Index < receivers.Length() &&
                _receiverIds[static_cast<size_t>(change.Index)] == change.ReceiverId)
                RemoveSlot(change.Index);
        }
        else if (QESReceiver* receiver = change.Receiver.Get())
            AddReceiver(*receiver);
    }
}

template <typename Fn> void QueriedEventSystem::RunParallelFor(int count, int minBatchSize, const Fn& fn)
{
    if (count <= 0)
        return;
    if (_jobSystem != nullptr)
    {
        Engine::JobHandle handle = _jobSystem->ScheduleParallelFor(count, minBatchSize, fn);
        _jobSystem->ScheduleBatchedJobs();
        // Waiting here keeps the lists that the job views through spans unchanged while workers
        // read them.
        handle.Complete();
        return;
    }
    Engine::JobSystem::Run(count, fn);
}

void QueriedEventSystem::SampleReceiverPositions()
{
    // Stands in for a transform access array: the positions are read here, once per receiver, for the job.
    const float missing = std::numeric_limits<float>::quiet_NaN();
    int count = receivers.Length();
    _receiverPositions.SetLength(0);
    if (_receiverPositions.Capacity() < count)
        _receiverPositions.SetCapacity(count);
    // Emptied slots get an entry too, otherwise the positions after them would shift to the wrong
    // receivers.
    for (int i = 0; i < count; ++i)
    {
        Engine::Transform* transform = _receiversTransform[static_cast<size_t>(i)];
        // NaN never passes the distance test, so an emptied slot hears nothing.
        _receiverPositions.Add(transform != nullptr && receivers[i] != nullptr ? transform->GetPosition()
                                                                               : Engine::Vector3(missing));
    }
}

void QueriedEventSystem::LateUpdate()
{
    // Applied before the events are taken, so a receiver enabled this frame can hear events
    // already queued.
    ApplyElementChanges();

    _currentEventsToProcess.Clear();
    _currentEventsToProcessMessage.clear();
    _currentEventTypes.clear();
    // Taken all at once: events sent by handlers during delivery wait for the next frame.
    int index = 0;
    while (!_delayedEvents.empty())
    {
        SpatialEvent spatialEvent = std::move(_delayedEvents.front());
        _delayedEvents.pop_front();
        _currentEventsToProcess.Add({spatialEvent.eventPosition, spatialEvent.eventRadius, index++});
        // Bound before the pointer is moved below; the object itself stays where it is. Since the
        // class has virtual functions, typeid on the reference gives the message's real class,
        // which Deliver needs.
        const QESEventMessage& message = *spatialEvent.event;
        _currentEventTypes.emplace_back(typeid(message));
        _currentEventsToProcessMessage.push_back(std::move(spatialEvent.event));
    }
    if (index > 0)
        ProcessBatch();
}

void QueriedEventSystem::ProcessBatch()
{
    int receiverCount = receivers.Length();
    if (receiverCount == 0)
        return;
    SampleReceiverPositions();

    // Room for every pair of this frame, so the job never writes past the list's end.
    int eventCount = _currentEventsToProcess.Length();
    // Multiplied in 64 bits, since 50,000 receivers times 50,000 events is 2,500,000,000, more
    // than a 32-bit int holds.
    int64_t pairs = static_cast<int64_t>(receiverCount) * eventCount;
    _sortedReceivers.SetLength(0);
    if (_sortedReceivers.Capacity() < pairs)
        _sortedReceivers.SetCapacity(static_cast<int>(std::min<int64_t>(pairs, std::numeric_limits<int>::max())));

    CheckDistanceJobBatched job{_currentEventsToProcess.AsSpan(), _receiverPositions.AsSpan(),
                                _sortedReceivers.AsParallelWriter()};
    RunParallelFor(receiverCount, MinReceiversPerBatch, [job](int receiverIndex) { job.Execute(receiverIndex); });
    SortBySlot(_sortedReceivers);

    for (const SortedResult& result : _sortedReceivers)
    {
        QESReceiver* receiver = receivers[result.receiverIndex];
        // An earlier handler in this loop may have destroyed the receiver, which empties its slot.
        // Register and Unregister only queue changes, so they do not shift the slots recorded in
        // the results.
        if (receiver == nullptr)
            continue;
        size_t eventIndex = static_cast<size_t>(result.eventTypeIndex);
        receiver->Deliver(*_currentEventsToProcessMessage[eventIndex], _currentEventTypes[eventIndex]);
    }
}

// Runs the handlers before it returns, and the message stays the caller's. Receiver changes still
// waiting for the late pass are not seen.
void QueriedEventSystem::ProcessSpatialEvent(const Engine::Vector3& eventPosition, float eventRadius,
                                             QESEventMessage& event)
{
    int receiverCount = receivers.Length();
    _singleEventResults.SetLength(0);
    if (receiverCount > 0)
    {
        // Overwrites the shared positions, which is fine during a batch delivery because that
        // batch's job has already finished.
        SampleReceiverPositions();
        if (_singleEventResults.Capacity() < receiverCount)
            _singleEventResults.SetCapacity(receiverCount);
        // The job takes the squared radius, so 10 goes in as 100.
        CheckDistanceJob job{eventPosition, eventRadius * eventRadius, _receiverPositions.AsSpan(),
                             _singleEventResults.AsParallelWriter()};
        RunParallelFor(receiverCount, MinReceiversPerBatch, [job](int receiverIndex) { job.Execute(receiverIndex); });
        SortBySlot(_singleEventResults);
        // Copied out: a handler may send another immediate event, which reuses the list.
        std::vector<SortedResult> matches(_singleEventResults.begin(), _singleEventResults.end());
        std::type_index type = typeid(event);
        for (const SortedResult& result : matches)
            if (QESReceiver* receiver = receivers[result.receiverIndex])
                receiver->Deliver(event, type);
    }
    if (_debug)
        Engine::Log::Info("[QueriedEventSystem] {} at ({}, {}, {}) radius: {}", QESMessageTypes::NameOf(typeid(event)),
                          eventPosition.x, eventPosition.y, eventPosition.z, eventRadius);
}

void QueriedEventSystem::OnDestroy()
{
    // From here on Unregister does nothing, so receivers disabled during teardown queue no more
    // removals. ForgetReceiver still works, because the receiver list and its parallel vectors are
    // not disposed here.
    _markedForDestroy = true;
    _receiverPositions.Dispose();
    _sortedReceivers.Dispose();
    _singleEventResults.Dispose();
    _currentEventsToProcess.Dispose();
}

} // namespace Velmora::QES

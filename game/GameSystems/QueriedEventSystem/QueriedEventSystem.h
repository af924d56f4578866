#pragma once
// Delivers spatial events: a sender queues a message with a world position and a radius, and late in the frame
// every registered receiver within that radius that handles the message's exact class gets it. One distance job
// over all receivers tests every queued event at once (on the job system's workers when one is bound, else on
// the main thread), then the matches are delivered on the main thread. Receivers join and leave through
// Register/Unregister; the changes are applied together at the start of the late pass. A component made from a
// template by QueriedEventSystemInstaller and bound once per context. Main thread only.

#include "GameSystems/QueriedEventSystem/NativeSpatialEvent.h"
#include "GameSystems/QueriedEventSystem/QESEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/SortedResult.h"
#include "GameSystems/QueriedEventSystem/SpatialEvent.h"
#include "GeneralTools/StaticList/StaticList.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/jobs/NativeList.h"

#include <deque>
#include <memory>
#include <span>
#include <typeindex>
#include <vector>

namespace Engine
{
class JobSystem;
class Transform;
} // namespace Engine

namespace Velmora::QES
{

class QueriedEventSystem final : public Engine::Behaviour
{
public:
    enum class ElementOperationType
    {
        Add = 0,
        Remove = 1,
    };

    // One deferred change of the receiver list.
    class ElementChange
    {
    public:
        ElementOperationType OperationType = ElementOperationType::Add;
        // The receiver's slot when the change was asked for (meaningful for removals).
        int Index = 0;
        Engine::Ref<QESReceiver> Receiver;
        // Identifies the receiver even after it was destroyed.
        int ReceiverId = 0;
    };

    // Every Add before every Remove; Adds by descending Index, Removes by ascending Index. Applying from the end
    // of the sorted list therefore removes highest slot first, which keeps the other pending slots valid.
    class ElementChangeComparer
    {
    public:
        bool operator()(const ElementChange& a, const ElementChange& b) const;
    };

    QueriedEventSystem();
    ~QueriedEventSystem() override;

    // The job system is optional: without one the distance test runs on the main thread.
    void Construct(Engine::JobSystem* jobSystem);
    void Serialize(Engine::Archive& archive) override;

    // Queues the event for this frame's late pass (or the next one, when sent after it). Never fails.
    void SendSpatialEvent(const Engine::Vector3& eventPosition, float eventRadius,
                          std::unique_ptr<QESEventMessage> event);
    // The same with the default radius.
    void SendSpatialEvent(const Engine::Vector3& eventPosition, std::unique_ptr<QESEventMessage> event);

    // Ask for the receiver to be added or removed at the next late pass. A receiver enabled and disabled again
    // before that pass ends up out of the list, and the reverse leaves it in. Unregister is ignored once the
    // system is being destroyed.
    void Register(QESReceiver& receiver);
    void Unregister(QESReceiver& receiver);
    // Apply one change at once (the late pass uses these).
    void AddReceiver(QESReceiver& receiver);
    void RemoveReceiver(int index);
    // A receiver being destroyed clears its slot so nothing reads it before its removal is applied.
    void ForgetReceiver(QESReceiver& receiver);

    // Delivers one event now instead of queuing it (developer tools; features use the queue).
    void ProcessSpatialEvent(const Engine::Vector3& eventPosition, float eventRadius, QESEventMessage& event);

    void LateUpdate() override;
    void OnDestroy() override;

    float DefaultSpatialEventRadius() const { return _defaultSpatialEventRadius; }
    const StaticList<QESReceiver>& Receivers() const { return receivers; }
    // The receivers' transforms, slot for slot with Receivers().
    std::span<Engine::Transform* const> ReceiverTransforms() const { return _receiversTransform; }

private:
    void ApplyElementChanges();
    void InsertElementChange(ElementChange change);
    // Removes a pending change of the receiver of that kind; true when there was one.
    bool CancelPendingChange(int receiverId, ElementOperationType kind);
    void SampleReceiverPositions();
    void ProcessBatch();
    // The job system's seam: runs fn(index) for [0, count) in batches of at least minBatchSize and waits.
    template <typename Fn> void RunParallelFor(int count, int minBatchSize, const Fn& fn);
    void RemoveSlot(int index);

    bool _debug = false;
    StaticList<QESReceiver> receivers{256};
    // Kept slot for slot with receivers: same additions, same swap-back removals.
    std::vector<Engine::Transform*> _receiversTransform;
    std::vector<int> _receiverIds;
    // Positions sampled on the main thread for the job, slot for slot with receivers.
    Engine::NativeList<Engine::Vector3> _receiverPositions{256};
    Engine::NativeList<SortedResult> _sortedReceivers{256};
    // Matches of the single-event path, apart so a handler may use it during a batch delivery.
    Engine::NativeList<SortedResult> _singleEventResults{256};
    std::deque<SpatialEvent> _delayedEvents;
    float _defaultSpatialEventRadius = 10.0f;
    bool _markedForDestroy = false;
    std::vector<ElementChange> _elementChanges;
    ElementChangeComparer _elementsChangeComparer;
    Engine::NativeList<NativeSpatialEvent> _currentEventsToProcess{64};
    std::vector<std::unique_ptr<QESEventMessage>> _currentEventsToProcessMessage;
    std::vector<std::type_index> _currentEventTypes;
    Engine::JobSystem* _jobSystem = nullptr;
};

} // namespace Velmora::QES

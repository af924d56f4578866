#pragma once
// Delivers the life-cycle callbacks of every behaviour of the world's scenes, in execution
// order: creation (Awake, OnEnable), Start, the three per-frame passes, OnDisable and OnDestroy.
// The pass lists are changed safely while a pass runs: removals blank their slot and additions
// wait until the pass is over. An exception from a callback is logged with the object and its class
// and stops at that callback (CallbackGuard): the rest of the pass runs. Owned by the Runtime; main
// thread only.

#include "engine/core/ComponentType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class Behaviour;
class Component;
class GameObject;
class World;

class BehaviourRunner
{
public:
    explicit BehaviourRunner(World& world);

    // While a batch is open (scene loading, instantiation), new objects get no callbacks;
    // closing the last batch activates every root queued with EndBatch, in execution order.
    void BeginBatch();
    void EndBatch(const std::vector<GameObject*>& roots);
    bool InBatch() const { return _batchDepth > 0; }

    // Awake and OnEnable for the active behaviours of these subtrees, sorted by execution order.
    void Activate(const std::vector<GameObject*>& roots);
    void OnActiveInHierarchyChanged(GameObject& root);
    void OnEnabledChanged(Behaviour& behaviour);
    void OnComponentAdded(Component& component);

    void DestroyGameObjectNow(GameObject& gameObject);
    void DestroyComponentNow(Component& component);

    // Start for behaviours enabled since the last call, in execution order.
    void RunStarts();
    void RunPass(PassFlags pass);
    void BroadcastApplicationFocus(bool hasFocus);
    void BroadcastApplicationPause(bool paused);

    size_t PassCount(PassFlags pass) const;

    // Walks the pass lists and the pending starts against the behaviours of the loaded scenes: every
    // started, enabled, living behaviour is listed once in each pass it overrides, no other is, and the
    // lists are in execution order (equal orders oldest first). Returns each broken invariant, one line
    // apiece (none when all hold). Between passes; the frame loop runs it when validation is on.
    std::vector<std::string> Validate() const;

private:
    struct Entry
    {
        Behaviour* Target;
        int Order;
        uint64_t Sequence;
    };
    struct PassList
    {
        std::vector<Entry> Entries;
        std::vector<Entry> Pending;
        bool Running = false;
        bool HasHoles = false;
    };

    void Deliver(std::vector<Behaviour*>& behaviours);
    void DeliverOne(Behaviour& b);
    void Deactivate(GameObject& root);
    void EnableNow(Behaviour& behaviour);
    void DisableNow(Behaviour& behaviour);
    void AddToPasses(Behaviour& behaviour);
    void RemoveFromPasses(Behaviour& behaviour);
    void Insert(std::vector<Entry>& list, const Entry& entry);
    PassList& ListFor(PassFlags pass);
    void CollectBehaviours(GameObject& root, bool activeOnly, std::vector<Behaviour*>& out);
    // Every enabled behaviour of the loaded scenes, in execution order; survives destruction mid-way.
    template <typename F> void ForEachEnabled(F&& call);

    World& _world;
    PassList _update;
    PassList _fixedUpdate;
    PassList _lateUpdate;
    std::vector<Entry> _pendingStarts;
    std::vector<GameObject*> _batchRoots;
    int _batchDepth = 0;
    uint64_t _sequence = 0;
};

} // namespace Engine

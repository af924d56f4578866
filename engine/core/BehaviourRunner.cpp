/*
 * Delivers the life-cycle callbacks of behaviours and keeps the sorted lists that the per-frame
 * passes walk. Activation leads through Deliver or DeliverOne to EnableNow, which queues a first
 * Start; RunStarts empties that queue and puts the behaviour into its passes, and RunPass calls it
 * from there. Callbacks may enable, disable or destroy other behaviours, so loops that run them
 * work on copies guarded by life tokens, or on lists whose entries are blanked and not erased
 * while they run. The flags _awoken, _started, _enabledDelivered and _destroyed record how far
 * each behaviour has come.
 */
#include "engine/core/BehaviourRunner.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/error/Assert.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <unordered_map>

namespace Engine
{

namespace
{
// Strictly less, for use with stable_sort: behaviours of equal order keep the order in which they
// were collected.
bool ByOrder(const Behaviour* a, const Behaviour* b)
{
    return a->GetComponentType().ExecutionOrder < b->GetComponentType().ExecutionOrder;
}

// Behaviours destroyed so far, by every runner: RunStarts asks it whether a Start destroyed any.
std::atomic<uint64_t> gBehaviourDestroys{0};
} // namespace

BehaviourRunner::BehaviourRunner(World& world) : _world(world) {}

// Batches nest. While one is open, changes of activity or enabled state and added components
// deliver nothing; the roots handed to EndBatch are activated together when the outermost batch
// closes.
void BehaviourRunner::BeginBatch()
{
    ++_batchDepth;
}

// Inner batches just add their roots to the shared list. With depth 2, the first EndBatch leaves
// depth 1 and returns, and the second activates the roots of both.
void BehaviourRunner::EndBatch(const std::vector<GameObject*>& roots)
{
    _batchRoots.insert(_batchRoots.end(), roots.begin(), roots.end());
    if (--_batchDepth > 0)
        return;
    // The list is emptied before any callback runs, so a batch opened inside an Awake starts with
    // a list of its own.
    std::vector<GameObject*> toActivate;
    toActivate.swap(_batchRoots);
    Activate(toActivate);
}

// Appends the behaviours of root and its descendants, leaving out components already marked for
// destruction. With activeOnly false, inactive objects are visited too.
void BehaviourRunner::CollectBehaviours(GameObject& root, bool activeOnly, std::vector<Behaviour*>& out)
{
    root.VisitSubtree(!activeOnly,
                      [&](const GameObject& go)
                      {
                          for (const auto& component : go.Components())
                              if (component->GetComponentType().IsBehaviour && !component->IsPendingDestroy())
                                  out.push_back(static_cast<Behaviour*>(component.get()));
                          return true;
                      });
}

// Collects from every active root before the first callback, so execution order holds across the
// roots and not just within each. Null roots are skipped.
void BehaviourRunner::Activate(const std::vector<GameObject*>& roots)
{
    std::vector<Behaviour*> behaviours;
    for (GameObject* root : roots)
        if (root != nullptr && root->ActiveInHierarchy())
            CollectBehaviours(*root, true, behaviours);
    Deliver(behaviours);
}

// Runs Awake and OnEnable back to back for one behaviour before going on to the next, so a later
// behaviour may not have woken yet when an earlier one gets OnEnable.
void BehaviourRunner::Deliver(std::vector<Behaviour*>& behaviours)
{
    std::stable_sort(behaviours.begin(), behaviours.end(), ByOrder);
    // Callbacks can free behaviours further down the list. The tokens are taken up front and
    // tested before the pointer is used, because reading _destroyed through a dead pointer would
    // be invalid.
    std::vector<std::weak_ptr<void>> lives;
    lives.reserve(behaviours.size());
    for (Behaviour* b : behaviours)
        lives.push_back(b->LifeToken());
    for (size_t i = 0; i < behaviours.size(); ++i)
    {
        Behaviour* b = behaviours[i];
        // An earlier callback may have destroyed or deactivated it.
        if (lives[i].expired() || b->_destroyed || !b->GetGameObject().ActiveInHierarchy())
            continue;
        if (!b->_awoken)
        {
            // Set before the call, so that a nested delivery from inside Awake does not run Awake
            // again.
            b->_awoken = true;
            CallbackGuard::Run(*b, "Awake", [b] { b->Awake(); });
            if (lives[i].expired() || b->_destroyed || !b->GetGameObject().ActiveInHierarchy())
                continue;
        }
        // An Awake that switches its own behaviour on may already have delivered OnEnable; the
        // second flag keeps it from coming twice.
        if (b->_enabled && !b->_enabledDelivered)
            EnableNow(*b);
    }
}

// Deliver for a single behaviour, without the lists: behaviours switched on and off as people come near and
// go far do this many times a frame.
void BehaviourRunner::DeliverOne(Behaviour& b)
{
    // Awake may destroy the behaviour and leave the reference dangling, so the token is taken
    // first and is the first thing tested afterwards.
    const std::weak_ptr<void> life = b.LifeToken();
    if (b._destroyed || !b.GetGameObject().ActiveInHierarchy())
        return;
    if (!b._awoken)
    {
        b._awoken = true;
        CallbackGuard::Run(b, "Awake", [&b] { b.Awake(); });
        if (life.expired() || b._destroyed || !b.GetGameObject().ActiveInHierarchy())
            return;
    }
    if (b._enabled && !b._enabledDelivered)
        EnableNow(b);
}

std::atomic<uint64_t> Behaviour::_activity{0};

// Delivers OnEnable, then either queues the first Start or, for a behaviour that has started
// before, puts it straight back into its passes. The flag is raised before the callback, so a
// behaviour that disables itself inside OnEnable still gets its OnDisable.
void BehaviourRunner::EnableNow(Behaviour& b)
{
    Behaviour::_activity.fetch_add(1, std::memory_order_relaxed);
    b._enabledDelivered = true;
    CallbackGuard::Run(b, "OnEnable", [&b] { b.OnEnable(); });
    if (!b._enabledDelivered)
        return; // disabled itself inside OnEnable
    if (b._started)
        AddToPasses(b);
    else if (!b._startQueued)
    {
        // Disabling leaves the entry in the queue. Switched off and on again before RunStarts, the
        // behaviour is still marked as queued and gets no second entry.
        b._startQueued = true;
        _pendingStarts.push_back({&b, b.GetComponentType().ExecutionOrder, ++_sequence});
    }
}

// Does nothing unless OnEnable was delivered, which keeps the two callbacks paired. The flag is
// cleared and the passes are left before OnDisable runs, so a nested call returns at once.
void BehaviourRunner::DisableNow(Behaviour& b)
{
    if (!b._enabledDelivered)
        return;
    Behaviour::_activity.fetch_add(1, std::memory_order_relaxed);
    b._enabledDelivered = false;
    RemoveFromPasses(b);
    CallbackGuard::Run(b, "OnDisable", [&b] { b.OnDisable(); });
}

// The objects are already inactive here, so the collection must include inactive ones. Routines
// are stopped for disabled behaviours too, since disabling alone leaves them running.
void BehaviourRunner::Deactivate(GameObject& root)
{
    std::vector<Behaviour*> behaviours;
    CollectBehaviours(root, false, behaviours);
    std::stable_sort(behaviours.begin(), behaviours.end(), ByOrder);
    for (Behaviour* b : behaviours)
    {
        _world.Routines().StopAll(*b);
        DisableNow(*b);
    }
}

void BehaviourRunner::OnActiveInHierarchyChanged(GameObject& root)
{
    if (_batchDepth > 0)
        return;
    if (root.ActiveInHierarchy())
        Activate({&root});
    else
        Deactivate(root);
}

void BehaviourRunner::OnEnabledChanged(Behaviour& b)
{
    if (_batchDepth > 0 || b._destroyed)
        return;
    // Under an inactive object just the flag changes. OnDisable has already gone out with the
    // deactivation, and a later activation reads _enabled.
    if (!b.GetGameObject().ActiveInHierarchy())
        return;
    if (b._enabled)
        DeliverOne(b);
    else
        DisableNow(b);
}

void BehaviourRunner::OnComponentAdded(Component& component)
{
    if (_batchDepth > 0 || !component.GetComponentType().IsBehaviour)
        return;
    if (!component.GetGameObject().ActiveInHierarchy())
        return;
    DeliverOne(static_cast<Behaviour&>(component));
}

// Runs OnDisable, then OnDestroy, then removes the component from its object and frees it.
// OnDestroy is left out for a behaviour that never woke. A nested call from inside OnDestroy finds
// _destroyed set and returns, leaving the removal to the outer call.
void BehaviourRunner::DestroyComponentNow(Component& component)
{
    GameObject& go = component.GetGameObject();
    if (component.GetComponentType().IsBehaviour)
    {
        auto& b = static_cast<Behaviour&>(component);
        if (b._destroyed)
            return;
        _world.Routines().StopAll(b);
        DisableNow(b);
        b._destroyed = true;
        gBehaviourDestroys.fetch_add(1, std::memory_order_relaxed);
        // Reaches just the entries still waiting. Those RunStarts has already taken out are found
        // there through the destroy counter raised above.
        std::erase_if(_pendingStarts, [&](const Entry& e) { return e.Target == &b; });
        if (b._awoken)
            CallbackGuard::Run(b, "OnDestroy", [&b] { b.OnDestroy(); });
    }
    auto& components = go._components;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it != components.end())
    {
        // Ownership moves out first, so the destructor runs at the end of this block, when the
        // list no longer holds the component and the object has been told of the change.
        std::unique_ptr<Component> owned = std::move(*it);
        components.erase(it);
        go.ComponentsChanged();
    }
}

// Takes down a whole subtree in stages: OnDisable for all its behaviours, then OnDestroy, then the
// links from the parent or scene, and last the memory. No OnDestroy therefore runs while another
// behaviour of the collected subtree is still in a pass.
void BehaviourRunner::DestroyGameObjectNow(GameObject& root)
{
    Scene& scene = root.GetScene();
    // Children first, so a parent's OnDestroy still sees a whole hierarchy above them.
    std::vector<GameObject*> order;
    root.VisitSubtree(true,
                      [&](const GameObject& go)
                      {
                          order.push_back(const_cast<GameObject*>(&go));
                          return true;
                      });
    std::vector<Behaviour*> behaviours;
    for (GameObject* go : order)
        for (const auto& component : go->Components())
            if (component->GetComponentType().IsBehaviour)
                behaviours.push_back(static_cast<Behaviour*>(component.get()));
    for (Behaviour* b : behaviours)
    {
        _world.Routines().StopAll(*b);
        DisableNow(*b);
    }
    // The reverse walk is what puts children ahead of parents; behaviours on one object also go
    // last to first.
    for (auto it = behaviours.rbegin(); it != behaviours.rend(); ++it)
    {
        Behaviour* b = *it;
        if (b->_destroyed)
            continue;
        b->_destroyed = true;
        gBehaviourDestroys.fetch_add(1, std::memory_order_relaxed);
        std::erase_if(_pendingStarts, [&](const Entry& e) { return e.Target == b; });
        if (b->_awoken)
            CallbackGuard::Run(*b, "OnDestroy", [b] { b->OnDestroy(); });
    }
    // An open batch may still hold these objects for activation, and EndBatch would otherwise
    // follow pointers to freed memory.
    for (GameObject* go : order)
        std::erase(_batchRoots, go);
    Transform& t = root.GetTransform();
    if (t.GetParent() != nullptr)
        std::erase(t.GetParent()->_children, &t);
    else
        scene.RemoveRoot(root);
    // Dropping the owners here ends every life token of the subtree.
    auto owned = scene.Extract(root);
    // Frees the owners one by one from the back, in place of the vector's own unspecified order.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        it->reset();
}

// Works in rounds. A Start that enables new behaviours queues them for the next round of the same
// call, so they start before this returns. Order holds within a round: a behaviour of order -10
// created by a Start of order 5 runs after the rest of the current round.
void BehaviourRunner::RunStarts()
{
    while (!_pendingStarts.empty())
    {
        // Swapped out because EnableNow appends to _pendingStarts during the loop, which could
        // move the entries being walked.
        std::vector<Entry> starts;
        starts.swap(_pendingStarts);
        std::stable_sort(starts.begin(), starts.end(),
                         [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
        // A Start may destroy later entries' objects outright; their life tokens say so without touching them.
        std::vector<std::weak_ptr<void>> lives;
        lives.reserve(starts.size());
        for (const Entry& entry : starts)
            lives.push_back(entry.Target != nullptr ? entry.Target->LifeToken() : std::weak_ptr<void>());
        for (size_t i = 0; i < starts.size(); ++i)
        {
            Behaviour* b = starts[i].Target;
            if (b == nullptr)
                continue;
            BIRDTOWN_ASSERT(b->_startQueued && !b->_started,
                            "A Start was queued twice or for a started behaviour: EnableNow queues it once");
            // Cleared even if Start is put off below: the entry is used up, and the next EnableNow
            // must be free to queue a new one.
            b->_startQueued = false;
            if (b->_destroyed || !b->_enabledDelivered)
                continue; // Start waits until it is enabled again
            b->_started = true;
            std::weak_ptr<void> life = b->LifeToken();
            // If the first of three Starts destroys the third one's object, the counter rises, the
            // third token has expired, and its entry is set to null and skipped when the loop gets
            // there.
            const uint64_t destroysBefore = gBehaviourDestroys.load(std::memory_order_relaxed);
            CallbackGuard::Run(*b, "Start", [b] { b->Start(); });
            if (!life.expired() && b->_enabledDelivered && !b->_destroyed)
                AddToPasses(*b);
            // A destroy inside Start may have removed later entries from the pending list only. Looked for
            // only after a destroy: a walk of the rest after every Start is quadratic in a scene's load.
            if (gBehaviourDestroys.load(std::memory_order_relaxed) != destroysBefore)
                for (size_t j = i + 1; j < starts.size(); ++j)
                    if (starts[j].Target != nullptr && (lives[j].expired() || starts[j].Target->_destroyed))
                        starts[j].Target = nullptr;
        }
    }
}

BehaviourRunner::PassList& BehaviourRunner::ListFor(PassFlags pass)
{
    switch (pass)
    {
    case PassFixedUpdate:
        return _fixedUpdate;
    case PassLateUpdate:
        return _lateUpdate;
    default:
        return _update;
    }
}

// Counts list entries, so during a pass it includes blanked ones and leaves out pending additions.
size_t BehaviourRunner::PassCount(PassFlags pass) const
{
    return const_cast<BehaviourRunner*>(this)->ListFor(pass).Entries.size();
}

// Needs a sorted list and keeps it sorted. upper_bound places the entry behind those of equal
// order: into orders 0, 0, 5 a new 0 goes to index 2, so equals run in the order they joined.
// Blanked entries keep their Order, so the search still works.
void BehaviourRunner::Insert(std::vector<Entry>& list, const Entry& entry)
{
    auto it = std::upper_bound(list.begin(), list.end(), entry,
                               [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
    list.insert(it, entry);
}

void BehaviourRunner::AddToPasses(Behaviour& b)
{
    BIRDTOWN_ASSERT(b._started && b._enabledDelivered && !b._destroyed,
                    "Only a started, enabled, living behaviour joins the passes: its Start comes first");
    uint32_t passes = b.GetComponentType().Passes;
    for (PassFlags pass : {PassUpdate, PassFixedUpdate, PassLateUpdate})
    {
        if ((passes & pass) == 0)
            continue;
        PassList& list = ListFor(pass);
        Entry entry{&b, b.GetComponentType().ExecutionOrder, ++_sequence};
        // Inserting into the list being walked would shift its indices, and a behaviour could run
        // twice or be missed. A pending entry first runs in the next run of this pass; other
        // passes take theirs at once.
        if (list.Running)
            list.Pending.push_back(entry);
        else
            Insert(list.Entries, entry);
    }
}

void BehaviourRunner::RemoveFromPasses(Behaviour& b)
{
    uint32_t passes = b.GetComponentType().Passes;
    for (PassFlags pass : {PassUpdate, PassFixedUpdate, PassLateUpdate})
    {
        if ((passes & pass) == 0)
            continue;
        PassList& list = ListFor(pass);
        std::erase_if(list.Pending, [&](const Entry& e) { return e.Target == &b; });
        // Blanked in place, because erasing would shift the entries under a running RunPass. When
        // the pass is not running, the holes are closed right below.
        for (Entry& e : list.Entries)
            if (e.Target == &b)
            {
                e.Target = nullptr;
                list.HasHoles = true;
            }
        if (!list.Running && list.HasHoles)
        {
            std::erase_if(list.Entries, [](const Entry& e) { return e.Target == nullptr; });
            list.HasHoles = false;
        }
    }
}

// Calls one callback kind on each listed behaviour in order. Additions and removals made by
// callbacks are settled once the walk is over: holes go first, then pending entries are merged in.
void BehaviourRunner::RunPass(PassFlags pass)
{
    PassList& list = ListFor(pass);
    BIRDTOWN_ASSERT(!list.Running, "A pass was run from inside itself: only the frame loop runs passes");
    list.Running = true;
    for (size_t i = 0; i < list.Entries.size(); ++i)
    {
        // Read afresh on each turn, so a behaviour disabled or destroyed earlier in this pass is
        // not called.
        Behaviour* b = list.Entries[i].Target;
        if (b == nullptr)
            continue;
        switch (pass)
        {
        case PassFixedUpdate:
            CallbackGuard::Run(*b, "FixedUpdate", [b] { b->FixedUpdate(); });
            break;
        case PassLateUpdate:
            CallbackGuard::Run(*b, "LateUpdate", [b] { b->LateUpdate(); });
            break;
        default:
            CallbackGuard::Run(*b, "Update", [b] { b->Update(); });
            break;
        }
    }
    list.Running = false;
    if (list.HasHoles)
    {
        std::erase_if(list.Entries, [](const Entry& e) { return e.Target == nullptr; });
        list.HasHoles = false;
    }
    for (const Entry& entry : list.Pending)
        Insert(list.Entries, entry);
    list.Pending.clear();
}

// Walks a snapshot in execution order, so callbacks may create or destroy objects. What a callback
// creates is not in the snapshot and misses this broadcast.
template <typename F> void BehaviourRunner::ForEachEnabled(F&& call)
{
    std::vector<Behaviour*> behaviours;
    for (Scene* scene : _world.LoadedScenes())
        for (GameObject* root : scene->RootObjects())
            CollectBehaviours(*root, true, behaviours);
    std::stable_sort(behaviours.begin(), behaviours.end(), ByOrder);
    std::vector<std::weak_ptr<void>> lives;
    for (Behaviour* b : behaviours)
        lives.push_back(b->LifeToken());
    for (size_t i = 0; i < behaviours.size(); ++i)
        if (!lives[i].expired() && behaviours[i]->_enabledDelivered)
            call(*behaviours[i]);
}

void BehaviourRunner::BroadcastApplicationFocus(bool hasFocus)
{
    ForEachEnabled([&](Behaviour& b)
                   { CallbackGuard::Run(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(hasFocus); }); });
}

void BehaviourRunner::BroadcastApplicationPause(bool paused)
{
    ForEachEnabled([&](Behaviour& b)
                   { CallbackGuard::Run(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); });
}

// Compares the pass lists and the Start queue with the state of the loaded scenes and returns one
// text per mismatch, so an empty result means none was found. Meant for a moment between passes,
// since a running pass counts as a problem.
std::vector<std::string> BehaviourRunner::Validate() const
{
    std::vector<std::string> problems;
    auto describe = [](const Behaviour& b)
    { return fmt::format("{} on '{}'", b.GetComponentType().Name, b.GetGameObject().GetName()); };

    // Which passes each behaviour of the loaded scenes belongs in (those waiting for a delayed destroy
    // included); only these are looked at through the lists' pointers.
    std::unordered_map<const Behaviour*, uint32_t> expected;
    for (Scene* scene : _world.LoadedScenes())
        for (GameObject* root : scene->RootObjects())
            root->VisitSubtree(true,
                               [&](const GameObject& go)
                               {
                                   for (const auto& component : go.Components())
                                   {
                                       if (!component->GetComponentType().IsBehaviour)
                                           continue;
                                       const auto* b = static_cast<const Behaviour*>(component.get());
                                       // The same three conditions AddToPasses asserts. A
                                       // behaviour that fails them is recorded with mask 0, so it
                                       // is known but belongs in no list.
                                       bool listed = b->_started && b->_enabledDelivered && !b->_destroyed;
                                       if (!expected.emplace(b, listed ? b->GetComponentType().Passes : 0u).second)
                                           problems.push_back(
                                               fmt::format("{} is reached twice from the scene roots", describe(*b)));
                                   }
                                   return true;
                               });

    const std::pair<PassFlags, const PassList*> lists[] = {
        {PassUpdate, &_update}, {PassFixedUpdate, &_fixedUpdate}, {PassLateUpdate, &_lateUpdate}};
    for (const auto& [pass, list] : lists)
    {
        const char* name = pass == PassUpdate ? "Update" : pass == PassFixedUpdate ? "FixedUpdate" : "LateUpdate";
        if (list->Running || list->HasHoles || !list->Pending.empty())
            problems.push_back(fmt::format("the {} pass is left running, with holes or with pending additions", name));
        std::unordered_map<const Behaviour*, int> seen;
        const Entry* previous = nullptr;
        for (const Entry& entry : list->Entries)
        {
            if (entry.Target == nullptr)
                continue;
            // Looked up by address alone; an entry that matches no scene may point to freed memory
            // and is not followed.
            auto it = expected.find(entry.Target);
            if (it == expected.end())
            {
                problems.push_back(fmt::format("the {} pass lists a behaviour of no loaded scene", name));
                continue;
            }
            const Behaviour& b = *entry.Target;
            if ((it->second & pass) == 0)
                problems.push_back(fmt::format("the {} pass lists {}, which is not started, enabled and living "
                                               "or does not override it",
                                               name, describe(b)));
            // Testing for exactly 2 reports a repeated behaviour once per list, even if it appears
            // three times.
            if (++seen[&b] == 2)
                problems.push_back(fmt::format("the {} pass lists {} more than once", name, describe(b)));
            if (entry.Order != b.GetComponentType().ExecutionOrder)
                problems.push_back(fmt::format("the {} pass keeps {} at order {}, not its execution order {}", name,
                                               describe(b), entry.Order, b.GetComponentType().ExecutionOrder));
            // Equal orders must stand in joining order: sequence 7 ahead of sequence 4, both at
            // order 0, is reported.
            if (previous != nullptr && (entry.Order < previous->Order ||
                                        (entry.Order == previous->Order && entry.Sequence < previous->Sequence)))
                problems.push_back(fmt::format("the {} pass runs {} out of execution order", name, describe(b)));
            previous = &entry;
        }
        // The opposite direction: behaviours that belong in this pass but were not met in its
        // list.
        for (const auto& [b, passes] : expected)
            if ((passes & pass) != 0 && !seen.contains(b))
                problems.push_back(
                    fmt::format("{} is started and enabled but missing from the {} pass", describe(*b), name));
    }

    for (const Entry& entry : _pendingStarts)
    {
        if (entry.Target == nullptr)
            continue;
        if (!expected.contains(entry.Target))
            problems.push_back("a Start is pending for a behaviour of no loaded scene");
        else if (!entry.Target->_startQueued || entry.Target->_started)
            problems.push_back(
                fmt::format("a Start is pending for {}, which is started or not queued", describe(*entry.Target)));
    }
    return problems;
}

} // namespace Engine

/*
 * Owns a scene's game objects in a map keyed by address and keeps its roots in a separate ordered
 * list. Destroy requests are queued with a due time and carried out by FlushDestroys through the
 * world's behaviour runner. Moving a root to another scene hands over its whole subtree.
 */
#include "engine/core/Scene.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine
{

Scene::Scene(World& world, std::string name) : _world(world), _name(std::move(name)) {}

Scene::~Scene()
{
    DestroyAll();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    _objects.emplace(&go, std::move(owned));
    _roots.push_back(&go);
    go._transform = static_cast<Transform*>(go.AddComponent(ComponentRegistry::Get<Transform>()));
    if (parent != nullptr)
        go._transform->SetParent(parent, false);
    return go;
}

GameObject* Scene::Find(std::string_view name) const
{
    GameObject* result = nullptr;
    for (GameObject* root : _roots)
    {
        root->VisitSubtree(false,
                           [&](const GameObject& go)
                           {
                               if (go.GetName() == name)
                                   result = const_cast<GameObject*>(&go);
                               return result == nullptr;
                           });
        if (result != nullptr)
            return result;
    }
    return nullptr;
}

void Scene::QueueDestroy(Object& object, float delaySeconds)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    double due = _world.GetTime().GameTime() + std::max(0.0f, delaySeconds);
    // A due time of -1 makes the request due at the next flush. With a delay of 2 at game time 10,
    // it is 12 instead, and flushes before that leave it queued.
    if (delaySeconds <= 0.0f)
        due = -1.0;
    _pendingDestroys.push_back({&object, object.LifeToken(), due});
}

void Scene::FlushDestroys(double gameTime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_flushing || _pendingDestroys.empty())
        return;
    _flushing = true;
    // OnDestroy handlers may queue more; those wait for the next frame end.
    std::vector<PendingDestroy> due;
    // Moves due entries to the back, keeping request order in both groups. At game time 12, due
    // times 13, -1, 12 split into 13 and -1, 12.
    auto split = std::stable_partition(_pendingDestroys.begin(), _pendingDestroys.end(),
                                       [&](const PendingDestroy& p) { return p.DueTime > gameTime; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(_pendingDestroys.end()));
    _pendingDestroys.erase(split, _pendingDestroys.end());
    for (PendingDestroy& pending : due)
    {
        // Must come before Target is used, which may dangle by now: an object queued twice, or
        // destroyed along with an earlier entry, is skipped here.
        if (pending.Life.expired())
            continue;
        if (auto* go = dynamic_cast<GameObject*>(pending.Target))
            _world.Behaviours().DestroyGameObjectNow(*go);
        else if (auto* component = dynamic_cast<Component*>(pending.Target))
            _world.Behaviours().DestroyComponentNow(*component);
    }
    _flushing = false;
}

void Scene::DestroyAll()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _pendingDestroys.clear();
    // The loop ends only because destroying a root also takes it out of _roots; a change to that
    // teardown must keep this true.
    while (!_roots.empty())
        _world.Behaviours().DestroyGameObjectNow(*_roots.back());
    _objects.clear();
}

// Takes ownership of root and its descendants out of _objects, each parent before its children.
// The objects themselves do not move in memory, so pointers to them stay valid. _roots is left to
// the caller.
std::vector<std::unique_ptr<GameObject>> Scene::Extract(GameObject& root)
{
    std::vector<std::unique_ptr<GameObject>> extracted;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty())
    {
        GameObject* go = stack.back();
        stack.pop_back();
        auto it = _objects.find(go);
        if (it != _objects.end())
        {
            extracted.push_back(std::move(it->second));
            _objects.erase(it);
        }
        Transform& t = go->GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i)
            stack.push_back(&t.GetChild(i)->GetGameObject());
    }
    return extracted;
}

void Scene::MoveRootTo(GameObject& root, Scene& target)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (&target == this)
        return;
    if (root.GetTransform().GetParent() != nullptr)
    {
        Log::Error("[Scene] Only root objects can move to another scene; '{}' has a parent", root.GetName());
        return;
    }
    RemoveRoot(root);
    for (auto& owned : Extract(root))
    {
        // Each object of the subtree needs the new scene, not just the root.
        owned->_scene = &target;
        target._objects.emplace(owned.get(), std::move(owned));
    }
    target._roots.push_back(&root);
}

void Scene::AddRoot(GameObject& root)
{
    _roots.push_back(&root);
}

void Scene::RemoveRoot(GameObject& root)
{
    std::erase(_roots, &root);
}

int Scene::RootIndexOf(const GameObject& root) const
{
    auto it = std::find(_roots.begin(), _roots.end(), &root);
    return it == _roots.end() ? -1 : static_cast<int>(it - _roots.begin());
}

void Scene::SetRootIndex(GameObject& root, int index)
{
    // Removed first, so the index counts positions in the list without this root. With roots A, B,
    // C, moving A to 1 gives B, A, C, and an index of 9 is clamped to 2, the end.
    RemoveRoot(root);
    index = std::clamp(index, 0, static_cast<int>(_roots.size()));
    _roots.insert(_roots.begin() + index, &root);
}

} // namespace Engine

#include "Plugins/Ropes/CordelleManager.h"

#include "Plugins/Ropes/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Velmora::Cordelle
{

BIRDTOWN_REGISTER_COMPONENT(CordelleManager)

namespace
{
CordelleManager*& LiveManager()
{
    static CordelleManager* live = nullptr;
    return live;
}
} // namespace

CordelleManager::~CordelleManager()
{
    if (LiveManager() == this)
        LiveManager() = nullptr;
}

CordelleManager& CordelleManager::Instance(const Engine::Component& requester)
{
    if (LiveManager() == nullptr)
    {
        Engine::GameObject& object = requester.GetGameObject().GetScene().CreateGameObject(ObjectName);
        CordelleManager* manager = object.AddComponent<CordelleManager>();
        // Awake may not have run yet when the object was made mid-pass.
        LiveManager() = manager;
    }
    return *LiveManager();
}

bool CordelleManager::HasInstance()
{
    return LiveManager() != nullptr;
}

CordelleManager* CordelleManager::Current()
{
    return LiveManager();
}

void CordelleManager::Awake()
{
    LiveManager() = this;
}

void CordelleManager::OnDestroy()
{
    if (LiveManager() == this)
        LiveManager() = nullptr;
    _ropes.clear();
}

void CordelleManager::Update()
{
    // Ropes that read another rope's particles, and the ropes they read, step one after another, so no step
    // reads particles another step is writing. Every other rope's step depends on nothing: the workers take
    // whole ropes side by side, and all of them start at the one flush below.
    _chained.clear();
    for (Rope* rope : _ropes)
    {
        if (!rope->collisions.selfCollision || rope->collisions.ropesToCollide.empty())
            continue;
        _chained.insert(rope);
        for (const auto& other : rope->collisions.ropesToCollide)
            if (Rope* listed = other.Get())
                _chained.insert(listed);
    }
    Engine::JobHandle chain;
    // By index: a rope's pre-processor may enable or disable ropes while the list is walked.
    for (size_t i = 0; i < _ropes.size(); ++i)
    {
        Rope* rope = _ropes[i];
        if (_chained.contains(rope))
            chain = rope->UpdateRope(chain);
        else
            rope->UpdateRope({});
    }
    GetRuntime().Jobs().ScheduleBatchedJobs();
}

void CordelleManager::RegisterRope(Rope& rope)
{
    _ropes.push_back(&rope);
}

void CordelleManager::RemoveRope(Rope& rope)
{
    auto it = std::find(_ropes.begin(), _ropes.end(), &rope);
    if (it != _ropes.end())
        _ropes.erase(it);
}

} // namespace Velmora::Cordelle

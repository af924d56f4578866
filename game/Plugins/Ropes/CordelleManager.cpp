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
    Engine::JobHandle handle;
    // By index: a rope's pre-processor may enable or disable ropes while the list is walked.
    for (size_t i = 0; i < _ropes.size(); ++i)
        handle = _ropes[i]->UpdateRope(handle);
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

#include "NPC/World/ActorPool.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/Base/ActorInstaller.h"
#include "NPC/World/ActorZoo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/error/Assert.h"
#include "engine/di/DiContainer.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorPool)

void ActorPool::Serialize(Engine::Archive& archive)
{
    // Older scenes name the template "_actorPrefab".
    archive.Field("_actorPrefab", _actorPrefab);
    archive.Field("actorPrefab", _actorPrefab);
    archive.Field("_actorCount", _actorCount);
}

void ActorPool::InitializeActorPool()
{
    if (_initialized)
        return;
    _initialized = true;
    BIRDTOWN_FAIL_IF(_diContainer == nullptr || _actorPrefab.Empty(), "'{}' has no actor template",
                     GetGameObject().GetName());
    _actors.assign(static_cast<size_t>(std::max(_actorCount, 0)), {});
    for (size_t i = 0; i < _actors.size(); ++i)
    {
        Engine::GameObject* actor = _diContainer->InstantiateTemplate(_actorPrefab.Path, &GetTransform());
        if (actor == nullptr)
            continue;
        Engine::MonoInstaller* root = actor->GetComponent<Velmora::Actors::ActorInstaller>();
        if (root == nullptr)
            root = actor->GetComponent<Velmora::Actors::Actor>();
        if (root == nullptr || actor->GetComponent<ActorZoo>() == nullptr)
            Engine::Log::Error("[ActorPool] Template '{}' has no actor root with an ActorZoo", _actorPrefab.Path);
        else
            _actors[i] = root;
        actor->SetActive(false);
    }
}

ActorZoo* ActorPool::GetActor()
{
    for (const Engine::Ref<Engine::MonoInstaller>& actor : _actors)
        if (Engine::MonoInstaller* root = actor.Get(); root != nullptr && !root->GetGameObject().ActiveSelf())
            return root->GetGameObject().GetComponent<ActorZoo>();
    return nullptr;
}

} // namespace Velmora::Zoo::Actors

#include "NPC/World/ActorPool.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/Base/ActorInstaller.h"
#include "Actors/Modules/Skins/ActorSkinModule.h"
#include "Actors/Modules/Skins/ActorSkinSetuper.h"
#include "NPC/World/ActorZoo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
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

void ActorPool::Start()
{
    if (_initialized)
        return;
    _initialized = true;
    BIRDTOWN_FAIL_IF(_diContainer == nullptr || _actorPrefab.Empty(), "'{}' has no actor template",
                     GetGameObject().GetName());
    _actors.assign(static_cast<size_t>(std::max(_actorCount, 0)), {});
}

void ActorPool::Update()
{
    // One actor a frame: a whole pool made in the scene's first frame is a visible hitch on a reload.
    if (_made < _actors.size())
        MakeActor(_made++);
}

void ActorPool::InitializeActorPool()
{
    Start();
    while (_made < _actors.size())
        MakeActor(_made++);
}

void ActorPool::MakeActor(size_t index)
{
    Engine::GameObject* actor = _diContainer->InstantiateTemplate(_actorPrefab.Path, &GetTransform());
    if (actor == nullptr)
        return;
    Engine::MonoInstaller* root = actor->GetComponent<Velmora::Actors::ActorInstaller>();
    if (root == nullptr)
        root = actor->GetComponent<Velmora::Actors::Actor>();
    if (root == nullptr || actor->GetComponent<ActorZoo>() == nullptr)
        Engine::Log::Error("[ActorPool] Template '{}' has no actor root with an ActorZoo", _actorPrefab.Path);
    else
        _actors[index] = root;
    actor->SetActive(false);
}

const std::vector<Engine::Ref<Engine::MonoInstaller>>& ActorPool::Actors()
{
    if (_initialized)
        InitializeActorPool();
    return _actors;
}

ActorZoo* ActorPool::GetActor()
{
    // Asked before the pool is full: the first free actor is the one a full pool would give.
    if (_initialized)
        InitializeActorPool();
    for (const Engine::Ref<Engine::MonoInstaller>& actor : _actors)
        if (Engine::MonoInstaller* root = actor.Get(); root != nullptr && !root->GetGameObject().ActiveSelf())
        {
            // Made after the scene's actors were dressed: it gets its skin as it goes out.
            if (auto* skin = root->GetGameObject().GetComponentInChildren<Velmora::Actors::ActorSkinModule>(true))
                if (auto* setuper = SkinSetuper())
                    setuper->Dress(*skin);
            return root->GetGameObject().GetComponent<ActorZoo>();
        }
    return nullptr;
}

Velmora::Actors::ActorSkinSetuper* ActorPool::SkinSetuper()
{
    // Looked for again once it is gone or switched off, as a search of the scene would skip it then.
    Velmora::Actors::ActorSkinSetuper* setuper = _skinSetuper.Get();
    if (setuper == nullptr || !setuper->GetGameObject().ActiveInHierarchy())
    {
        setuper = GetScene().FindObjectOfType<Velmora::Actors::ActorSkinSetuper>();
        _skinSetuper = setuper;
    }
    return setuper;
}

} // namespace Velmora::Zoo::Actors

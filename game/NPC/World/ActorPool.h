#pragma once
// The fixed set of pooled actors of a scene: all made from one template, one per frame from the pool's
// start on (at once when an actor is asked for sooner), and kept switched off, so each actor's root (its
// Actor or ActorInstaller) initialises its modules only after the first spawn; an actor is free while its
// object is inactive. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <string>
#include <vector>

namespace Engine
{
class DiContainer;
}
namespace Engine
{
class MonoInstaller;
}
namespace Velmora::Actors
{
class ActorSkinSetuper;
}

namespace Velmora::Zoo::Actors
{

class ActorZoo;

class ActorPool final : public Engine::Behaviour
{
public:
    void Construct(Engine::DiContainer& diContainer) { _diContainer = &diContainer; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void Update() override;

    // Makes every actor not made yet now.
    void InitializeActorPool();
    // The first free actor in creation order; nullptr when every actor is out.
    ActorZoo* GetActor();

    int ActorCount() const { return _actorCount; }
    // The actors' composition roots, in creation order (the pool is made full first).
    const std::vector<Engine::Ref<Engine::MonoInstaller>>& Actors();

private:
    void MakeActor(size_t index);
    Velmora::Actors::ActorSkinSetuper* SkinSetuper();

    // The actor template; its root carries the actor's installer (Actor or ActorInstaller) and the ActorZoo.
    Engine::AssetPath _actorPrefab;

    int _actorCount = 5;
    std::vector<Engine::Ref<Engine::MonoInstaller>> _actors;
    bool _initialized = false;
    // Actors made so far; the rest of _actors is still empty.
    size_t _made = 0;
    Engine::DiContainer* _diContainer = nullptr;
    // The scene's, found on the first spawn rather than by a walk of the whole town on every one.
    Engine::Ref<Velmora::Actors::ActorSkinSetuper> _skinSetuper;
};

} // namespace Velmora::Zoo::Actors

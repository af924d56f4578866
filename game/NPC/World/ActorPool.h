#pragma once
// The fixed set of pooled actors of a scene: all made from one template when the pool starts and kept
// switched off; an actor is free while its object is inactive. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <string>
#include <vector>

namespace Engine
{
class DiContainer;
}
namespace Velmora::Actors
{
class ActorInstaller;
}

namespace Velmora::Zoo::Actors
{

class ActorZoo;

class ActorPool final : public Engine::Behaviour
{
public:
    void Construct(Engine::DiContainer& diContainer) { _diContainer = &diContainer; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override { InitializeActorPool(); }

    void InitializeActorPool();
    // The first free actor in creation order; nullptr when every actor is out.
    ActorZoo* GetActor();

    int ActorCount() const { return _actorCount; }
    const std::vector<Engine::Ref<Velmora::Actors::ActorInstaller>>& Actors() const { return _actors; }

private:
    // The actor template; its root carries the ActorInstaller and the ActorZoo.
    Engine::AssetPath _actorPrefab;

    int _actorCount = 5;
    std::vector<Engine::Ref<Velmora::Actors::ActorInstaller>> _actors;
    bool _initialized = false;
    Engine::DiContainer* _diContainer = nullptr;
};

} // namespace Velmora::Zoo::Actors

#pragma once
// Relays collisions that begin on the actor's main body to the actor's listeners, and runs that body
// with the cheapest solver setting. Main thread (collision callbacks come after the physics step).

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Collision;
class Rigidbody;
} // namespace Engine

namespace Velmora::Actors
{

class CollisionModule final : public ActorModuleOf<CollisionModule>
{
public:
    void Awake() override;
    void InitializeModule() override {}
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Event<const Engine::Collision&> OnCollisionEnterAction;

private:
    Engine::Ref<Engine::Rigidbody> _rb;
};

} // namespace Velmora::Actors

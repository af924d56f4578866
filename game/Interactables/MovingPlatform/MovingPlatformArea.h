#pragma once
// The area over a moving platform: announces the platform's body on the event hub when the player's body
// enters the trigger and withdraws it when the body has left (both of its colliders). On a trigger collider
// of the platform; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Rigidbody;
}

class GameplayEventSystem;

class MovingPlatformArea final : public Engine::Behaviour
{
public:
    void Construct(GameplayEventSystem* gameplayEventSystem) { _gameplayEventSystem = gameplayEventSystem; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    bool PlayerInside() const { return _playerColliders > 0; }

private:
    static bool IsPlayer(Engine::Collider& collider);

    Engine::Ref<Engine::Rigidbody> _platform;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    int _playerColliders = 0;
};

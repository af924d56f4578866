#pragma once
// Keeps a HUD element (the boost zone over the stick) shown only while the bird flies: hidden at start and on
// landing, shown on take-off, from the gameplay hub's fly-state event. On any object that stays active, with
// the element as its target; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class GameObject;
}

class GameplayEventSystem;

class ShownWhileFlying final : public Engine::Behaviour
{
public:
    void Construct(GameplayEventSystem& gameplayEventSystem) { _gameplayEventSystem = &gameplayEventSystem; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::GameObject> _target;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Engine::ScopedConnection _flyStateChanged;
};

#pragma once
// Marks an object that counts as pooped on: a poop hit on its receiver raises OnPooped and the gameplay hub's
// pooped event with its kind, at most once per detection period. Main thread only.

#include "GameSystems/EventSystem/PoopableType.h"
#include "Player/HitReciever/HitParams.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class GameplayEventSystem;
class HitRecieverBase;

class PoopDetector final : public Engine::Behaviour
{
public:
    void Construct(GameplayEventSystem* eventSystem) { _gameplayEvents = eventSystem; }
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    ::PoopableType PoopableType() const { return _poopableType; }

    Engine::Event<> OnPooped;

private:
    void OnHit(const HitParams& hitParams);

    ::PoopableType _poopableType = ::PoopableType::Default;
    float _detectionFrequency = 1.0f;
    float _lastTimePooped = 0.0f;
    Engine::Ref<HitRecieverBase> _hitRecieverBase;
    GameplayEventSystem* _gameplayEvents = nullptr;
    Engine::ScopedConnection _hit;
};

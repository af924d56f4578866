#pragma once
// A coin that bobs and spins where it lies and is collected the moment the bird enters its area: it adds its
// amount to the player's money, sends coin icons flying from itself to the HUD counter and shrinks away. Lies in
// the scene or is handed out by MoneyObjectPool; main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "Interactables/MoneyCollector/MoneyPickupBase.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine
class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class GameplayEventSystem;
class PlayerLocalDataManager;

class MoneyPickupUiFly final : public MoneyPickupBase
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, PlayerLocalDataManager* playerLocalDataManager,
                   GameplayEventSystem* gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void Activate(int amount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce) override;
    void Collect() override;
    bool IsLying() const override;

    int Amount() const { return amount; }
    bool IsBeingCollected() const { return _isBeingCollected; }

private:
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void StartRotationAnimation();

    int amount = 1;
    float scaleDuration = 0.4f; // seconds
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<Engine::Transform> _visualRoot;
    Engine::Ref<DistanceCheckArea> _checkArea;
    CheckAgentType _playerAgentType{1};
    float _yOffset = 0.1f;
    float _yOffsetDuration = 1.0f;
    float _rotationDuration = 1.0f;
    bool _isBeingCollected = false;
    // The bob and the spin, endless, and the shrink on collection.
    Engine::Tween _bobTween;
    Engine::Tween _spinTween;
    Engine::Tween _animationSequence;

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    AreaEventCallback _onIn;
    int _areaInstanceId = 0;
};

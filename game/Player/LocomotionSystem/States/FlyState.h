#pragma once
// Flight. The fly press toggles it; while flying the bird moves where the camera looks at the fly speed, boosts
// to the boost speed while the movement input reaches the boost margin forward (FlightTuningRecord, through the
// debug service), bobs when there is no input, and a boosted contact with a landing layer is a crash. It drives
// the flight model each step, clears the body's gravity force and tells the paw and the event hub. A locomotion
// state; main thread only.

#include "GameSystems/DebugService/FlightTuningRecord.h"
#include "Player/LocomotionSystem/LocomotionState.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DebugService;
class FlyingController;
class GameplayEventSystem;
class GripBase;
class IPlayerGrabber;
class IPlayerInputFacade;
class PlayerHealth;
enum class HandType;

namespace Engine
{
class Transform;
}
namespace Velmora::VR::Locomotion
{
class PlayerAnimator;
}

class FlyState final : public Velmora::VR::Locomotion::LocomotionState
{
public:
    // Damage of a boosted crash.
    static constexpr float CrashDamage = 10.0f;
    // Strength of the hit a boosted crash passes to what it struck, along the flight.
    static constexpr float CrashHitImpulse = 2.0f;

    void Construct(IPlayerInputFacade* playerInputFacade, IPlayerGrabber* handsGrabber, DebugService* debugService,
                   PlayerHealth* playerHealth, Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                   GameplayEventSystem* gameplayEventSystem);

    void Initialize(Velmora::VR::Locomotion::Locomotion& locomotion) override;
    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& input) override;
    void OnExit() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    bool IsFlying() const { return _isFlying; }
    bool Boost() const { return _boost; }
    bool IsBlockFlying() const { return _blockFlying; }
    void SetBlockFlying(bool enable) { _blockFlying = enable; }
    void OnFlyPressed() { _stateSwitch = true; }
    void BoostHolding();
    void BoostUnHolding();
    void RegrabPickup();
    void OnItemGrabbed(GripBase* grip, HandType hand);
    void OnLanded(const Engine::Collision& collision);

    Engine::Event<> OnBoostStart;
    Engine::Event<> OnFlyStarted;
    Engine::Event<> OnFlyStoped;

private:
    bool Stop();
    bool Stay();
    void SetBoost(bool boost);
    bool BoostAllowed() const;

    bool _isFlying = false;
    bool _canBeEntered = true;
    bool _stateSwitch = false;
    bool _boost = false;
    int _landStopLayerMask = 0;
    Engine::Ref<Engine::Transform> _cameraTransform;
    bool _blockFlying = false;
    Engine::Ref<FlyingController> _flyingController;
    float _jumpForce = 1.0f;
    float _flyDrag = 0.1f;
    float _flyVelocityLerpSpeed = 1.0f;   // per second
    float _boostVelocityLerpSpeed = 1.0f; // per second
    float _idleSpeed = 1.0f;              // radians of phase per second
    float _idleAmplitude = 1.0f;
    IPlayerInputFacade* _playerInputFacade = nullptr;
    IPlayerGrabber* _handsGrabber = nullptr;
    DebugService* _debugService = nullptr;
    // The flight speeds where no debug service is bound.
    FlightTuningRecord _defaults;
    PlayerHealth* _playerHealth = nullptr;
    Velmora::VR::Locomotion::PlayerAnimator* _playerAnimator = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    float _time = 0.0f; // seconds
    Engine::ScopedConnection _landedConnection;
    Engine::ScopedConnection _flyConnection;
    Engine::ScopedConnection _grabConnection;
};

#pragma once
// Walking on a moving platform: while the bird stands on a platform the event hub announced, it replaces the
// walk state and carries the platform's velocity into the body. Main thread only.

#include "Player/LocomotionSystem/LocomotionState.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DebugService;
class GameplayEventSystem;

namespace Engine
{
class Rigidbody;
}
namespace Velmora::VR::Locomotion
{
class PlayerAnimator;
}

class MovingPlatformState final : public Velmora::VR::Locomotion::LocomotionState
{
public:
    void Construct(GameplayEventSystem* eventSystem, DebugService* debugService,
                   Velmora::VR::Locomotion::PlayerAnimator* playerAnimator);

    bool CanEnterState(const Engine::Vector2& input) override;
    void OnUpdate(const Engine::Vector2& input) override;
    void OnExit() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    bool IsActive() const { return _isActive; }
    Engine::Rigidbody* PlatformRigidbody() const { return _platformRigidbody.Get(); }

    void OnMovingPlatformEnterHandler(Engine::Rigidbody* rb) { _platformRigidbody = rb; }
    // Only the exit of the platform being ridden ends the ride: leaving a neighbouring platform must not
    // drop the one the bird stands on.
    void OnMovingPlatformExitHandler(Engine::Rigidbody* rb);

private:
    bool _isActive = false;
    Engine::Ref<Engine::Rigidbody> _platformRigidbody;
    float _velocityLerpSpeed = 1.0f; // per second
    GameplayEventSystem* _eventSystem = nullptr;
    DebugService* _debugService = nullptr;
    Velmora::VR::Locomotion::PlayerAnimator* _playerAnimator = nullptr;
    Engine::ScopedConnection _enterConnection;
    Engine::ScopedConnection _exitConnection;
};

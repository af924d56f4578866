#pragma once
// Turns the bird's movement and actions into animation: smooths the movement velocity the locomotion states
// report and drives the flag, trigger and speed parameters of the leg and wing animators, and locks the
// attack animation for requesters (the scope, a thrown explosive). Bound by PlayerInstaller; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

#include <vector>

class GripBase;
class HandsGrabber;
class Pickup;
class PlayerAttackService;
enum class HandType;

namespace Velmora::VR::Locomotion
{

class Locomotion;

class PlayerAnimator final : public Engine::Behaviour
{
public:
    void Construct(Locomotion* playerLocomotion, HandsGrabber* handsGrabber, PlayerAttackService* attackService);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    // x sideways, y vertical, z forward (metres per second).
    void UpdateAnimationMovementSpeed(const Engine::Vector3& movement) { _targetMovementVelocity = movement; }
    void SetBoostState(bool boosting);
    void SetFallingState(bool falling);
    void DenyHitAnimation(const void* requestor) { _hitAnimationLockList.push_back(requestor); }
    void AllowHitAnimation(const void* requestor);
    bool IsHitAnimationLocked() const { return !_hitAnimationLockList.empty(); }
    void HitAnimation();
    void OnThrow();

    const Engine::Vector3& TargetMovementVelocity() const { return _targetMovementVelocity; }
    const Engine::Vector3& CurrentMovementVelocity() const { return _currentMovementVelocity; }
    // The wing speed the wing animator gets for the shown velocity.
    float WingSpeed() const;
    bool Boost() const { return _boost; }
    bool Falling() const { return _falling; }
    bool Flying() const { return _flying; }

private:
    void OnFlyStateChanged(bool flying);
    void OnGrab(GripBase* grip, HandType handType);
    void OnUnGrab(GripBase* grip, HandType handType);
    void OnAttack(Pickup* pickup, bool usableItem);

    Engine::Vector2 _wingAnimationSpeed{0.25f, 1.0f};
    Locomotion* _playerLocomotion = nullptr;
    HandsGrabber* _handsGrabber = nullptr;
    PlayerAttackService* _attackService = nullptr;
    Engine::Vector3 _targetMovementVelocity{0.0f};
    Engine::Vector3 _currentMovementVelocity{0.0f};
    std::vector<const void*> _hitAnimationLockList;
    Engine::EventConnection _flyConnection;
    Engine::EventConnection _grabConnection;
    Engine::EventConnection _ungrabConnection;
    Engine::EventConnection _throwConnection;
    Engine::EventConnection _attackConnection;
    bool _boost = false;
    bool _falling = false;
    bool _flying = false;
    bool _grab = false;
};

} // namespace Velmora::VR::Locomotion

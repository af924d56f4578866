#pragma once
// Turns the bird's movement and actions into animation. It smooths the movement velocity the locomotion
// states report (10 units per second) and drives the leg animator (movement floats, grab, fly, boost and
// fall flags, hit and throw triggers) and the wing animator (wing speed, fly, boost, fall); it puts the held
// pickup's grab and attack clips into the leg animator's "Grab" and "Hit" slots and blends the attack rig in
// and out around each attack (10 % in, 80 % hold, 10 % out of the clip). Requesters (the scope, a thrown
// explosive) can lock the attack animation. Bound by PlayerInstaller; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace Engine
{
class Animator;
class AnimatorOverrideController;
class AssetDatabase;
class Rig;
} // namespace Engine

class FollowScript;
class GripBase;
class IPlayerAttacks;
class IPlayerGrabber;
class Pickup;
enum class HandType;

namespace Velmora::VR::Locomotion
{

class Locomotion;

class PlayerAnimator final : public Engine::Behaviour
{
public:
    static const int ForwardVelocity;
    static const int StrafeVelocity;
    static const int Grab;
    static const int Flying;
    static const int Boost;
    static const int Falling;
    static const int Hit;
    static const int Throw;
    static const int WingSpeed;

    void Construct(Locomotion* playerLocomotion, IPlayerGrabber* handsGrabber, IPlayerAttacks* attackService,
                   Engine::AssetDatabase* assets);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    // x sideways, y vertical, z forward (metres per second).
    void UpdateAnimationMovementSpeed(const Engine::Vector3& movement) { _targetMovementVelocity = movement; }
    void SetBoostState(bool boosting);
    void SetFallingState(bool falling);
    // A requester denied twice must be allowed twice.
    void DenyHitAnimation(const void* requestor) { _hitAnimationLockList.push_back(requestor); }
    void AllowHitAnimation(const void* requestor);
    bool IsHitAnimationLocked() const { return !_hitAnimationLockList.empty(); }
    // Stops a running attack blend where it is and starts a new one.
    void HitAnimation();
    void OnThrow();

    // The override controllers, made on first use over the animator's controller (rig weights kept).
    Engine::AnimatorOverrideController* LegAnimatorOverrides();
    Engine::AnimatorOverrideController* WingAnimatorOverrides();

    const Engine::Vector3& TargetMovementVelocity() const { return _targetMovementVelocity; }
    const Engine::Vector3& CurrentMovementVelocity() const { return _currentMovementVelocity; }
    // What the wing animator's "WingSpeed" gets for the shown velocity.
    float ShownWingSpeed() const;

private:
    void OnFlyStateChanged(bool flying);
    void OnGrab(GripBase* grip, HandType handType);
    void OnUnGrab(GripBase* grip, HandType handType);
    void OnAttack(Pickup* pickup, bool usableItem);
    void SetBoth(int id, bool value);
    void SetLegClip(const char* slot, const std::string& clipPath);
    Engine::AnimatorOverrideController* MakeOverrides(Engine::Animator* animator,
                                                      std::shared_ptr<Engine::AnimatorOverrideController>& slot);
    Engine::Routine HitRoutine();

    Engine::Ref<Engine::Animator> _legAnimator;
    Engine::Ref<Engine::Animator> _wingAnimator;
    Engine::Ref<Engine::Rig> _attackRig;
    Engine::Ref<FollowScript> _aimFollow;
    Engine::Vector3 _grabPawOffset{0.0f};
    Engine::Vector2 _wingAnimationSpeed{0.25f, 1.0f};
    Locomotion* _playerLocomotion = nullptr;
    IPlayerGrabber* _handsGrabber = nullptr;
    IPlayerAttacks* _attackService = nullptr;
    Engine::AssetDatabase* _assets = nullptr;
    std::shared_ptr<Engine::AnimatorOverrideController> _legAnimatorOverrides;
    std::shared_ptr<Engine::AnimatorOverrideController> _wingAnimatorOverrides;
    Engine::Vector3 _targetMovementVelocity{0.0f};
    Engine::Vector3 _currentMovementVelocity{0.0f};
    Engine::RoutineHandle _hitCoroutine;
    std::vector<const void*> _hitAnimationLockList;
    Engine::ScopedConnection _flyConnection;
    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _ungrabConnection;
    Engine::ScopedConnection _throwConnection;
    Engine::ScopedConnection _attackConnection;
};

} // namespace Velmora::VR::Locomotion

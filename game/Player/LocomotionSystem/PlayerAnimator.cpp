/*
 * Feeds the leg and wing animators from two sources: velocities and flags pushed in by callers,
 * and events subscribed to while the component is enabled. LateUpdate eases the shown velocity
 * toward the reported one and writes the movement floats, while the event handlers set flags and
 * triggers at once. Grab and attack handlers first put a clip into an override controller, created
 * on demand, and then set the parameter that uses it. An attack also starts a routine that raises
 * and lowers the attack rig's weight. Construct has to run before OnEnable, which skips absent
 * services.
 */
#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "GeneralTools/FollowService/FollowScript.h"
#include "Player/LocomotionSystem/IPlayerAttacks.h"
#include "Player/LocomotionSystem/IPlayerGrabber.h"
#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/animation/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/AssetDatabase.h"

#include <algorithm>
#include <exception>
#include <utility>

using Velmora::VR::Locomotion::PlayerAnimator;
BIRDTOWN_REGISTER_COMPONENT(PlayerAnimator)

namespace Velmora::VR::Locomotion
{

// Hashed once so the per-frame setters need no string lookup; each string has to match a parameter
// name in the animator controllers.
const int PlayerAnimator::ForwardVelocity = Engine::Animator::StringToHash("ForwardVelocity");
const int PlayerAnimator::StrafeVelocity = Engine::Animator::StringToHash("StrafeVelocity");
const int PlayerAnimator::Grab = Engine::Animator::StringToHash("Grab");
const int PlayerAnimator::Flying = Engine::Animator::StringToHash("Flying");
const int PlayerAnimator::Boost = Engine::Animator::StringToHash("Boost");
const int PlayerAnimator::Falling = Engine::Animator::StringToHash("Falling");
const int PlayerAnimator::Hit = Engine::Animator::StringToHash("Hit");
const int PlayerAnimator::Throw = Engine::Animator::StringToHash("Throw");
const int PlayerAnimator::WingSpeed = Engine::Animator::StringToHash("WingSpeed");

// Stores plain pointers without taking ownership, so the services must outlive their use here.
// Calling this after OnEnable adds no subscriptions until the component is enabled again.
void PlayerAnimator::Construct(Locomotion* playerLocomotion, IPlayerGrabber* handsGrabber,
                               IPlayerAttacks* attackService, Engine::AssetDatabase* assets)
{
    _playerLocomotion = playerLocomotion;
    _handsGrabber = handsGrabber;
    _attackService = attackService;
    _assets = assets;
}

void PlayerAnimator::Serialize(Engine::Archive& archive)
{
    archive.Field("legAnimator", _legAnimator);
    archive.Field("wingAnimator", _wingAnimator);
    archive.Field("attackRig", _attackRig);
    archive.Field("aimFollow", _aimFollow);
    archive.Field("grabPawOffset", _grabPawOffset);
    archive.Field("wingAnimationSpeed", _wingAnimationSpeed);
}

void PlayerAnimator::OnEnable()
{
    if (_playerLocomotion != nullptr)
        _flyConnection =
            _playerLocomotion->OnFlyStateChanged.Subscribe([this](bool flying) { OnFlyStateChanged(flying); });
    if (_handsGrabber != nullptr)
    {
        _grabConnection =
            _handsGrabber->EndGrabEvent().Subscribe([this](GripBase* grip, HandType hand) { OnGrab(grip, hand); });
        _ungrabConnection =
            _handsGrabber->EndUngrabEvent().Subscribe([this](GripBase* grip, HandType hand) { OnUnGrab(grip, hand); });
        _throwConnection = _handsGrabber->ThrowEvent().Subscribe([this] { OnThrow(); });
    }
    if (_attackService != nullptr)
        _attackConnection =
            _attackService->AttackEvent().Subscribe([this](Pickup* pickup, bool usable) { OnAttack(pickup, usable); });
}

// The handlers capture this, so the connections are dropped here; OnEnable makes new ones.
void PlayerAnimator::OnDisable()
{
    _flyConnection.Reset();
    _grabConnection.Reset();
    _ungrabConnection.Reset();
    _throwConnection.Reset();
    _attackConnection.Reset();
}

void PlayerAnimator::LateUpdate()
{
    const float dt = GetWorld().GetTime().DeltaTime();
    // The step is capped by frame time, so easing doesn't depend on frame rate: at dt 0.02 the
    // velocity moves at most 0.2, and going from 0 to 3 takes 0.3 seconds.
    _currentMovementVelocity = Engine::MoveTowards(_currentMovementVelocity, _targetMovementVelocity, 10.0f * dt);
    if (Engine::Animator* legs = _legAnimator.Get())
    {
        legs->SetFloat(StrafeVelocity, _currentMovementVelocity.x);
        legs->SetFloat(ForwardVelocity, _currentMovementVelocity.z);
    }
    if (Engine::Animator* wings = _wingAnimator.Get())
        wings->SetFloat(WingSpeed, ShownWingSpeed());
}

float PlayerAnimator::ShownWingSpeed() const
{
    // Interpolates from x at rest to y at speed 1 and above. With the default range 0.25 to 1,
    // speed 0.5 gives 0.25 + 0.75 * 0.5 = 0.625, and speed 4 gives 1. Vertical movement counts
    // too, as the magnitude uses all three axes.
    return _wingAnimationSpeed.x + (_wingAnimationSpeed.y - _wingAnimationSpeed.x) *
                                       std::min(Engine::Magnitude(_currentMovementVelocity), 1.0f);
}

// The id is shared, so both controllers need a bool parameter of that name; an absent animator is
// skipped.
void PlayerAnimator::SetBoth(int id, bool value)
{
    if (Engine::Animator* wings = _wingAnimator.Get())
        wings->SetBool(id, value);
    if (Engine::Animator* legs = _legAnimator.Get())
        legs->SetBool(id, value);
}

void PlayerAnimator::SetBoostState(bool boosting)
{
    SetBoth(Boost, boosting);
}

void PlayerAnimator::SetFallingState(bool falling)
{
    SetBoth(Falling, falling);
}

void PlayerAnimator::OnFlyStateChanged(bool flying)
{
    SetBoth(Flying, flying);
}

void PlayerAnimator::AllowHitAnimation(const void* requestor)
{
    // Removes a single entry, so locks held by other requesters, or a second one by the same
    // requester, stay in force. A requester that isn't in the list changes nothing.
    auto it = std::find(_hitAnimationLockList.begin(), _hitAnimationLockList.end(), requestor);
    if (it != _hitAnimationLockList.end())
        _hitAnimationLockList.erase(it);
}

void PlayerAnimator::OnThrow()
{
    if (Engine::Animator* legs = _legAnimator.Get())
        legs->SetTrigger(Throw);
}

Engine::AnimatorOverrideController*
PlayerAnimator::MakeOverrides(Engine::Animator* animator, std::shared_ptr<Engine::AnimatorOverrideController>& slot)
{
    // Once made, the override controller is reused for good, even if the animator is later given a
    // different controller. A null result isn't remembered, so the next call tries again.
    if (slot != nullptr)
        return slot.get();
    if (animator == nullptr || animator->GetRuntimeAnimatorController() == nullptr)
        return nullptr;
    // Giving the animator a new controller must not reset the rigs under it.
    std::vector<std::pair<Engine::Rig*, float>> weights;
    // The true argument includes rigs on inactive objects, so their weights are restored as well.
    for (Engine::Rig* rig : animator->GetGameObject().GetComponentsInChildren<Engine::Rig>(true))
        weights.emplace_back(rig, rig->GetWeight());
    const std::shared_ptr<Engine::RuntimeAnimatorController>& current = animator->GetRuntimeAnimatorController();
    slot = std::make_shared<Engine::AnimatorOverrideController>(current);
    slot->SetName(current->Name() + " (Instance)");
    animator->SetRuntimeAnimatorController(slot);
    for (auto& [rig, weight] : weights)
        rig->SetWeight(Engine::Mathf::Clamp01(weight));
    return slot.get();
}

Engine::AnimatorOverrideController* PlayerAnimator::LegAnimatorOverrides()
{
    return MakeOverrides(_legAnimator.Get(), _legAnimatorOverrides);
}

Engine::AnimatorOverrideController* PlayerAnimator::WingAnimatorOverrides()
{
    return MakeOverrides(_wingAnimator.Get(), _wingAnimatorOverrides);
}

void PlayerAnimator::SetLegClip(const char* slot, const std::string& clipPath)
{
    // Asking for the overrides first means nothing is loaded when there is no leg animator or
    // controller to put the clip in.
    Engine::AnimatorOverrideController* overrides = LegAnimatorOverrides();
    if (overrides == nullptr)
        return;
    std::shared_ptr<Engine::AnimationClip> clip;
    if (!clipPath.empty() && _assets != nullptr)
    {
        try
        {
            clip = Engine::AnimationClip::Load(*_assets, clipPath);
        }
        catch (const std::exception& e)
        {
            // A pickup with a broken clip plays the controller's own.
            Engine::Log::Error("[PlayerAnimator] The clip '{}' could not be loaded: {}", clipPath, e.what());
        }
    }
    // An empty path, no asset database or a failed load all arrive here with a null clip. Setting
    // it clears the previous pickup's clip instead of leaving it in the slot.
    overrides->Set(slot, std::move(clip));
}

void PlayerAnimator::OnGrab(GripBase* grip, HandType /*handType*/)
{
    // The clip goes in before the Grab flag is set, so the grab state doesn't begin with the last
    // pickup's clip. The grabber needs no null check, since this handler runs from its own event.
    SetLegClip("Grab", _handsGrabber->GrabAnimationClip(grip));
    if (Engine::Animator* legs = _legAnimator.Get())
        legs->SetBool(Grab, true);
    if (FollowScript* follow = _aimFollow.Get())
    {
        follow->SetEnabled(true);
        follow->GetTransform().SetLocalPosition(_grabPawOffset);
    }
}

void PlayerAnimator::OnUnGrab(GripBase* /*grip*/, HandType /*handType*/)
{
    if (Engine::Animator* legs = _legAnimator.Get())
        legs->SetBool(Grab, false);
    if (FollowScript* follow = _aimFollow.Get())
    {
        follow->SetEnabled(false);
        // Undoes the grab offset after following is switched off, returning the aim object to its
        // parent's origin.
        follow->GetTransform().SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Quaternions::Identity);
    }
}

void PlayerAnimator::OnAttack(Pickup* pickup, bool usableItem)
{
    if (IsHitAnimationLocked())
        return;
    // An attack without a pickup clears the Hit slot, so a clip left by an earlier pickup isn't
    // played.
    if (pickup == nullptr)
    {
        SetLegClip("Hit", std::string());
        HitAnimation();
        return;
    }
    const std::string clip = _attackService->AttackAnimationClip(pickup);
    SetLegClip("Hit", clip);
    // A usable item without its own clip plays no hit at all, whereas any other pickup falls back
    // to the controller's clip.
    if (usableItem && clip.empty())
        return;
    HitAnimation();
}

void PlayerAnimator::HitAnimation()
{
    // Two blends running together would both write the rig's weight each frame, so the old one is
    // stopped first.
    if (_hitCoroutine)
        StopRoutine(_hitCoroutine);
    _hitCoroutine = {};
    _hitCoroutine = StartRoutine(HitRoutine());
}

Engine::Routine PlayerAnimator::HitRoutine()
{
    Engine::Animator* legs = _legAnimator.Get();
    if (legs != nullptr)
        legs->SetTrigger(Hit);
    // While something is grabbed the trigger still fires, but the attack rig's weight is left
    // alone.
    if (legs == nullptr || legs->GetBool(Grab))
    {
        _hitCoroutine = {};
        co_return;
    }
    Engine::AnimatorOverrideController* overrides = LegAnimatorOverrides();
    // Read after OnAttack has filled the slot, so the blend is timed to the clip that will play.
    std::shared_ptr<Engine::AnimationClip> clip = overrides != nullptr ? overrides->GetEffectiveClip("Hit") : nullptr;
    const float length = clip != nullptr ? clip->Length() : 0.0f;
    const float transition = 0.1f * length;
    Engine::Rig* rig = _attackRig.Get();
    // A missing or zero-length clip ends here, which also keeps the loops below from dividing by
    // zero.
    if (rig == nullptr || transition <= 0.0f)
    {
        _hitCoroutine = {};
        co_return;
    }
    float t = 0.0f;
    while (t < 1.0f)
    {
        // Progress is a fraction of the transition: for a 2 second clip the transition is 0.2
        // seconds, so a 0.02 second frame adds 0.1. The last step may overshoot 1, hence the
        // clamp.
        t += GetWorld().GetTime().DeltaTime() / transition;
        rig->SetWeight(Engine::Mathf::Clamp01(t));
        co_await Engine::WaitForNextFrame{};
    }
    rig->SetWeight(1.0f);
    // The two fades are taken off the hold so the whole blend lasts about as long as the clip: 0.2
    // + 1.6 + 0.2 for 2 seconds.
    Engine::WaitForSeconds hold{length - 2.0f * transition};
    co_await hold;
    t = 1.0f;
    while (t > 0.0f)
    {
        t -= GetWorld().GetTime().DeltaTime() / transition;
        rig->SetWeight(Engine::Mathf::Clamp01(t));
        co_await Engine::WaitForNextFrame{};
    }
    rig->SetWeight(0.0f);
    _hitCoroutine = {};
}

} // namespace Velmora::VR::Locomotion

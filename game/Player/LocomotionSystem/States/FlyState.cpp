/*
 * Decides in the entry test whether flight starts, goes on or ends, and steers the body's velocity
 * in the update. A fly press only sets a flag: on the ground the test leaves it set for the first
 * update, which turns it into lift in the flight model, while in flight the test consumes it and
 * stops. After that first update the model's lift or speed keeps the state alive. Construct must
 * come before Initialize, because the input and grab events are subscribed there only if their
 * sources are already set.
 */
#include "Player/LocomotionSystem/States/FlyState.h"

#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/FlyPrototype/FlyingController.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Player/LocomotionSystem/IPlayerGrabber.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"
#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(FlyState)

void FlyState::Construct(IPlayerInputFacade* playerInputFacade, IPlayerGrabber* handsGrabber,
                         DebugService* debugService, PlayerHealth* playerHealth,
                         Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                         GameplayEventSystem* gameplayEventSystem)
{
    _playerInputFacade = playerInputFacade;
    _handsGrabber = handsGrabber;
    _debugService = debugService;
    _playerHealth = playerHealth;
    _playerAnimator = playerAnimator;
    _gameplayEventSystem = gameplayEventSystem;
}

void FlyState::Serialize(Engine::Archive& archive)
{
    archive.Field("_canBeEntered", _canBeEntered);
    archive.Field("_landStopLayerMask", _landStopLayerMask);
    archive.Field("cameraTransform", _cameraTransform);
    archive.Field("_blockFlying", _blockFlying);
    archive.Field("_flyingController", _flyingController);
    archive.Field("jumpForce", _jumpForce);
    archive.Field("flyDrag", _flyDrag);
    archive.Field("flyVelocityLerpSpeed", _flyVelocityLerpSpeed);
    archive.Field("boostVelocityLerpSpeed", _boostVelocityLerpSpeed);
    archive.Field("idleSpeed", _idleSpeed);
    archive.Field("idleAmplitude", _idleAmplitude);
}

void FlyState::Initialize(Velmora::VR::Locomotion::Locomotion& locomotion)
{
    _locomotion = &locomotion;
    _landedConnection = locomotion.OnCollision.Subscribe([this](const Engine::Collision& c) { OnLanded(c); });
    if (_playerInputFacade != nullptr)
        _flyConnection = _playerInputFacade->FlyPressed().Subscribe([this] { OnFlyPressed(); });
    if (_handsGrabber != nullptr)
        _grabConnection = _handsGrabber->EndGrabEvent().Subscribe([this](GripBase* grip, HandType hand)
                                                                  { OnItemGrabbed(grip, hand); });
}

void FlyState::OnDestroy()
{
    _landedConnection.Reset();
    _flyConnection.Reset();
    _grabConnection.Reset();
}

// Returns false in all cases so that the entry test can hand the result straight back. It also
// runs when flight was not active, so it must stay harmless to repeat.
bool FlyState::Stop()
{
    _locomotion->RestoreGravity();
    if (FlyingController* model = _flyingController.Get())
        model->GroundStop();
    return false;
}

bool FlyState::Stay()
{
    // Flight writes the body's velocity itself in OnUpdate. FallState raises this flag again when
    // a fall is entered.
    _locomotion->UpdateLocomotionVelocity = false;
    _locomotion->ToggleFlyState(true);
    return true;
}

bool FlyState::CanEnterState(const Engine::Vector2& /*input*/)
{
    FlyingController* model = _flyingController.Get();
    // The press opens flight, and the model carries it on. On the first test _stateSwitch is true;
    // the update then sets IsElevating and clears the switch, so the second test passes through
    // IsElevating or a speed above zero.
    const bool canFly = _canBeEntered &&
                        (_stateSwitch || (model != nullptr && (model->IsElevating || model->NormalizedSpeed() > 0.0f)));
    if (_blockFlying)
    {
        // Drops the press, so that flight does not start by itself once the block is lifted.
        _stateSwitch = false;
        return Stop();
    }
    if (_isFlying)
    {
        if (_stateSwitch)
        {
            // A fly press while flying ends flight.
            _stateSwitch = false;
            return Stop();
        }
        return canFly ? Stay() : Stop();
    }
    if (!canFly)
        return Stop();

    // Listeners still see IsFlying() as false here, since the flag is raised only by the first
    // OnUpdate. _stateSwitch is left set on purpose for that same update.
    OnFlyStarted.Invoke();
    _time = 0.0f;
    // An impulse is divided by the body's mass: a force of 1 on a mass of 2 adds 0.5 to the upward
    // speed.
    if (Engine::Rigidbody* body = _locomotion->Rigidbody())
        body->AddForce(Engine::Vectors::Up * _jumpForce, Engine::ForceMode::Impulse);
    RegrabPickup();
    return Stay();
}

bool FlyState::BoostAllowed() const
{
    // Without a flight model there is nothing to gate the boost, so it is allowed.
    return !_flyingController || _flyingController->CanBoost;
}

void FlyState::SetBoost(bool boost)
{
    // The flight model gates boosting (the tutorial allows it only from its boost step on).
    if (boost && !BoostAllowed())
        boost = false;
    _boost = boost;
    if (_playerAnimator != nullptr)
        _playerAnimator->SetBoostState(boost);
}

void FlyState::OnUpdate(const Engine::Vector2& input)
{
    // Reported once per flight, because _isFlying is set right after and stays set until OnExit.
    if (!_isFlying && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->PlayerFlyStateChange(true);
    _isFlying = true;

    // Tested in each step, so flight mode comes back if it was switched off during the flight.
    if (_handsGrabber != nullptr && !_handsGrabber->IsFlightMode())
        _handsGrabber->ToggleFlightMode(true);

    FlyingController* model = _flyingController.Get();
    if (_stateSwitch)
    {
        if (model != nullptr)
            model->IsElevating = true;
        _stateSwitch = false;
    }

    _locomotion->SetDrag(_flyDrag);

    if (model != nullptr)
    {
        // The ground flag is refreshed before the model's own steps, so that they work with this
        // step's contact state.
        model->IsGrounded = _locomotion->IsGrounded();
        model->CalculateMomentum();
        model->CheckInteractables();
        model->CheckGroundDistance();
    }

    const float margin = _debugService != nullptr ? _debugService->DebugFlyBoostMargin() : _defaults.BoostMargin;
    const bool sprint = _playerInputFacade != nullptr && _playerInputFacade->IsSprintPressed();
    if (input.y >= margin || sprint)
    {
        // Must come before SetBoost, which sets _boost: the event marks the change from no boost
        // to boost and is not repeated while the input is held.
        if (!_boost && BoostAllowed())
            OnBoostStart.Invoke();
        SetBoost(true);
    }
    else
        SetBoost(false);

    Engine::Rigidbody* body = _locomotion->Rigidbody();
    if (body == nullptr)
        return;
    Engine::Transform* camera = _cameraTransform.Get();
    const Engine::Vector3 forward = camera != nullptr ? camera->Forward() : _locomotion->GetTransform().Forward();
    const Engine::Vector3 right = camera != nullptr ? camera->Right() : _locomotion->GetTransform().Right();
    const float dt = GetWorld().GetTime().DeltaTime();

    Engine::Vector3 target{0.0f};
    float rate = _flyVelocityLerpSpeed;
    if (_boost)
    {
        // Boosting or steering resets the idle clock, so the next hover starts its bob from the
        // same phase.
        _time = 0.0f;
        target = forward * (_debugService != nullptr ? _debugService->DebugBoostFlySpeed() : _defaults.BoostFlySpeed);
        rate = _boostVelocityLerpSpeed;
    }
    else
    {
        const float speed = _debugService != nullptr ? _debugService->DebugFlySpeed() : _defaults.FlySpeed;
        // Input beyond the range counts as full deflection: an x of -2 at a speed of 3 gives -3,
        // not -6.
        const float x = Engine::Mathf::Clamp(input.x, -1.0f, 1.0f) * speed;
        const float y = Engine::Mathf::Clamp(input.y, -1.0f, 1.0f) * speed;
        if (x != 0.0f || y != 0.0f)
        {
            _time = 0.0f;
            target = forward * y + right * x;
            if (_playerAnimator != nullptr)
                _playerAnimator->UpdateAnimationMovementSpeed(target);
        }
        else
        {
            _time += dt;
            // This is the rate of change of amplitude * sin(time * speed), since a velocity is
            // needed and not a height. With a speed of 2 and an amplitude of 0.5 it swings between
            // 1 and -1.
            const float bob = std::cos(_time * _idleSpeed) * _idleSpeed * _idleAmplitude;
            target = _locomotion->GetTransform().Up() * bob;
            if (_playerAnimator != nullptr)
                _playerAnimator->UpdateAnimationMovementSpeed(Engine::Vector3(0.0f));
        }
    }
    // The share of the gap closed in this step. At a rate of 1 and a step of 0.02 s, a body at
    // rest with a target of 5 gets 0.1. The clamp keeps a long frame from overshooting the target.
    const float t = Engine::Mathf::Clamp01(dt * rate);
    const Engine::Vector3 velocity = body->GetVelocity();
    body->SetVelocity(velocity + (target - velocity) * t);
}

void FlyState::OnExit()
{
    _locomotion->RestoreDrag();
    _locomotion->RestoreGravity();
    // Raised while IsFlying() is still true; the flag drops only afterwards.
    OnFlyStoped.Invoke();
    _isFlying = false;
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->PlayerFlyStateChange(false);
    if (_handsGrabber != nullptr)
        _handsGrabber->ToggleFlightMode(false);
    _locomotion->ToggleFlyState(false);
    // Goes through SetBoost so that the animator leaves its boost pose along with the flag.
    SetBoost(false);
}

void FlyState::BoostHolding()
{
    if (!_boost && BoostAllowed())
        OnBoostStart.Invoke();
    SetBoost(true);
}

void FlyState::BoostUnHolding()
{
    SetBoost(false);
}

void FlyState::RegrabPickup()
{
    if (_handsGrabber != nullptr)
        _handsGrabber->RetargetGripForFlight();
}

void FlyState::OnItemGrabbed(GripBase* /*grip*/, HandType /*hand*/)
{
    // Covers items grabbed during flight. Those already held at take-off are handled by the entry
    // test.
    if (_isFlying)
        RegrabPickup();
}

void FlyState::OnLanded(const Engine::Collision& collision)
{
    Engine::GameObject* other = collision.GetGameObject();
    // The hit is passed on before the layer test, so a receiver outside the landing layers is
    // struck too, while the bird takes damage only from contacts on those layers.
    if (other != nullptr && _isFlying && _boost)
        if (HitRecieverBase* receiver = other->GetComponentInParent<HitRecieverBase>())
        {
            // A collision may carry no contact points; the struck object's position then stands
            // in.
            Engine::Vector3 point =
                collision.ContactCount() > 0 ? collision.GetContact(0).point : other->GetTransform().GetPosition();
            Engine::Vector3 direction = Engine::Normalize(-collision.relativeVelocity);
            receiver->Hit(HitParams(&_locomotion->GetGameObject(), ::ImpactType::None, receiver, point,
                                    direction * CrashHitImpulse, -1.0f, -1));
        }
    if (other == nullptr || !Engine::LayerMask::Contains(_landStopLayerMask, other->GetLayer()))
        return;
    if (!_isFlying || !_boost)
        return;
    if (_playerHealth != nullptr)
        _playerHealth->ApplyDamage(CrashDamage);
    // Only the model is stopped here. _isFlying and _boost are not changed by this method, so
    // ending the flight is left to the entry test and OnExit.
    if (FlyingController* model = _flyingController.Get())
        model->GroundStop();
}

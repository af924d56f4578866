/*
 * Moves a car by letting its rigidbody chase a separate follower, the SplinePoint, which travels
 * along the road spline. Initialize puts the follower on a spline, StartSequence brings the car to
 * it and sets IsActive, and FixedUpdate closes the distance from then on. Area events count the
 * player's agents on the roof and stop the follower while obstacles are ahead. Hits and explosions
 * lead to Crash, which clears IsActive and hands the body to physics; ResetSequence later returns
 * the car to the follower and sets IsActive again. Most handlers test IsActive first, so the order
 * in which it changes matters.
 */
#include "Police/Vehicles/VehicleLogic.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "NPC/Splines/SplinePoint.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(VehicleLogic)

VehicleLogic::~VehicleLogic() = default;

// These pointers are stored, not owned. They must be set before OnEnable, which subscribes to the
// area events just once and skips them without a distance check system.
void VehicleLogic::Construct(DistanceCheckSystem* distanceCheckSystem, GameplayEventSystem* gameplayEventSystem,
                             IListenerRigSource* playerRig, Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
    _distanceCheckSystem = distanceCheckSystem;
    _gameplayEventSystem = gameplayEventSystem;
    _playerRig = playerRig;
}

void VehicleLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("speedLerp", speedLerp);
    archive.Field("splinePoint", splinePoint);
    archive.Field("_rb", _rb);
    archive.Field("_wheels", _wheels);
    archive.Field("_wheelRotationSpeed", _wheelRotationSpeed);
    archive.Field("_rideArea", _rideArea);
    archive.Field("_obstacleArea", _obstacleArea);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_obstacleAgentType", _obstacleAgentType);
    archive.Field("speedAcceleration", speedAcceleration);
    archive.Field("delayToStop", delayToStop);
    archive.Field("_hitReciever", _hitReciever);
    archive.Field("_qesReceiver", _qesReceiver);
    archive.Field("_shadow", _shadow);
    archive.Field("_trunkSmokeVFX", _trunkSmokeVFX);
    archive.Field("_explosionVFX", _explosionVFX);
    archive.Field("_explosionSound", _explosionSound);
    archive.Field("_forceValue", _forceValue);
    archive.Field("_torqueValue", _torqueValue);
    archive.Field("_delayBeforeReset", _delayBeforeReset);
    archive.Field("_minDistanceToReset", _minDistanceToReset);
    archive.Field("_resetBoundsSize", _resetBoundsSize);
    archive.Field("_health", _health);
    archive.Field("_maxHealth", _maxHealth);
    archive.Field("_damageStates", _damageStates);
}

void VehicleLogic::OnEnable()
{
    // OnHit tests the invoker's layer against this mask to decide whether the player caused a
    // wreck.
    _playerHitLayerMask = Engine::LayerMask::GetMask(*this, {"Player", "Hand", "Pickup"});
    if (HitRecieverBase* receiver = _hitReciever.Get())
        _hitConnection = receiver->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
    if (Velmora::QES::QESReceiver* receiver = _qesReceiver.Get())
        _explosionConnection = receiver->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message) { OnExplode(message); });
    // Without the system the car still drives and takes damage, but notices neither riders nor
    // obstacles. Subscriptions that don't depend on it belong above this return.
    if (_distanceCheckSystem == nullptr)
        return;
    _inAreaConnection = _distanceCheckSystem->OnAgentInArea.Subscribe(
        [this](DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentInArea(agent, area); });
    _leaveAreaConnection = _distanceCheckSystem->OnAgentLeaveArea.Subscribe(
        [this](DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentLeaveArea(agent, area); });
}

void VehicleLogic::OnDisable()
{
    _hitConnection.Reset();
    _explosionConnection.Reset();
    _inAreaConnection = {};
    _leaveAreaConnection = {};
    // The leave events are disconnected by now, so a ride still in progress has to be ended here,
    // or its entered event would stay without an exit.
    if (_playerAgentsRiding > 0 && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformExit(_rb.Get());
    _playerAgentsRiding = 0;
}

void VehicleLogic::Start()
{
    StartRoutine(StartSequence());
}

// Must succeed no later than the frame after Start, since StartSequence checks the flag just once
// after its wait. The flag stays unset when there is no follower.
void VehicleLogic::Initialize(Platform::SplineContainer& splineContainer, float offset)
{
    SplinePoint* point = splinePoint.Get();
    if (point == nullptr)
    {
        Engine::Log::Error("[VehicleLogic] '{}' has no spline point", GetGameObject().GetName());
        return;
    }
    point->Initialize(splineContainer, offset, 0.0f);
    _isInitialized = true;
}

Engine::Routine VehicleLogic::StartSequence()
{
    // The mass is read before the waits. RestoreWeight and ResetSequence both put this value back
    // after MakeLighterWeight has set the mass to 1.
    if (Engine::Rigidbody* rb = _rb.Get())
        _originalWeight = rb->GetMass();
    if (!_isInitialized)
    {
        Engine::WaitForNextFrame frame;
        co_await frame;
    }
    // A car nobody initialised has no spline: it stays parked rather than joining the job with nothing.
    SplinePoint* point = splinePoint.Get();
    if (!_isInitialized || point == nullptr)
    {
        Engine::Log::Warning("[VehicleLogic] '{}' was not initialised and stays parked", GetGameObject().GetName());
        co_return;
    }
    // The follower supplies the car's first pose, so it is activated first and given two frames
    // before it is read.
    point->Activate();
    Engine::WaitForNextFrame first;
    co_await first;
    Engine::WaitForNextFrame second;
    co_await second;
    const Engine::Vector3 start = point->LastValidPosition();
    const Engine::Quaternion facing = point->LastValidQuaternion();
    GetTransform().SetPositionAndRotation(start, facing);
    // The body gets the pose as well as the transform, because FixedUpdate measures its next step
    // from the body's own position.
    if (Engine::Rigidbody* rb = _rb.Get())
    {
        rb->SetPosition(start);
        rb->SetRotation(facing);
    }
    // The wheels spin in place under the car, whatever they were parented to in the template.
    for (const auto& wheel : _wheels)
        if (Engine::Transform* w = wheel.Get())
            w->SetParent(&GetTransform(), true);
    Engine::WaitForNextFrame third;
    co_await third;
    // These flags open the car to driving, hits and area events, so they are set after the pose
    // and the wheels are in place.
    _canAffectPlayer = true;
    IsActive = true;
    // If something is already listed ahead, the follower activated above is halted again;
    // CheckForObstacles restarts it when the list empties.
    _canMove = _detectedObstacles.empty();
    if (!_canMove)
        point->Deactivate();
}

void VehicleLogic::FixedUpdate()
{
    if (!_isInitialized || !IsActive)
        return;
    SplinePoint* point = splinePoint.Get();
    Engine::Rigidbody* rb = _rb.Get();
    if (point == nullptr || rb == nullptr)
        return;
    const float dt = GetWorld().GetTime().FixedDeltaTime();
    Engine::Vector3 target;
    Engine::Quaternion rotation;
    point->LastValidTransform(target, rotation);
    const float now = GetWorld().GetTime().TimeSinceLevelLoad();
    // After an obstacle appears the goal stays at full speed for delayToStop seconds, which lets
    // the car catch up with its halted follower before it slows.
    const float goal = _canMove || now - _stopMovingTime <= delayToStop ? speedLerp : 0.0f;
    // Each step covers a share of the gap to the goal: with an acceleration of 2 and a step of
    // 0.02 s, 4 percent. The clamp stops large values from overshooting.
    _targetSpeed += (goal - _targetSpeed) * std::clamp(speedAcceleration * dt, 0.0f, 1.0f);
    const Engine::Vector3 from = rb->GetPosition();
    // The car covers a share of the remaining distance, so it trails a moving follower. At a
    // _targetSpeed of 5 and a step of 0.02 s the share is 10 percent; a follower doing 10 m/s
    // moves 0.2 m a step, and the lag settles near 2 m.
    rb->MovePosition(from + (target - from) * std::clamp(_targetSpeed * dt, 0.0f, 1.0f));
    rb->MoveRotation(rotation);
    // The spin follows the eased speed, not the distance covered, so the wheels slow down together
    // with _targetSpeed.
    const float degrees = _wheelRotationSpeed * _targetSpeed * dt;
    for (const auto& wheel : _wheels)
        if (Engine::Transform* w = wheel.Get())
            w->Rotate(Engine::Vector3(degrees, 0.0f, 0.0f), Engine::Space::Self);
}

bool VehicleLogic::IsPlayer(const DistanceCheckAgent& agent) const
{
    return agent.agentType == _playerAgentType;
}

// The event reports other areas too, hence the comparison with this car's own. The order of the
// tests counts: the counter rises only for a player agent in the ride area. Two agents entering
// take it from 0 to 2, and just the first raises the event.
void VehicleLogic::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (!IsActive)
        return;
    // The player may carry several agents: the ride starts with the first inside and ends with the last out.
    if (&area == _rideArea.Get() && IsPlayer(agent) && _canAffectPlayer && _playerAgentsRiding++ == 0 &&
        _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformEntered(_rb.Get());
    CheckForObstacles(agent, area, true);
}

void VehicleLogic::OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (!IsActive)
        return;
    // The test for more than zero keeps the counter from going negative when an agent leaves whose
    // entry was not counted, for instance after a crash reset it.
    if (&area == _rideArea.Get() && IsPlayer(agent) && _playerAgentsRiding > 0 && --_playerAgentsRiding == 0 &&
        _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformExit(_rb.Get());
    CheckForObstacles(agent, area, false);
}

void VehicleLogic::CheckForObstacles(DistanceCheckAgent& agent, DistanceCheckArea& area, bool onEnter)
{
    if (&area != _obstacleArea.Get())
        return;
    const int type = agent.agentType.Value;
    // The range is tested first, so HasFlagByIndex is never asked about an index outside 0 to 127.
    if (type < 0 || type > 127 || !_obstacleAgentType.HasFlagByIndex(type))
        return;
    auto listed = std::find_if(_detectedObstacles.begin(), _detectedObstacles.end(),
                               [&](const Engine::Ref<DistanceCheckAgent>& a) { return a.Get() == &agent; });
    SplinePoint* point = splinePoint.Get();
    if (onEnter)
    {
        // Each agent is listed once. A repeated entry must not restart the stop timer below, which
        // would prolong the drive at full speed.
        if (listed != _detectedObstacles.end())
            return;
        _detectedObstacles.emplace_back(&agent);
        // The follower waits where it is; the car closes on it for a moment, then eases to a stop.
        if (point != nullptr)
            point->Deactivate();
        _canMove = false;
        _stopMovingTime = GetWorld().GetTime().TimeSinceLevelLoad();
        return;
    }
    if (listed != _detectedObstacles.end())
        _detectedObstacles.erase(listed);
    // Agents destroyed while inside never leave: forget them too.
    std::erase_if(_detectedObstacles, [](const Engine::Ref<DistanceCheckAgent>& a) { return !a; });
    // The car moves on when the last obstacle is gone: with two listed, the first to leave changes
    // nothing here.
    if (_detectedObstacles.empty() && IsActive)
    {
        if (point != nullptr)
            point->Activate();
        _canMove = true;
    }
}

void VehicleLogic::OnHit(const HitParams& hit)
{
    if (!IsActive)
        return;
    // Only bullets and droppings wear a car down; water, frost and knocks do not.
    if (hit.ImpactType == ImpactType::Gun || hit.ImpactType == ImpactType::Poop)
        ApplyDamage(hit.Damage);
    // Harmless hits reach this line too and end here while health remains. A hit without an
    // invoker can still wreck the car, but it doesn't count as the player's.
    if (_health > 0)
        return;
    const Engine::GameObject* invoker = hit.Invoker.Get();
    // The layer number becomes a bit: layer 3 gives 1 << 3 = 8, which is tested against the mask.
    // An invoker on this car's own layer also counts as the player.
    const bool byPlayer = invoker != nullptr && ((_playerHitLayerMask & (1 << invoker->GetLayer())) != 0 ||
                                                 invoker->GetLayer() == GetGameObject().GetLayer());
    if (byPlayer && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnPlayerKnockOutVehicle();
    Crash(true, byPlayer);
}

void VehicleLogic::OnExplode(Velmora::QES::QESEventMessage& message)
{
    // The cast relies on OnEnable subscribing this handler to ExplosionEventMessage alone; don't
    // connect it to another message type.
    const auto& explosion = static_cast<Velmora::QES::ExplosionEventMessage&>(message);
    // Even a wreck raises the wanted level again and is thrown about.
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnPlayerKnockOutVehicle();
    Crash(true, true);
    // The push comes after Crash, which makes the body dynamic; a kinematic body would ignore it.
    // The wreck test leaves out a car that has not become active yet.
    if (Engine::Rigidbody* rb = _rb.Get(); rb != nullptr && _isWrecked)
        rb->AddExplosionForce(explosion.Force, explosion.Position, 5.0f, 2.0f, Engine::ForceMode::VelocityChange);
}

void VehicleLogic::ApplyDamage(int damage)
{
    _health -= damage;
    CheckDamageState();
}

void VehicleLogic::CheckDamageState()
{
    int index = 0;
    // The search runs from the last row back and takes the first threshold at or above the health,
    // so rows must be ordered by falling threshold. With 100, 60 and 30, a health of 50 fails 30,
    // meets 60 and gives row 1. With no match the result is row 0.
    for (int i = static_cast<int>(_damageStates.size()) - 1; i >= 0; --i)
        if (_damageStates[static_cast<size_t>(i)].healthThreshold >= _health)
        {
            index = i;
            break;
        }
    // Acting on a change alone keeps the smoke from being restarted by every hit.
    if (index != _currentDamageStateID)
        ChangeDamageState(index);
}

void VehicleLogic::ChangeDamageState(int state)
{
    _currentDamageStateID = state;
    if (state < 0 || state >= static_cast<int>(_damageStates.size()))
        return;
    const VehicleDamageState& row = _damageStates[static_cast<size_t>(state)];
    if (Engine::ParticleSystem* smoke = _trunkSmokeVFX.Get())
    {
        smoke->GetGameObject().SetActive(row.playSmoke);
        if (row.playSmoke)
        {
            smoke->Emission.RateOverTime = row.smokeRateOverTime;
            smoke->Main.StartColor = row.smokeColor;
            smoke->Play(true);
        }
    }
}

// A second call on a wreck returns at once, so the events and the reset routine run once per
// wreck.
void VehicleLogic::Crash(bool applyForces, bool byPlayer)
{
    if (!IsActive)
        return;
    // Listeners run before the state changes below, so they still find the car active.
    OnCrash.Invoke(byPlayer);
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnVehicleBroken(this);
    if (Engine::GameObject* shadow = _shadow.Get())
        shadow->SetActive(false);
    IsActive = false;
    _isWrecked = true;
    // Health is refilled now for the later revival. Hits on the wreck don't lower it, because
    // OnHit returns while the car is inactive.
    _health = _maxHealth;
    if (SplinePoint* point = splinePoint.Get())
        point->Deactivate();
    _canMove = false;
    _stopMovingTime = GetWorld().GetTime().TimeSinceLevelLoad();
    // A wreck is no ride: the bird on its roof steps off as the car leaves the road.
    if (_playerAgentsRiding > 0 && _gameplayEventSystem != nullptr)
        _gameplayEventSystem->InvokeOnMovingPlatformExit(_rb.Get());
    _playerAgentsRiding = 0;
    if (Engine::Rigidbody* rb = _rb.Get())
    {
        // The body must turn dynamic before the torque and force below, which have no effect on a
        // kinematic one.
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
        const float spin = Engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
        if (applyForces)
        {
            // VelocityChange ignores mass, so the throw is equally strong after MakeLighterWeight.
            // The random sign makes the car spin either way.
            rb->AddTorque(GetTransform().Up() * (_torqueValue * spin), Engine::ForceMode::VelocityChange);
            rb->AddForce(GetTransform().Forward() * _forceValue, Engine::ForceMode::VelocityChange);
        }
        else
        {
            rb->SetVelocity(Engine::Vector3(0.0f));
            rb->SetAngularVelocity(Engine::Vector3(0.0f));
        }
    }
    if (_audioManager != nullptr && _explosionSound)
        _audioManager->PlaySound(_explosionSound, GetTransform().GetPosition(), &GetTransform());
    if (Engine::ParticleSystem* vfx = _explosionVFX.Get())
    {
        vfx->GetGameObject().SetActive(true);
        vfx->Play(true);
    }
    // The last row serves as the wreck's look, whatever the health was, so an explosion on an
    // undamaged car shows it too.
    if (!_damageStates.empty())
        ChangeDamageState(static_cast<int>(_damageStates.size()) - 1);
    StartRoutine(ResetSequence());
}

void VehicleLogic::MakeLighterWeight()
{
    if (Engine::Rigidbody* rb = _rb.Get())
        rb->SetMass(1.0f);
}

void VehicleLogic::RestoreWeight()
{
    // Valid once StartSequence has stored the mass; before that there is no measured value to
    // restore.
    if (Engine::Rigidbody* rb = _rb.Get())
        rb->SetMass(_originalWeight);
}

bool VehicleLogic::CanReset() const
{
    const Engine::Rigidbody* rb = _rb.Get();
    if (rb == nullptr)
        return false;
    const Engine::Transform* rig = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    // Squared distances are compared to avoid a root: a minimum of 30 m is tested as 900. Without
    // a rig this condition doesn't hold the reset back, just as a missing camera doesn't below.
    if (rig != nullptr &&
        Engine::SqrMagnitude(rig->GetPosition() - rb->GetPosition()) <= _minDistanceToReset * _minDistanceToReset)
        return false;
    const Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
    return camera == nullptr ||
           !VLM::Utilities::IsBoxVisible(rb->GetPosition(), _resetBoundsSize, rb->GetRotation(), *camera);
}

Engine::Routine VehicleLogic::ResetSequence()
{
    Engine::WaitForSeconds delay(_delayBeforeReset);
    co_await delay;
    // The wait has no time limit: a wreck stays as long as the player is near it or has it in
    // view, and is tested again each physics step.
    while (!CanReset())
    {
        Engine::WaitForFixedUpdate step;
        co_await step;
    }
    // Back where its follower stopped on the road, unseen and away from the bird.
    SplinePoint* point = splinePoint.Get();
    Engine::Rigidbody* rb = _rb.Get();
    if (point == nullptr || rb == nullptr)
        co_return;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    point->LastValidTransform(position, rotation);
    // Motion is cleared while the body is still dynamic, before it goes back to being driven by
    // FixedUpdate.
    rb->SetVelocity(Engine::Vector3(0.0f));
    rb->SetAngularVelocity(Engine::Vector3(0.0f));
    rb->SetMass(_originalWeight);
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    GetTransform().SetPositionAndRotation(position, rotation);
    rb->SetPosition(position);
    rb->SetRotation(rotation);
    _isWrecked = false;
    // The revived car pulls away from a standstill instead of resuming the speed it had at the
    // crash.
    _targetSpeed = 0.0f;
    if (Engine::ParticleSystem* vfx = _explosionVFX.Get())
        vfx->GetGameObject().SetActive(false);
    if (Engine::GameObject* shadow = _shadow.Get())
        shadow->SetActive(true);
    ChangeDamageState(0);
    IsActive = true;
    // With an obstacle still listed the follower stays halted, and CheckForObstacles starts it
    // once the list is empty.
    _canMove = _detectedObstacles.empty();
    if (_canMove)
        point->Activate();
    // Raised last, so listeners find the car restored, active and back on the road.
    OnRevive.Invoke();
}

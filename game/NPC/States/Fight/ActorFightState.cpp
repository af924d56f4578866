/*
 * Keeps the actor at a stand-off from the bird while it punches, kicks or throws. OnStartState
 * places a target transform, starts a strafing move to it and subscribes to animation events. From
 * then on OnUpdateState shifts the target at intervals and rebuilds the path, while StepByStep
 * waits for an opening and awaits one attack at a time. A melee routine only plays the blow;
 * damage is dealt in OnAttack, when the animation event arrives and the bird is in reach.
 * OnEndState drops the subscription and undoes the pose and movement settings.
 */
#include "NPC/States/Fight/ActorFightState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "NPC/Sensing/IPoliceSpawner.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Player/Projectiles/Projectile.h"
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathFindingService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Zoo::Actors
{

namespace Fields = Velmora::Actors::ActorAnimatorFields;
using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

namespace
{
// Computed at compile time from the state names, so a name changed in the animator has to be
// changed here as well.
constexpr int FIGHT_POSE = Fields::States::Hash("FightPose");
constexpr int PUNCH_LEFT = Fields::States::Hash("PunchLeft");
constexpr int PUNCH_RIGHT = Fields::States::Hash("PunchRight");
constexpr int KICK_LEFT = Fields::States::Hash("KickLeft");
constexpr int KICK_RIGHT = Fields::States::Hash("KickRight");
constexpr int THROW = Fields::States::Hash("Throw");
} // namespace

BIRDTOWN_REGISTER_COMPONENT(ActorFightState)

ActorFightState::~ActorFightState() = default;

void ActorFightState::Construct(Velmora::Actors::AnimatorModule& animatorModule,
                                Velmora::Actors::LocomotionAnimatorModule& locomotion,
                                ActorPersonality& actorPersonality, Velmora::Actors::AttentionModule* attentionModule,
                                Velmora::Actors::HeadIKModule* headIK, Velmora::Actors::EmotionsModule* emotions,
                                PedestrianSensorModule* pedestrianSensor, ActorVoicelineManager* actorVoicelineManager,
                                MouthOpener* mouthOpener, Velmora::VR::Locomotion::Locomotion* bird,
                                PlayerHealth* playerHealth, Platform::PathFindingService* pathFinding,
                                ObjectPoolMaster* objectPoolMaster)
{
    ConstructBase(animatorModule, locomotion, actorPersonality, attentionModule, headIK, emotions, pedestrianSensor,
                  bird, pathFinding);
    _actorVoicelineManager = actorVoicelineManager;
    _mouthOpener = mouthOpener;
    _playerHealth = playerHealth;
    _objectPoolMaster = objectPoolMaster;
}

void ActorFightState::Serialize(Engine::Archive& archive)
{
    archive.Field("_duration", _duration);
    archive.Field("_pathUpdateInterval", _pathUpdateInterval);
    archive.Field("_playerDamage", _playerDamage);
    archive.Field("_distanceToPlayer", _distanceToPlayer);
    archive.Field("_actorVelocityForAttackLessThan", _actorVelocityForAttackLessThan);
    archive.Field("_vectorFromPlayerLerpSpeed", _vectorFromPlayerLerpSpeed);
    archive.Field("_attackDistance", _attackDistance);
    archive.Field("_rangeAttackMinDistance", _rangeAttackMinDistance);
    archive.Field("_meleeAttackDistanceToPlayer", _meleeAttackDistanceToPlayer);
    archive.Field("_attackDotToPlayer", _attackDotToPlayer);
    archive.Field("_attackDuration", _attackDuration);
    archive.Field("_kickDuration", _kickDuration);
    archive.Field("_throwDuration", _throwDuration);
    archive.Field("_throwForceMultiplier", _throwForceMultiplier);
    archive.Field("_attackPeriod", _attackPeriod);
    archive.Field("_verticalDistanceUp", _verticalDistanceUp);
    archive.Field("_verticalDistanceDown", _verticalDistanceDown);
    archive.Field("_throwableParent", _throwableParent);
    archive.Field("_predictionMultiplier", _predictionMultiplier);
    archive.Field("_verticalOffsetMultiplier", _verticalOffsetMultiplier);
}

int ActorFightState::StateID() const
{
    return ActorStates::ActorFight;
}

void ActorFightState::OnInitializeState()
{
    if (!InitializeBase())
        return;
    // A health component handed to Construct wins over the scene search. If neither gives one, the
    // blows still play but OnAttack deals no damage.
    if (!_playerHealth)
        _playerHealth = GetScene().FindObjectOfType<PlayerHealth>();
    // Without a pool Release has nowhere to take a projectile from, and the throw stays an
    // animation.
    if (_objectPoolMaster != nullptr)
        _projectilePool = _objectPoolMaster->TryGetPool<ProjectileObjectPool>();
}

void ActorFightState::PlayLine(int prompt)
{
    // The voice is optional: with the manager or the mouth missing the line is dropped and the
    // attack goes on.
    if (_actorVoicelineManager != nullptr && _mouthOpener != nullptr)
        _actorVoicelineManager->PlayOnActor(*_mouthOpener, static_cast<VoicelineType>(prompt), false, false);
}

void ActorFightState::MoveToTarget()
{
    // Does not wait for the end, so attacks can run during the walk. The path is computed at the
    // start only, which is why OnUpdateState asks for a rebuild after it has moved the target.
    _locomotion->MoveTo(*_target, LocomotionType::Strafing, PathfindingType::OnStart, false, 0.01f, true, true, true);
}

void ActorFightState::OnStartState()
{
    _isSetUp = false;
    FaceBird();
    UpdateTargetPose();
    MoveToTarget();
    RaiseUpperBody(FIGHT_POSE);
    // The callback holds `this`, so the handle must be reset before the state goes away;
    // OnEndState does that first.
    _attackEvents = _animatorModule->OnAnimationEventAction.Subscribe([this](std::string name) { OnAttack(name); });
    // Points from the actor to the bird. Later refreshes turn it gradually from this direction.
    _vectorFromPlayer = UnitOrZero(Flat(BirdPosition() - ActorPosition()));
    _elapsedTime = 0.0f;
    _pathUpdateTimer = 0.0f;
    // Set last, since OnUpdateState and StepByStep hold back until the start is complete.
    _isSetUp = true;
}

void ActorFightState::UpdateTargetPose()
{
    Engine::Vector3 bird = BirdPosition();
    Engine::Vector3 d = Flat(bird - ActorPosition());
    Engine::Vector3 u = UnitOrZero(d);
    // The clamp keeps a long frame from overshooting the new direction: speed 5 and a frame of 0.5
    // s give 2.5, used as 1.
    float t = std::clamp(_vectorFromPlayerLerpSpeed * GetRuntime().GetTime().DeltaTime(), 0.0f, 1.0f);
    _vectorFromPlayer = _vectorFromPlayer + (u - _vectorFromPlayer) * t;
    // Steps back from the bird toward the actor's side: a bird at (10, 2, 4), direction (1, 0, 0)
    // and distance 1.5 give (8.5, 0, 4). The nearest node, if there is one, supplies the height.
    Engine::Vector3 point = Engine::Vector3(bird.x, 0.0f, bird.z) - _vectorFromPlayer * _distanceToPlayer;
    if (_pathFinding)
        if (auto nearest = _pathFinding->GetNearest(point))
        {
            // A point inside its nearest node's cell is on walkable ground already and is kept: snapped to the
            // cell's centre, the stand-off could end up out of a punch's reach on a metre grid.
            const Platform::GridGraph* graph = _pathFinding->GetGraph(nearest->graphIndex);
            // On a 1 m grid half is 0.5, so an offset of 0.4 keeps the point and 0.6 snaps it.
            // Without a graph half is 0 and any sideways offset snaps.
            float half = graph != nullptr ? graph->NodeSize() * 0.5f : 0.0f;
            Engine::Vector3 offset = point - nearest->position;
            if (std::abs(offset.x) > half || std::abs(offset.z) > half)
                point = nearest->position;
            else
                point.y = nearest->position.y;
        }
    _target->SetPosition(point);
    // With the bird straight above or below there is no flat direction to look along, so the
    // target keeps its last rotation.
    if (Engine::Magnitude(d) > 0.00001f)
        _target->SetRotation(Engine::LookRotation(d, Engine::Vector3(0.0f, 1.0f, 0.0f)));
}

void ActorFightState::OnUpdateState(float delta)
{
    // The give-up check gets its delta only once the state is set up, and when it returns true the
    // path is left alone.
    if (!_isSetUp || GaveUpWithoutContact(delta))
        return;
    _pathUpdateTimer += delta;
    if (_pathUpdateTimer >= _pathUpdateInterval)
    {
        UpdateTargetPose();
        // Zeroed rather than lowered by the interval, so one long frame brings a single refresh:
        // with an interval of 0.5 s, a frame of 1.7 s leaves nothing over for the next ones.
        _pathUpdateTimer = 0.0f;
        _locomotion->ForceRebuildPath();
    }
}

Engine::Routine ActorFightState::StepByStep()
{
    Engine::WaitForNextFrame frame;
    Engine::WaitWhile moving(
        [this]
        {
            const Engine::Vector3& v = _locomotion->Velocity();
            // Compares squares to spare the root: with a limit of 0.5, a velocity of (0.3, 0, 0.3)
            // gives 0.18 against 0.25 and the wait ends.
            return Engine::Dot(v, v) >= _actorVelocityForAttackLessThan * _actorVelocityForAttackLessThan;
        });
    Engine::WaitWhile far([this]
                          { return Engine::Magnitude(Flat(BirdPosition() - ActorPosition())) > _attackDistance; });
    while (true)
    {
        if (!_isSetUp)
            co_await frame;
        // Drawn anew each round, so the attacks do not fall into a fixed rhythm.
        Engine::WaitForSeconds pause(Engine::Random::Range(_attackPeriod.x, _attackPeriod.y));
        co_await pause;
        // The waits run in turn and an earlier one is not checked again: the actor may have picked
        // up speed by the time the bird is near enough.
        co_await moving;
        co_await far;
        Engine::Vector3 v = BirdPosition() - ActorPosition();
        // Turned away, the choice waits a frame and goes on all the same.
        if (Engine::Dot(_animatorModule->Root().Forward(), v) < _attackDotToPlayer)
            co_await frame;
        float squared = Engine::Dot(v, v);
        // A blow is chosen by the flat distance its hit is checked with: by the 3D one, the height of a bird
        // standing on the ground beside the actor would keep it out of reach for good.
        Engine::Vector3 flat = Flat(v);
        // The throw is tested first and by the 3D distance. With a minimum of 4 and a melee reach
        // of 1.5, a bird 5 m overhead is thrown at although its flat distance is 0. One 3 m away
        // on the same level gets neither attack, and the next round starts with a new pause.
        if (squared >= _rangeAttackMinDistance * _rangeAttackMinDistance)
        {
            Engine::Routine range = RangeAttack();
            co_await range;
        }
        else if (Engine::Dot(flat, flat) <= _meleeAttackDistanceToPlayer * _meleeAttackDistanceToPlayer)
        {
            Engine::Routine melee = MeleeAttack();
            co_await melee;
        }
        else
            co_await frame;
    }
}

// Plays a punch or a kick, with a second draw for the side, and returns when its time is up.
// StepByStep awaits it, so no other attack starts meanwhile.
Engine::Routine ActorFightState::MeleeAttack()
{
    PlayLine(static_cast<int>(VoicelineType::MeleeAttack));
    if (Engine::Random::Range(0, 2) == 0)
    {
        // A punch uses only the upper body layer, so the strafing move goes on beneath it.
        _animatorModule->CrossFadeInFixedTime(Engine::Random::Range(0, 2) == 0 ? PUNCH_LEFT : PUNCH_RIGHT, 0.2f,
                                              Fields::Layers::UPPER_BODY);
        Engine::WaitForSeconds punch(_attackDuration);
        co_await punch;
        _animatorModule->CrossFadeInFixedTime(FIGHT_POSE, 0.2f, Fields::Layers::UPPER_BODY);
        co_return;
    }
    // A kick takes over the base layer, so the move is stopped first and the animation's root
    // drives the actor until the kick is over.
    _locomotion->Stop();
    _locomotion->SetUseAnimationRoot(true);
    _animatorModule->CrossFadeInFixedTime(Engine::Random::Range(0, 2) == 0 ? KICK_LEFT : KICK_RIGHT, 0.1f,
                                          Fields::Layers::BASE_LAYER);
    Engine::WaitForSeconds kick(_kickDuration);
    co_await kick;
    _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.1f, Fields::Layers::BASE_LAYER);
    _locomotion->SetUseAnimationRoot(false);
    // Stop ended the earlier move, so a new one is needed; the target is refreshed first because
    // the bird may have moved during the kick.
    UpdateTargetPose();
    MoveToTarget();
}

Engine::Routine ActorFightState::RangeAttack()
{
    PlayLine(static_cast<int>(VoicelineType::RangedThrow));
    _animatorModule->CrossFadeInFixedTime(THROW, 0.2f, Fields::Layers::UPPER_BODY);
    // The projectile leaves the hand halfway through: a duration of 1.2 s releases it at 0.6 s and
    // brings the fight pose back at 1.2 s.
    Engine::WaitForSeconds half(_throwDuration * 0.5f);
    co_await half;
    Release();
    Engine::WaitForSeconds after(_throwDuration * 0.5f);
    co_await after;
    _animatorModule->CrossFadeInFixedTime(FIGHT_POSE, 0.2f, Fields::Layers::UPPER_BODY);
    _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.1f, Fields::Layers::BASE_LAYER);
}

void ActorFightState::Release()
{
    // Checked before the pool is asked, so that no projectile is taken out without a hand to hold
    // it.
    Engine::Transform* hand = _throwableParent.Get();
    if (hand == nullptr)
        return;
    if (_projectile == nullptr && _projectilePool != nullptr)
        _projectile = _projectilePool->GetThrowable();
    if (_projectile == nullptr)
        return;
    _projectile->Setup(*hand, false);
    // Stays zero without a bird or a speedometer, and the aim is then worked out for a bird at
    // rest.
    Engine::Vector3 birdVelocity{};
    if (_bird)
        if (::Speedometer* speedometer = _bird->Speedometer())
            birdVelocity = speedometer->DirectionGlobal() * speedometer->WorldLinearSpeed();
    const Engine::Vector3 shotPoint = hand->GetPosition();
    const Engine::Vector3 aim =
        Projectile::PredictTarget(*this, shotPoint, _throwForceMultiplier, BirdPosition(), birdVelocity,
                                  _predictionMultiplier, _verticalOffsetMultiplier);
    // The multiplier is the one given to PredictTarget; launching with another would no longer fit
    // the computed aim.
    _projectile->Activate(UnitOrZero(aim - shotPoint) * _throwForceMultiplier);
    // Cleared so that the next throw takes a projectile from the pool and does not set up the one
    // in flight again.
    _projectile = nullptr;
}

bool ActorFightState::IsBirdInReach() const
{
    Engine::Vector3 bird = BirdPosition();
    Engine::Vector3 actor = ActorPosition();
    Engine::Vector3 d = Flat(bird - actor);
    float h = bird.y - actor.y;
    // `d` is not normalised, so the dot product is a length along the actor's forward, not a
    // cosine: 1 m away at 60 degrees gives 0.5. Height has its own window: with 2 up and 0.5 down,
    // the bird may be from 0.5 below to 2 above the actor.
    return d.x * d.x + d.z * d.z <= _meleeAttackDistanceToPlayer * _meleeAttackDistanceToPlayer &&
           Engine::Dot(d, _animatorModule->Root().Forward()) >= _attackDotToPlayer && h >= -_verticalDistanceDown &&
           h <= _verticalDistanceUp;
}

void ActorFightState::OnAttack(const std::string& eventName)
{
    if (eventName != Fields::Events::ATTACK)
        return;
    // Reach is tested when the event arrives, not when the blow was chosen, so a bird that got
    // away during the swing is not hurt.
    if (_playerHealth && IsBirdInReach())
        _playerHealth->ApplyDamage(_playerDamage);
}

void ActorFightState::OnEndState(bool byDestroy)
{
    _attackEvents.Reset();
    // On destroy only the subscription is dropped; the modules are left untouched.
    if (byDestroy)
        return;
    _locomotion->Stop();
    // The state can end in the middle of a kick, and then the lines of MeleeAttack that switch
    // this off are not reached.
    _locomotion->SetUseAnimationRoot(false);
    LowerUpperBody();
    if (_attentionModule != nullptr)
        _attentionModule->SetTarget(nullptr, -1.0f, true);
}

} // namespace Velmora::Zoo::Actors

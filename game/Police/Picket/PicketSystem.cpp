/*
 * Runs the picket as one endless coroutine: clear the mayor and general away, count down with
 * announcements, wait for the bird, bring the two in unseen, gather the protesters and hold the
 * speech. A change between no stars and some stars ends the current round. Such an end only sets
 * flags through EndPicket; the next Update restarts the coroutine, whose first step sends everyone
 * home or lets them react. Distance and camera checks decide when the mayor and general may appear
 * or vanish.
 */
#include "Police/Picket/PicketSystem.h"

#include "Actors/Modules/Effects/EffectsModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/States/Idle/IdleStateBase.h"
#include "Police/Wanted/WantedSystem.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"

using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;

BIRDTOWN_REGISTER_COMPONENT(PicketSystem)

namespace
{
bool IsActive(const Actor* actor)
{
    return actor != nullptr && actor->GetGameObject().ActiveInHierarchy();
}

StateMachineModule* MachineOf(Actor& actor)
{
    StateMachineModule* machine = nullptr;
    actor.TryGetModule(machine);
    return machine;
}
} // namespace

void PicketSystem::Serialize(Engine::Archive& archive)
{
    archive.Field("_actors", _actors);
    archive.Field("_mayor", _mayor);
    archive.Field("_general", _general);
    archive.Field("_points", _points);
    archive.Field("_handBanners", _handBanners);
    archive.Field("_megaphone", _megaphone);
    archive.Field("_picketAttentionPeriod", _picketAttentionPeriod);
    archive.Field("_picketPeriod", _picketPeriod);
    archive.Field("_picketPreparingDuration", _picketPreparingDuration);
    archive.Field("_picketDuration", _picketDuration);
    archive.Field("_actorBoundSize", _actorBoundSize);
    archive.Field("_playerDistanceThreshold", _playerDistanceThreshold);
    archive.Field("_despawnPlayerDistanceThreshold", _despawnPlayerDistanceThreshold);
    archive.Field("_despawnPlayerWantedDistanceThreshold", _despawnPlayerWantedDistanceThreshold);
}

void PicketSystem::Awake()
{
    // IsPlayerNearby compares squared distances, so the thresholds are squared once here: 20
    // becomes 400. Changing a plain threshold after Awake has no effect on the checks.
    _playerDistanceThresholdSq = _playerDistanceThreshold * _playerDistanceThreshold;
    _despawnPlayerDistanceThresholdSq = _despawnPlayerDistanceThreshold * _despawnPlayerDistanceThreshold;
    _despawnPlayerWantedDistanceThresholdSq =
        _despawnPlayerWantedDistanceThreshold * _despawnPlayerWantedDistanceThreshold;
    _mainCamera = Engine::Camera::Main(GetRuntime());
    // The props appear only in the hands of the protesters.
    DeactivateItems(_handBanners);
    DeactivateItems(_megaphone);
}

void PicketSystem::DeactivateItems(PicketPool<Socketable>& pool)
{
    for (const Engine::Ref<Socketable>& item : pool.Items)
        if (Socketable* socketable = item.Get())
            socketable->GetGameObject().SetActive(false);
}

void PicketSystem::Start()
{
    StartRoutine(StartUp());
}

Engine::Routine PicketSystem::StartUp()
{
    // One frame for the mayor and the general to initialise at their places before they leave the town.
    Engine::WaitForNextFrame frame;
    co_await frame;
    for (Actor* actor : {_mayor.Get(), _general.Get()})
        if (actor != nullptr)
            actor->GetGameObject().SetActive(false);
    // The cycle starts only now, with the mayor and the general already hidden.
    RestartRoutine(false);
}

void PicketSystem::OnEnable()
{
    if (_wantedSystem != nullptr)
        _wantedConnection = _wantedSystem->OnWantedLevelChanged.Subscribe([this](int previous, int current)
                                                                          { OnWantedLevelChanged(previous, current); });
}

void PicketSystem::OnDisable()
{
    _wantedConnection.Reset();
}

void PicketSystem::Update()
{
    if (!_waitForEnd)
        return;
    // Cleared before the calls below, so that an EndPicket made while they run is kept for the
    // next frame instead of being lost.
    _waitForEnd = false;
    // A fight can be asked for while there are no stars; one star is then set to go with it.
    if (_willFight && Stars() < 1 && _wantedSystem != nullptr)
        _wantedSystem->SetWantedLevel(1.0f);
    RestartRoutine(false);
}

void PicketSystem::RestartRoutine(bool instant)
{
    // The old coroutine is stopped first, so two rounds never drive the same actors at once.
    if (_routine)
        StopRoutine(_routine);
    _routine = {};
    _routine = StartRoutine(PicketRoutine(instant));
}

// Only records the request. Several calls before the next Update lead to a single restart, and the
// last value of willFight wins.
void PicketSystem::EndPicket(bool willFight)
{
    _waitForEnd = true;
    _willFight = willFight;
}

void PicketSystem::StartPicketDebug()
{
    // Dropping a pending end keeps the next Update from replacing this round with a normal one.
    // The instant flag lasts as long as the coroutine, so its later rounds skip the countdown too.
    _waitForEnd = false;
    RestartRoutine(true);
}

void PicketSystem::OnWantedLevelChanged(int previous, int current)
{
    // Only crossing between zero and one or more matters: 0 to 2 ends the picket with a fight, 2
    // to 3 does nothing, and 3 to 0 ends it peacefully.
    if (previous <= 0 && current >= 1)
        EndPicket(true);
    else if (previous >= 1 && current <= 0)
        EndPicket(false);
}

int PicketSystem::Stars() const
{
    return _wantedSystem != nullptr ? _wantedSystem->WantedLevel() : 0;
}

Engine::Routine PicketSystem::WaitOutStars()
{
    Engine::WaitForSeconds second(1.0f);
    // Polls once a second and finishes at once when there are no stars, so it adds no delay to a
    // calm countdown.
    while (Stars() >= 1)
        co_await second;
}

Engine::Routine PicketSystem::PicketRoutine(bool instant)
{
    Engine::WaitForNextFrame frame;
    Engine::WaitForSeconds despawnRetry(0.2f);
    Engine::WaitForSeconds second(1.0f);
    co_await frame;
    while (true)
    {
        _phase = Phase::Ending;
        PostEndPicket();
        co_await frame;
        // The general is tried only once the mayor is gone. An actor already hidden counts as
        // done, so repeating the pair is harmless.
        while (!(TryDespawnActor(_mayor.Get()) && TryDespawnActor(_general.Get())))
            co_await despawnRetry;

        _phase = Phase::CountingDown;
        if (!instant)
        {
            // With a cycle of 120 and an attention period of 30, the first announcement comes
            // after 60 seconds, the second after 90 and the start after 120. Time spent waiting
            // out stars is added on top.
            const float cycle = Engine::Random::Range(_picketPeriod.x, _picketPeriod.y);
            // A cycle shorter than both announcements skips the first wait.
            Engine::WaitForSeconds untilSoon(cycle - 2.0f * _picketAttentionPeriod);
            Engine::WaitForSeconds attention(_picketAttentionPeriod);
            Engine::Routine stars = WaitOutStars();
            co_await stars;
            co_await untilSoon;
            stars = WaitOutStars();
            co_await stars;
            OnSoonPicket.Invoke();
            stars = WaitOutStars();
            co_await stars;
            co_await attention;
            stars = WaitOutStars();
            co_await stars;
            OnIn30SecPicket.Invoke();
            stars = WaitOutStars();
            co_await stars;
            co_await attention;
            stars = WaitOutStars();
            co_await stars;
        }
        OnPicketStart.Invoke();

        _phase = Phase::WaitingForBird;
        // The start has been announced by now, but nobody appears until the bird is close. Without
        // a player rig the check stays false and the round waits here.
        while (!IsPlayerNearby(GetTransform(), _playerDistanceThresholdSq))
            co_await second;

        _phase = Phase::Spawning;
        // Same pattern as the despawn: an actor already out counts as done, so only the one whose
        // place is in view is tried again.
        while (!(TrySpawnActor(_mayor.Get(), ActorStates::PicketIdleState) &&
                 TrySpawnActor(_general.Get(), ActorStates::PicketIdleState)))
            co_await second;

        _phase = Phase::Gathering;
        for (const Engine::Ref<Actor>& actor : _actors)
            ChangeState(actor.Get(), ActorStates::GoToPicketState);
        Engine::WaitForSeconds preparing(_picketPreparingDuration);
        co_await preparing;

        _phase = Phase::Speech;
        ChangeState(_mayor.Get(), ActorStates::MayorSpeakState);
        ChangeState(_general.Get(), ActorStates::GeneralPatrolState);
        Engine::WaitForSeconds speech(_picketDuration);
        co_await speech;
        // The loop then goes back to Ending, where PostEndPicket sends the protesters home and the
        // two speakers are hidden once the checks allow it.
        co_await frame;
    }
}

void PicketSystem::PostEndPicket()
{
    if (_willFight)
    {
        // The flag is used up here, so a later round that simply runs out ends peacefully.
        _willFight = false;
        TryReact(_mayor.Get());
        TryReact(_general.Get());
        for (const Engine::Ref<Actor>& actor : _actors)
            TryReact(actor.Get());
        return;
    }
    ChangeState(_mayor.Get(), ActorStates::PicketIdleState);
    ChangeState(_general.Get(), ActorStates::PicketIdleState);
    for (const Engine::Ref<Actor>& actor : _actors)
        ChangeState(actor.Get(), ActorStates::ReturnToIdle);
}

bool PicketSystem::CheckFOV(const Engine::Transform& rootTransform)
{
    if (!_mainCamera)
        _mainCamera = Engine::Camera::Main(GetRuntime());
    Engine::Camera* camera = _mainCamera.Get();
    // With no camera nothing counts as visible, so actors may appear and vanish freely.
    if (camera == nullptr)
        return false;
    // The box stands on the feet, centred on the body.
    Engine::Vector3 center = rootTransform.GetPosition() + Engine::Vector3(0.0f, _actorBoundSize.y * 0.5f, 0.0f);
    return VLM::Utilities::IsBoxVisible(center, _actorBoundSize, rootTransform.GetRotation(), *camera);
}

// The threshold must already be squared. At a distance of 30 the dot product is 900, which passes
// for a threshold of 900, since the limit itself counts as near.
bool PicketSystem::IsPlayerNearby(const Engine::Transform& actorTransform, float threshold) const
{
    Engine::Transform* rig = _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
    if (rig == nullptr)
        return false;
    Engine::Vector3 offset = rig->GetPosition() - actorTransform.GetPosition();
    return Engine::Dot(offset, offset) <= threshold;
}

// True means there is nothing left to wait for, which includes a missing actor, one already out
// and one with no idle point. False is returned only while the point is in view, so a badly set up
// actor cannot hold up the round.
bool PicketSystem::TrySpawnActor(Actor* actor, int stateID)
{
    if (actor == nullptr || actor->GetGameObject().ActiveSelf())
        return true;
    StateMachineModule* machine = MachineOf(*actor);
    auto* idle =
        machine != nullptr ? dynamic_cast<Velmora::Zoo::Actors::IdleStateBase*>(machine->IdleState()) : nullptr;
    Engine::Transform* point = idle != nullptr ? idle->TargetPoint() : nullptr;
    if (point == nullptr)
    {
        Engine::Log::Warning("[PicketSystem] '{}' has no idle point to appear at", actor->GetGameObject().GetName());
        return true;
    }
    if (CheckFOV(*point))
        return false;
    ::RagdollModule* ragdoll = nullptr;
    if (actor->TryGetModule(ragdoll))
        ragdoll->DeactivateRagdoll();
    Velmora::Actors::AnimatorModule* animator = nullptr;
    // The animator's root is placed where there is one, and TryDespawnActor measures from the same
    // transform.
    Engine::Transform& root = actor->TryGetModule(animator) ? animator->Root() : actor->GetTransform();
    root.SetPositionAndRotation(point->GetPosition(), point->GetRotation());
    actor->GetGameObject().SetActive(true);
    // Must follow the activation, because ChangeState ignores inactive actors.
    ChangeState(actor, stateID);
    return true;
}

bool PicketSystem::TryDespawnActor(Actor* actor)
{
    if (actor == nullptr || !actor->GetGameObject().ActiveSelf())
        return true;
    Velmora::Actors::AnimatorModule* animator = nullptr;
    Engine::Transform& root = actor->TryGetModule(animator) ? animator->Root() : actor->GetTransform();
    if (CheckFOV(root))
        return false;
    // The distance the bird must keep before an actor may vanish depends on whether there are
    // stars at this moment.
    const float threshold = Stars() >= 1 ? _despawnPlayerWantedDistanceThresholdSq : _despawnPlayerDistanceThresholdSq;
    if (IsPlayerNearby(root, threshold))
        return false;
    // An actor under an effect (frozen, shocked, lifted, harpooned) stays until the effect is over.
    EffectsModule* effects = nullptr;
    if (actor->TryGetModule(effects) && effects != nullptr && !effects->HasNoActiveEffects())
        return false;
    actor->GetGameObject().SetActive(false);
    return true;
}

void PicketSystem::ChangeState(Actor* actor, int stateID, StateMachineModule* stateMachineModule)
{
    // Null, hidden or disabled actors are skipped quietly, so callers can pass every reference
    // without checking.
    if (!IsActive(actor))
        return;
    StateMachineModule* machine = stateMachineModule != nullptr ? stateMachineModule : MachineOf(*actor);
    if (machine != nullptr && machine->GetGameObject().ActiveInHierarchy())
        machine->ChangeState(stateID);
}

void PicketSystem::TryReact(Actor* actor)
{
    if (!IsActive(actor))
        return;
    PedestrianSensorModule* sensor = nullptr;
    // An actor without an enabled sensor does not react and stays in its present state.
    if (actor->TryGetModule(sensor) && sensor->IsActiveAndEnabled())
        sensor->TryToReact(nullptr);
}

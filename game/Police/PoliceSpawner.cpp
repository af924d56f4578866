/*
 * Sends police after the bird as its wanted level rises and withdraws them as it falls: officers,
 * roof snipers, drones, a troop helicopter and a helicopter that brings a tank. A wanted level
 * change queues actions on the task scheduler; for snipers and helicopters these start routines
 * that wait until the bird is neither near nor looking. State changes of the units, subscribed to
 * in StartUp, start the next respawn or hide. A unit's new routine replaces its old one, so two
 * plans do not compete. _isSwatExists and _isTankExists make the two helicopters take turns.
 * Combos separately add drones.
 */
#include "Police/PoliceSpawner.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/TaskScheduler/TaskScheduler.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Police/Balance/MayhemPoliceCountBalanceRecord.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneStates.h"
#include "Police/Drones/HelicopterModule.h"
#include "Police/Tank/TankHelicopterModule.h"
#include "Police/Tank/TankLandingModule.h"
#include "Police/Tank/TankReferencesModule.h"
#include "Police/Tank/TankStates.h"
#include "Police/Wanted/BalanceVariant.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorStatesBase;

BIRDTOWN_REGISTER_COMPONENT(PoliceSpawner)

namespace
{
// Gives the transform whose pose stands for the actor in the distance and view tests. The
// animator's root wins over the actor's own transform, which serves only when there is no animator
// module.
Engine::Transform& RootOf(Actor& actor)
{
    if (auto* animator = actor.GetGameObject().GetComponentInChildren<Velmora::Actors::AnimatorModule>(true))
        return animator->Root();
    return actor.GetTransform();
}

// Finds the state machine among the actor's children. The result may be null, and callers then
// skip the unit instead of treating that as an error.
StateMachineModule* ChildMachineOf(Actor& actor)
{
    return actor.GetGameObject().GetComponentInChildren<StateMachineModule>(true);
}

// The body's pose, not the actor's own transform, is what the tests and teleports of drones and
// helicopters use. Null when the references module is absent or holds no body.
Engine::Rigidbody* DroneBodyOf(Actor& actor)
{
    auto* references = actor.GetGameObject().GetComponentInChildren<DroneReferences>(true);
    return references != nullptr ? references->Rigidbody() : nullptr;
}

// A body moved while kinematic, so it arrives without a sweep and without speed.
void PlaceBody(Engine::Rigidbody& body, const Engine::Vector3& position, const Engine::Quaternion& rotation)
{
    body.SetIsKinematic(true);
    // The pose goes to the transform as well as to the body, so that the two agree before the body
    // is handed back to the simulation.
    body.GetTransform().SetPositionAndRotation(position, rotation);
    body.SetPosition(position);
    body.SetRotation(rotation);
    body.SetIsKinematic(false);
    // Both speeds are cleared after the switch back from kinematic, so a unit that was falling or
    // turning when it was last used starts from rest at its new place.
    body.SetVelocity(Engine::Vector3(0.0f));
    body.SetAngularVelocity(Engine::Vector3(0.0f));
}
} // namespace

PoliceSpawner::~PoliceSpawner() = default;

// Keeps plain pointers and owns none of them, so the services must outlive the spawner. The rig,
// the combo service and the record service may be null: without a rig the bird counts as far away
// and no officers are alerted; without combos or records the aggro limit falls back to the
// serialized number and combos add no drones.
void PoliceSpawner::Construct(WantedSystem& wantedSystem, TaskScheduler& taskScheduler, IListenerRigSource* playerRig,
                              ComboService* comboService, RecordService* recordService, Engine::DiContainer& container)
{
    _wantedSystem = &wantedSystem;
    _taskScheduler = &taskScheduler;
    _playerRig = playerRig;
    _comboService = comboService;
    _recordService = recordService;
    _container = &container;
}

// The strings are the keys the scene data is read by, so renaming a member is harmless but
// changing a string cuts it off from values stored under the old one. One key has no leading
// underscore and has to stay that way.
void PoliceSpawner::Serialize(Engine::Archive& archive)
{
    archive.Field("_playerDistanceThreshold", _playerDistanceThreshold);
    archive.Field("_respawnDelayTime", _respawnDelayTime);
    archive.Field("_policeActors", _policeActors);
    archive.Field("_numOfPoliceToAggro", _numOfPoliceToAggro);
    archive.Field("_maxPoliceAggroCount", _maxPoliceAggroCount);
    archive.Field("_snipersTriggerLevel", _snipersTriggerLevel);
    archive.Field("_snipersSoldiers", _snipersSoldiers);
    archive.Field("_sniperBoundSize", _sniperBoundSize);
    archive.Field("_isRoofSoldiersActive", _isRoofSoldiersActive);
    archive.Field("_policeDronesSpawned", _policeDronesSpawned);
    archive.Field("_policeStationLights", _policeStationLights);
    archive.Field("_policeStationTriggerLevel", _policeStationTriggerLevel);
    archive.Field("_helicopterTriggerLevel", _helicopterTriggerLevel);
    archive.Field("_helicopter", _helicopter);
    archive.Field("_helicopterSoldiers", _helicopterSoldiers);
    archive.Field("_helicopterSpawnPoint", _helicopterSpawnPoint);
    archive.Field("_helicopterBoundSize", _helicopterBoundSize);
    archive.Field("_droneBoundSize", _droneBoundSize);
    archive.Field("_tank", _tank);
    archive.Field("_tankTriggerLevel", _tankTriggerLevel);
    archive.Field("_sniperSpawnPoints", _sniperSpawnPoints);
    archive.Field("_policeDronesPersistent", _policeDronesPersistent);
    archive.Field("_dronesSpawnPoints", _dronesSpawnPoints);
    archive.Field("_droneTriggerLevel", _droneTriggerLevel);
    archive.Field("_policeDronePrefab", _policeDronePrefab);
    archive.Field("_droneSpawnPoint", _droneSpawnPoint);
    archive.Field("mayhemPoliceCountBalanceRecord", mayhemPoliceCountBalanceRecord);
    archive.Field("_tankPoints", _tankPoints);
    archive.Field("_tankHelicopter", _tankHelicopter);
    archive.Field("_tankHelicopterSpawnPoint", _tankHelicopterSpawnPoint);
}

// Both callbacks capture `this`, which is why OnDisable drops them. Construct has to run first,
// because a service that is still null here gets no subscription until the component is enabled
// again.
void PoliceSpawner::OnEnable()
{
    if (_wantedSystem != nullptr)
        _wantedSubscription = _wantedSystem->OnWantedLevelChanged.Subscribe(
            [this](int previous, int current) { OnWantedLevelChanged(previous, current); });
    if (_comboService != nullptr)
        _comboSubscription = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { SpawnDrones(); });
}

void PoliceSpawner::OnDisable()
{
    _wantedSubscription.Reset();
    _comboSubscription.Reset();
}

// Set-up is a routine because it spans several frames: StartUp has to let other objects run
// between its steps.
void PoliceSpawner::Start()
{
    StartRoutine(StartUp());
}

// The unit subscriptions last from StartUp to destruction, unlike the two in OnDisable, so state
// changes of the units are still followed while this component is disabled.
void PoliceSpawner::OnDestroy()
{
    _unitSubscriptions.clear();
}

// Runs in a fixed order: look up the camera and the count record, wait a frame, prepare and
// subscribe to the units, wait another frame, then hide those that must not be seen yet. Hiding
// comes last so that the units get active frames in which to set themselves up.
Engine::Routine PoliceSpawner::StartUp()
{
    _mainCamera = Engine::Camera::Main(GetRuntime());
    // An empty record name means no count record. _countRecord then stays as it was, and its users
    // check it for null.
    if (_recordService != nullptr && !mayhemPoliceCountBalanceRecord.empty())
        _countRecord = _recordService->GetRecord<MayhemPoliceCountBalanceRecord>(mayhemPoliceCountBalanceRecord);
    Engine::WaitForNextFrame frame;
    co_await frame;
    InitializePolice();
    InitializeSnipers();
    InitializeDrones();
    InitializeHelicopter();
    InitializeTankHelicopter();
    co_await frame;
    for (const Engine::Ref<Actor>& sniper : _snipersSoldiers)
        if (Actor* actor = sniper.Get())
            actor->GetGameObject().SetActive(false);
    // Hidden directly and not through the Deactivate methods, which would also change the units'
    // states and, for the tank's helicopter, move its body.
    for (const Engine::Ref<Actor>& helicopter : {_helicopter, _tankHelicopter})
        if (Actor* actor = helicopter.Get())
            actor->GetGameObject().SetActive(false);
    for (const Engine::Ref<Actor>& soldier : _helicopterSoldiers)
        if (Actor* actor = soldier.Get())
            actor->GetGameObject().SetActive(false);
    // The tank waits hidden at its spawn point (it starts shown, so its modules are set up) for five stars.
    if (Actor* tank = _tank.Get();
        tank != nullptr && !tank->GetModule<StateMachineModule>().IsState(TankStateId(TankStates::Attack)))
        tank->GetGameObject().SetActive(false);
    // Set last, after the units have been subscribed to and hidden, so the flag stands for a
    // finished set-up.
    _isReady = true;
}

void PoliceSpawner::InitializePolice()
{
    // No state-change counting: the aggro count is read from the officers' states, so it cannot drift.
    std::erase_if(_policeActors, [](const Engine::Ref<Actor>& actor) { return !actor; });
}

void PoliceSpawner::InitializeSnipers()
{
    // The slots are sized before the first subscription. The callback carries the sniper's index,
    // not a pointer, so _snipersSoldiers must keep its order from here on: the same index selects
    // the sniper, its routine and its spawn box.
    _sniperRoutines.assign(_snipersSoldiers.size(), {});
    for (size_t i = 0; i < _snipersSoldiers.size(); ++i)
        if (Actor* sniper = _snipersSoldiers[i].Get())
            if (StateMachineModule* machine = ChildMachineOf(*sniper))
                _unitSubscriptions.emplace_back(machine->StateChanged.Subscribe(
                    [this, i](int, int next) { OnSniperStateChanged(static_cast<int>(i), next); }));
}

// Counts officers who are shooting or using a handgun right now. The two state tests are joined to
// one bool, so an officer adds 0 or 1; officers without a machine add nothing.
int PoliceSpawner::CurrentPoliceAggroCount() const
{
    int count = 0;
    for (const Engine::Ref<Actor>& officer : _policeActors)
        if (Actor* actor = officer.Get())
            if (StateMachineModule* machine = ChildMachineOf(*actor))
                count += machine->IsState(ActorStates::ActorShoot) || machine->IsState(ActorStates::ActorHandgun);
    return count;
}

// Sorts by squared distance, which gives the same order as the true distance without a root. Null
// entries are dropped. With squared distances 9, 4 and 25 and a count of 2, the result is the
// second actor, then the first. A count above the number of actors returns them all, and zero or
// less returns an empty list.
std::vector<Actor*> PoliceSpawner::GetClosestPoliceActors(const std::vector<Actor*>& actors,
                                                          const Engine::Vector3& target, int count)
{
    std::vector<std::pair<float, Actor*>> byDistance;
    for (Actor* actor : actors)
        if (actor != nullptr)
            byDistance.emplace_back(Engine::SqrMagnitude(RootOf(*actor).GetPosition() - target), actor);
    // The stable sort keeps actors at equal distance in the order they were passed in, so the
    // choice among them does not vary between calls.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Actor*> closest;
    for (int i = 0; i < count && i < static_cast<int>(byDistance.size()); ++i)
        closest.push_back(byDistance[i].second);
    return closest;
}

// The limit follows the current combo points when the count record has a row for them. If the
// record, the combo service or the row is missing, the serialized _maxPoliceAggroCount applies.
int PoliceSpawner::MaxPoliceAggroCount() const
{
    if (_countRecord != nullptr && _comboService != nullptr)
        if (const MayhemBalanceValueInt* row = _countRecord->GetPoliceCount(_comboService->Points()))
            return row->Value;
    return _maxPoliceAggroCount;
}

// Asked for anew on each call and not cached, since the source may have no rig at the moment.
// Callers have to handle null.
Engine::Transform* PoliceSpawner::BirdRig() const
{
    return _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
}

// The threshold is compared with a squared distance, so it has to be given squared: 400 reaches 20
// units, and a distance of exactly 20 still counts as near. Without a rig the answer is false,
// which lets the waiting routines go on.
bool PoliceSpawner::IsPlayerNearby(const Engine::Transform& transform, float threshold) const
{
    Engine::Transform* rig = BirdRig();
    return rig != nullptr && Engine::SqrMagnitude(rig->GetPosition() - transform.GetPosition()) <= threshold;
}

// Turns a level into one action per kind of unit. The actions are queued on the scheduler instead
// of run here, so they may run after a later change; the Activate methods therefore check the
// units' present state or flags themselves.
void PoliceSpawner::OnWantedLevelChanged(int prevLevel, int newLevel)
{
    // Stored before the scheduler check, since SpawnDrones and OnDroneStateChanged read it whether
    // or not actions can be queued.
    _lastWantedLevel = newLevel;
    if (_taskScheduler == nullptr)
        return;
    // Officers are alerted when the bird first becomes wanted: 0 to 1 or 0 to 3 does it, 1 to 3
    // does not.
    if (prevLevel == 0 && newLevel >= 1)
        ActivatePolice();
    if (newLevel >= _snipersTriggerLevel)
        _taskScheduler->PushAction([this] { ActivateSnipers(); });
    else
        _taskScheduler->PushAction([this] { DeactivateSnipers(); });
    // Below the trigger level drones are pulled back in legacy balance alone. Otherwise a drone
    // goes on until its own states bring it back to base, where OnDroneStateChanged takes over.
    if (newLevel >= _droneTriggerLevel)
        _taskScheduler->PushAction([this] { ActivateDrones(); });
    else if (IsLegacyBalance())
        _taskScheduler->PushAction([this] { DeactivateNonPursuingSpawnedDrones(); });
    // There is no opposite action for a falling level. A helicopter that is out stays out until it
    // returns to base or is knocked out, and the routine started then decides whether it goes
    // again. The tank's helicopter below follows the same rule.
    if (newLevel >= _helicopterTriggerLevel)
        _taskScheduler->PushAction([this] { ActivateHelicopter(); });
    if (newLevel >= _policeStationTriggerLevel)
        _taskScheduler->PushAction([this] { ActivatePoliceStationLights(); });
    else
        _taskScheduler->PushAction([this] { DeactivatePoliceStationLights(); });
    if (newLevel >= _tankTriggerLevel)
        _taskScheduler->PushAction([this] { ActivateTankHelicopter(); });
    // With no stars left, the drones that combos added are destroyed at once, not through the
    // scheduler. The listed drones belong to the scene and stay.
    if (newLevel < 1)
    {
        for (const Engine::Ref<Actor>& drone : _createdDrones)
            if (Actor* actor = drone.Get(); actor != nullptr && !actor->GetGameObject().IsPendingDestroy())
                Engine::Object::Destroy(&actor->GetGameObject());
        // Only the created drones leave the list (they sit after the listed ones), so the listed drones keep
        // their indexes, slots and bases.
        std::erase_if(_policeDronesSpawned,
                      [this](const Engine::Ref<Actor>& drone)
                      {
                          // An empty reference is kept as well. Erasing it would move the drones
                          // behind it onto other slots of _droneRoutines and other boxes of
                          // _dronesSpawnPoints.
                          return drone &&
                                 std::any_of(_createdDrones.begin(), _createdDrones.end(),
                                             [&](const Engine::Ref<Actor>& made) { return made.Get() == drone.Get(); });
                      });
        _createdDrones.clear();
    }
}

// Alerts the officers nearest to the bird, at most _numOfPoliceToAggro of them. Uses
// _taskScheduler without a check, so a caller must have made sure it is set, as
// OnWantedLevelChanged does.
void PoliceSpawner::ActivatePolice()
{
    Engine::Transform* rig = BirdRig();
    if (rig == nullptr)
        return;
    std::vector<Actor*> officers;
    // Empty references go into the list as null; GetClosestPoliceActors filters them out.
    for (const Engine::Ref<Actor>& officer : _policeActors)
        officers.push_back(officer.Get());
    for (Actor* officer : GetClosestPoliceActors(officers, rig->GetPosition(), _numOfPoliceToAggro))
    {
        // The action holds a Ref and not the raw pointer, because the officer may be gone by the
        // time the scheduler runs it. One action per officer also lets the reactions be spread
        // out.
        Engine::Ref<Actor> ref(officer);
        _taskScheduler->PushAction(
            [ref]
            {
                if (Actor* actor = ref.Get())
                    if (auto* sensor = actor->GetGameObject().GetComponentInChildren<PedestrianSensorModule>(true))
                        sensor->TryToReact();
            });
    }
}

void PoliceSpawner::ActivatePoliceStationLights()
{
    // This action is queued on each level change at or above the trigger. Without the flag, going
    // from one such level to the next would play the running effects again.
    if (_policeStationLightsActive)
        return;
    _policeStationLightsActive = true;
    for (const Engine::Ref<Engine::ParticleSystem>& light : _policeStationLights)
        if (Engine::ParticleSystem* effect = light.Get())
        {
            // An object already active (after a deactivation, which only stops emission) plays again.
            if (effect->GetGameObject().ActiveSelf())
                effect->Play(true);
            else
                effect->GetGameObject().SetActive(true);
        }
}

// Stops emission but leaves living particles to run out, so the lights fade instead of vanishing.
// The objects stay active, which is why the activation has a branch for that. Running it twice
// does no harm.
void PoliceSpawner::DeactivatePoliceStationLights()
{
    _policeStationLightsActive = false;
    for (const Engine::Ref<Engine::ParticleSystem>& light : _policeStationLights)
        if (Engine::ParticleSystem* effect = light.Get())
            effect->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
}

void PoliceSpawner::ActivateSnipers()
{
    // The flag keeps repeated high levels from restarting the routines. A restart would replace a
    // knocked-out sniper's delayed respawn with one that has no delay.
    if (_isRoofSoldiersActive)
        return;
    _isRoofSoldiersActive = true;
    for (size_t i = 0; i < _snipersSoldiers.size(); ++i)
        StartSniperRoutine(static_cast<int>(i), SniperRespawn(static_cast<int>(i), false));
}

void PoliceSpawner::DeactivateSnipers()
{
    if (!_isRoofSoldiersActive)
        return;
    _isRoofSoldiersActive = false;
    // Replaces whatever each sniper was doing, including a respawn still waiting out its delay,
    // with a wait for an unseen moment to hide.
    for (size_t i = 0; i < _snipersSoldiers.size(); ++i)
        StartSniperRoutine(static_cast<int>(i), SniperHide(static_cast<int>(i)));
}

// Knock-out starts the delayed respawn even when the stars are already gone, because SniperRespawn
// looks at the level at its end and hides the sniper if it is too low.
void PoliceSpawner::OnSniperStateChanged(int index, int newState)
{
    if (newState == ActorStatesBase::Knockout)
        StartSniperRoutine(index, SniperRespawn(index, true));
}

// Keeps one routine per sniper by stopping the old one first. Otherwise a pending hide and a
// pending respawn could both finish, and the later one would win by chance.
void PoliceSpawner::StartSniperRoutine(int index, Engine::Routine routine)
{
    if (index < 0 || index >= static_cast<int>(_sniperRoutines.size()))
        return;
    if (_sniperRoutines[index])
        StopRoutine(_sniperRoutines[index]);
    _sniperRoutines[index] = StartRoutine(std::move(routine));
}

// True while showing or hiding the sniper could be noticed: the bird is near, the sniper's box is
// in view, or the box of its spawn point is. A missing sniper counts as unwatched, so the loops
// that poll this come to an end.
bool PoliceSpawner::IsSniperWatched(int index) const
{
    Actor* sniper = _snipersSoldiers[index].Get();
    if (sniper == nullptr)
        return false;
    Engine::Transform& t = RootOf(*sniper);
    if (IsPlayerNearby(t, _playerDistanceThreshold))
        return true;
    // The root is taken as the feet, so the box centre is raised by half its height: with a height
    // of 2 the centre lies 1 above the root.
    Engine::Vector3 center = t.GetPosition() + Engine::Vector3(0.0f, _sniperBoundSize.y * 0.5f, 0.0f);
    if (IsBoxWatched(center, _sniperBoundSize, t.GetRotation()))
        return true;
    if (index < static_cast<int>(_sniperSpawnPoints.size()))
    {
        const RotationalBound& bound = _sniperSpawnPoints[index];
        return IsBoxWatched(bound.position, bound.size, bound.rotation);
    }
    return false;
}

// With no camera nothing counts as watched, and the waiting routines go on by distance alone.
bool PoliceSpawner::IsBoxWatched(const Engine::Vector3& center, const Engine::Vector3& size,
                                 const Engine::Quaternion& rotation) const
{
    Engine::Camera* camera = _mainCamera.Get();
    return camera != nullptr && VLM::Utilities::IsBoxVisible(center, size, rotation, *camera);
}

void PoliceSpawner::ShowSniper(Actor& sniper)
{
    sniper.GetGameObject().SetActive(true);
    // The guard's watch is where the sniper's rifle fight comes in; a sniper without it keeps its post's state.
    if (StateMachineModule* machine = ChildMachineOf(sniper))
    {
        Velmora::Actors::StateBase* warned = nullptr;
        // The state is looked up before the change because not every sniper's machine need have
        // it; asking first avoids a change to a state that is absent.
        if (machine->TryGetState(ActorStates::WarnedGun, warned))
            machine->ChangeState(ActorStates::WarnedGun);
    }
}

// Waits out the delay if asked, then waits until the sniper is unwatched, and then shows or hides
// it by the stars of that moment. The wait has no time limit: a bird that stays close holds the
// respawn back for as long as it stays.
Engine::Routine PoliceSpawner::SniperRespawn(int index, bool withDelay)
{
    if (withDelay)
    {
        Engine::WaitForSeconds delay(_respawnDelayTime);
        co_await delay;
    }
    Engine::WaitForNextFrame frame;
    while (IsSniperWatched(index))
        co_await frame;
    co_await frame;
    // The sniper and the stars are read after the waits and not before, since either may have
    // changed meanwhile. With a trigger level of 3, a drop to 2 during the delay hides the sniper.
    Actor* sniper = _snipersSoldiers[index].Get();
    if (sniper == nullptr)
        co_return;
    int stars = _wantedSystem != nullptr ? _wantedSystem->WantedLevel() : 0;
    if (stars < _snipersTriggerLevel)
        sniper->GetGameObject().SetActive(false);
    else
        ShowSniper(*sniper);
}

// Needs no look at the stars: if they rise again, ActivateSnipers replaces this routine with a
// respawn.
Engine::Routine PoliceSpawner::SniperHide(int index)
{
    Engine::WaitForNextFrame frame;
    while (IsSniperWatched(index))
        co_await frame;
    if (Actor* sniper = _snipersSoldiers[index].Get())
        sniper->GetGameObject().SetActive(false);
}

void PoliceSpawner::InitializeHelicopter()
{
    Actor* helicopter = _helicopter.Get();
    if (helicopter == nullptr)
        return;
    if (StateMachineModule* machine = ChildMachineOf(*helicopter))
        _unitSubscriptions.emplace_back(machine->StateChanged.Subscribe([this](int previous, int next)
                                                                        { OnHelicopterStateChanged(previous, next); }));
    // The soldiers are the town's actors; the helicopter counts them and hangs them from its own points.
    if (auto* crew = helicopter->GetGameObject().GetComponentInChildren<HelicopterModule>(true))
        for (const Engine::Ref<Actor>& soldier : _helicopterSoldiers)
            if (Actor* actor = soldier.Get())
                if (StateMachineModule* machine = ChildMachineOf(*actor))
                    crew->AddSoldier(*machine);
}

// Decides whether a new flight may be planned at all; the overload with an argument carries it
// out. The plan itself is HelicopterRespawn, which waits for an unwatched moment.
void PoliceSpawner::ActivateHelicopter()
{
    Actor* helicopter = _helicopter.Get();
    StateMachineModule* machine = helicopter != nullptr ? ChildMachineOf(*helicopter) : nullptr;
    if (machine == nullptr)
        return;
    // After a knock-out a delayed respawn is already under way. Starting another here would
    // replace it and skip the delay.
    if (machine->IsState(DroneStateId(DroneStates::KnockOut)))
        return;
    auto* crew = helicopter->GetGameObject().GetComponentInChildren<HelicopterModule>(true);
    // A helicopter going home without living soldiers has to finish the trip first; its arrival is
    // handled in OnHelicopterStateChanged.
    if (machine->IsState(DroneStateId(DroneStates::ReturnToBase)) && crew != nullptr && crew->AliveSoldiersCount() == 0)
        return;
    // The wanted system announces five stars again on every misdeed: a helicopter already out stays out.
    if (_isSwatExists)
        return;
    StartHelicopterRoutine(HelicopterRespawn(false));
}

void PoliceSpawner::StartHelicopterRoutine(Engine::Routine routine)
{
    if (_helicopterRoutine)
        StopRoutine(_helicopterRoutine);
    _helicopterRoutine = StartRoutine(std::move(routine));
}

// Reacts to two events: arriving home (from ReturnToBase to Idle) and being knocked out. On
// arrival _isSwatExists is still true, so the routine started here ends in DeactivateHelicopter;
// the next announcement of enough stars can then send it out again.
void PoliceSpawner::OnHelicopterStateChanged(int prevState, int newState)
{
    if (prevState == DroneStateId(DroneStates::ReturnToBase) && newState == DroneStateId(DroneStates::Idle))
    {
        StartHelicopterRoutine(HelicopterRespawn(false));
        return;
    }
    if (newState != DroneStateId(DroneStates::KnockOut))
        return;
    // Cleared before the routine starts. With the flag still set, the routine would end by putting
    // the helicopter away instead of sending a new one, and the tank's helicopter would go on
    // waiting.
    _isSwatExists = false;
    StartHelicopterRoutine(HelicopterRespawn(true));
    // Shot down, the helicopter takes its soldiers with it, each counted as the bird's knock-out.
    for (const Engine::Ref<Actor>& soldier : _helicopterSoldiers)
        if (Actor* actor = soldier.Get())
            if (auto* health = actor->GetGameObject().GetComponentInChildren<Velmora::Actors::HealthModule>(true))
                health->KnockOut(ImpactType::None, Engine::Vector3(0.0f), Engine::Vector3(0.0f), true);
}

// Covers everything that a respawn or a hide would change in view: the body, the spawn point and
// the soldiers. The spawn point is tested even while the helicopter is hidden, since it would
// appear there.
bool PoliceSpawner::IsHelicopterWatched() const
{
    Actor* helicopter = _helicopter.Get();
    auto* references =
        helicopter != nullptr ? helicopter->GetGameObject().GetComponentInChildren<DroneReferences>(true) : nullptr;
    Engine::Rigidbody* body = references != nullptr ? references->Rigidbody() : nullptr;
    if (body == nullptr)
        return false;
    if (IsPlayerNearby(body->GetTransform(), _playerDistanceThreshold))
        return true;
    Engine::Camera* camera = _mainCamera.Get();
    if (camera == nullptr)
        return false;
    if (helicopter->GetGameObject().ActiveInHierarchy() &&
        VLM::Utilities::IsBoxVisible(body->GetPosition(), _droneBoundSize, body->GetRotation(), *camera))
        return true;
    if (const Engine::Transform* spawn = _helicopterSpawnPoint.Get())
        if (VLM::Utilities::IsBoxVisible(spawn->GetPosition(), _helicopterBoundSize, spawn->GetRotation(), *camera))
            return true;
    // Soldiers may be away from the helicopter, so each active one is tested by itself. One in
    // view is enough to hold back the routine, because it hides or moves all of them together.
    for (const Engine::Ref<Actor>& soldier : _helicopterSoldiers)
        if (Actor* actor = soldier.Get(); actor != nullptr && actor->GetGameObject().ActiveInHierarchy())
        {
            Engine::Transform& t = RootOf(*actor);
            const Engine::Vector3 center = t.GetPosition() + Engine::Vector3(0.0f, _sniperBoundSize.y * 0.5f, 0.0f);
            if (VLM::Utilities::IsBoxVisible(center, _sniperBoundSize, t.GetRotation(), *camera))
                return true;
        }
    return false;
}

// Both a new flight and the putting away after a return end here. The wait also lasts while the
// tank is out, so the two helicopters are not sent at the same time.
Engine::Routine PoliceSpawner::HelicopterRespawn(bool withDelay)
{
    if (withDelay)
    {
        Engine::WaitForSeconds delay(_respawnDelayTime);
        co_await delay;
    }
    Engine::WaitForNextFrame frame;
    while (_isTankExists || IsHelicopterWatched())
        co_await frame;
    const int stars = _wantedSystem != nullptr ? _wantedSystem->WantedLevel() : 0;
    // The handle is cleared before the calls below, which change states. If such a change reaches
    // OnHelicopterStateChanged, StartHelicopterRoutine then finds no handle and does not stop the
    // routine it is being called from.
    _helicopterRoutine = {};
    // One star of slack: with a trigger level of 5, a bird that has dropped to 4 still gets the
    // helicopter, and at 3 it is put away. A flag still set means it came home, so it is put away
    // whatever the stars.
    if (_isSwatExists || stars < _helicopterTriggerLevel - 1)
        DeactivateHelicopter();
    else
        ActivateHelicopter(true);
}

void PoliceSpawner::ActivateHelicopter(bool teleportToSpawnPoint)
{
    Actor* helicopter = _helicopter.Get();
    StateMachineModule* machine = helicopter != nullptr ? ChildMachineOf(*helicopter) : nullptr;
    if (machine == nullptr)
        return;
    _isSwatExists = true;
    Engine::GameObject& object = helicopter->GetGameObject();
    if (teleportToSpawnPoint)
    {
        // Switched off while it is moved to the spawn point, so it is not active halfway between
        // the old place and the new one.
        object.SetActive(false);
        auto* references = object.GetComponentInChildren<DroneReferences>(true);
        Engine::Rigidbody* body = references != nullptr ? references->Rigidbody() : nullptr;
        const Engine::Transform* spawn = _helicopterSpawnPoint.Get();
        if (body != nullptr && spawn != nullptr)
        {
            body->SetIsKinematic(true);
            body->GetTransform().SetPositionAndRotation(spawn->GetPosition(), spawn->GetRotation());
            body->SetPosition(spawn->GetPosition());
            body->SetRotation(spawn->GetRotation());
            body->SetIsKinematic(false);
        }
        // The follower and the destination start where the body now is, so nothing pulls it back.
        if (auto* movement = object.GetComponentInChildren<DroneMovement>(true))
            movement->ClearTarget();
    }
    object.SetActive(true);
    machine->ChangeState(DroneStateId(DroneStates::HelicopterFollow));
    for (const Engine::Ref<Actor>& soldier : _helicopterSoldiers)
        if (Actor* actor = soldier.Get())
        {
            actor->GetGameObject().SetActive(true);
            if (StateMachineModule* soldierMachine = ChildMachineOf(*actor))
                soldierMachine->ChangeState(ActorStates::HelicopterHung);
        }
}

// Frees the turn for the tank's helicopter, then idles and hides the helicopter with its soldiers.
void PoliceSpawner::DeactivateHelicopter()
{
    _isSwatExists = false;
    Actor* helicopter = _helicopter.Get();
    if (helicopter == nullptr)
        return;
    if (StateMachineModule* machine = ChildMachineOf(*helicopter))
        machine->ChangeState(DroneStateId(DroneStates::Idle));
    helicopter->GetGameObject().SetActive(false);
    for (const Engine::Ref<Actor>& soldier : _helicopterSoldiers)
        if (Actor* actor = soldier.Get())
        {
            actor->GetGameObject().SetActive(false);
            // The same soldiers fly again next time, so a ragdoll left over from a knock-out is
            // ended here and does not carry over into the hanging state.
            if (auto* ragdoll = actor->GetGameObject().GetComponentInChildren<RagdollModule>(true);
                ragdoll != nullptr && ragdoll->IsRagdoll())
                ragdoll->DeactivateRagdoll();
        }
}

bool PoliceSpawner::IsLegacyBalance() const
{
    return _wantedSystem != nullptr && _wantedSystem->UsesLegacyWanted();
}

// Slots and subscriptions are made for the drones listed at this moment. Drones that combos add
// later get neither, so they do not come through OnDroneStateChanged.
void PoliceSpawner::InitializeDrones()
{
    _droneRoutines.assign(_policeDronesSpawned.size(), {});
    for (size_t i = 0; i < _policeDronesSpawned.size(); ++i)
        if (Actor* drone = _policeDronesSpawned[i].Get())
            if (StateMachineModule* machine = ChildMachineOf(*drone))
                _unitSubscriptions.emplace_back(machine->StateChanged.Subscribe(
                    [this, i](int previous, int next) { OnDroneStateChanged(static_cast<int>(i), previous, next); }));
}

// Sends the persistent drones to attack, except those knocked out, which a state change would
// bring back to life.
void PoliceSpawner::ActivateDrones()
{
    for (const Engine::Ref<Actor>& drone : _policeDronesPersistent)
        if (Actor* actor = drone.Get())
            if (StateMachineModule* machine = ChildMachineOf(*actor);
                machine != nullptr && !machine->IsState(DroneStateId(DroneStates::KnockOut)))
                machine->ChangeState(DroneStateId(DroneStates::Attack));
}

// Hides drones that are neither attacking nor knocked out, without waiting for an unseen moment.
// Attacking ones are left to finish, and OnDroneStateChanged hides them when they get home.
void PoliceSpawner::DeactivateNonPursuingSpawnedDrones()
{
    for (size_t i = 0; i < _policeDronesSpawned.size(); ++i)
    {
        Actor* drone = _policeDronesSpawned[i].Get();
        if (drone == nullptr || drone->GetGameObject().IsPendingDestroy() || !drone->GetGameObject().ActiveSelf())
            continue;
        StateMachineModule* machine = ChildMachineOf(*drone);
        if (machine != nullptr && (machine->IsState(DroneStateId(DroneStates::KnockOut)) ||
                                   machine->IsState(DroneStateId(DroneStates::Attack))))
            continue;
        // A pending DroneHide is stopped first, or it would later hide a drone that may have been
        // sent out again. Created drones have indexes past the slots, hence the range check.
        if (i < _droneRoutines.size() && _droneRoutines[i])
        {
            StopRoutine(_droneRoutines[i]);
            _droneRoutines[i] = {};
        }
        drone->GetGameObject().SetActive(false);
    }
}

// Acts on the arrival at base alone. In legacy balance with too few stars the drone is hidden at
// once; otherwise DroneHide waits until nobody is looking.
void PoliceSpawner::OnDroneStateChanged(int index, int prevState, int newState)
{
    if (prevState != DroneStateId(DroneStates::ReturnToBase) || newState != DroneStateId(DroneStates::Idle))
        return;
    if (index < 0 || index >= static_cast<int>(_droneRoutines.size()))
        return;
    if (_droneRoutines[index])
        StopRoutine(_droneRoutines[index]);
    _droneRoutines[index] = {};
    if (IsLegacyBalance() && _lastWantedLevel < _droneTriggerLevel)
    {
        if (Actor* drone = _policeDronesSpawned[index].Get())
            drone->GetGameObject().SetActive(false);
        return;
    }
    StartDroneRoutine(index, DroneHide(index));
}

void PoliceSpawner::StartDroneRoutine(int index, Engine::Routine routine)
{
    if (index < 0 || index >= static_cast<int>(_droneRoutines.size()))
        return;
    if (_droneRoutines[index])
        StopRoutine(_droneRoutines[index]);
    _droneRoutines[index] = StartRoutine(std::move(routine));
}

bool PoliceSpawner::IsDroneWatched(int index) const
{
    Actor* drone = _policeDronesSpawned[index].Get();
    Engine::Rigidbody* body = drone != nullptr ? DroneBodyOf(*drone) : nullptr;
    if (body != nullptr && IsPlayerNearby(body->GetTransform(), _playerDistanceThreshold))
        return true;
    // Only the base is tested: a drone is hidden or shown there, never where it flies.
    if (index < static_cast<int>(_dronesSpawnPoints.size()))
    {
        const RotationalBound& bound = _dronesSpawnPoints[index];
        return IsBoxWatched(bound.position, bound.size, bound.rotation);
    }
    return body != nullptr && IsBoxWatched(body->GetPosition(), _droneBoundSize, body->GetRotation());
}

Engine::Routine PoliceSpawner::DroneHide(int index)
{
    Engine::WaitForNextFrame frame;
    while (IsDroneWatched(index))
        co_await frame;
    // The routine is about to end, so its slot is emptied; a later start then has no finished
    // routine to stop.
    _droneRoutines[index] = {};
    if (Actor* drone = _policeDronesSpawned[index].Get())
        drone->GetGameObject().SetActive(false);
}

void PoliceSpawner::SpawnDrones()
{
    // Combos add attackers only where the stars already send drones.
    if (_lastWantedLevel < _droneTriggerLevel || _countRecord == nullptr || _comboService == nullptr ||
        _container == nullptr)
        return;
    const MayhemBalanceValueInt* row = _countRecord->GetDroneCount(_comboService->Points());
    if (row == nullptr)
        return;
    // Counts the whole list, hidden and knocked-out drones included. With a row value of 6 and 4
    // drones in the list, 2 are made; with 7 in the list the result is negative and the loop does
    // not run.
    const int missing = row->Value - static_cast<int>(_policeDronesSpawned.size());
    for (int i = 0; i < missing; ++i)
    {
        Engine::GameObject* made = _container->InstantiateTemplate(_policeDronePrefab);
        // They come in from their spawn point, out of the bird's first view, and fly to it from there.
        if (made != nullptr)
            if (const Engine::Transform* spawn = _droneSpawnPoint.Get())
                made->GetTransform().SetPositionAndRotation(spawn->GetPosition(), spawn->GetRotation());
        Actor* drone = made != nullptr ? made->GetComponent<Actor>() : nullptr;
        if (drone == nullptr)
        {
            Engine::Log::Error("[PoliceSpawner] The drone template '{}' makes no actor", _policeDronePrefab);
            if (made != nullptr)
                Engine::Object::Destroy(made);
            // Gives up on the first failure: the remaining rounds would use the same template and
            // log the same error.
            return;
        }
        if (StateMachineModule* machine = ChildMachineOf(*drone);
            machine != nullptr && !machine->IsState(DroneStateId(DroneStates::KnockOut)))
            machine->ChangeState(DroneStateId(DroneStates::Attack));
        // New drones go to the end of the list, behind the listed ones, and into _createdDrones as
        // well, which is how they are recognised when the stars are gone.
        _policeDronesSpawned.emplace_back(drone);
        _createdDrones.emplace_back(drone);
    }
}

bool PoliceSpawner::IsTankHelicopterActive() const
{
    Actor* helicopter = _tankHelicopter.Get();
    return helicopter != nullptr && helicopter->GetGameObject().ActiveInHierarchy();
}

// Compares squared distances. Empty entries are skipped, the earlier of two equally near points
// wins, and the result is null when no point is set.
Engine::Transform* PoliceSpawner::GetNearestTankPoint(const Engine::Vector3& point) const
{
    Engine::Transform* nearest = nullptr;
    float best = 0.0f;
    for (const Engine::Ref<Engine::Transform>& candidate : _tankPoints)
        if (Engine::Transform* t = candidate.Get())
        {
            const float d = Engine::SqrMagnitude(t->GetPosition() - point);
            if (nearest == nullptr || d < best)
            {
                nearest = t;
                best = d;
            }
        }
    return nearest;
}

void PoliceSpawner::InitializeTankHelicopter()
{
    for (const Engine::Ref<Actor>& unit : {_tankHelicopter, _tank})
        if (Actor* actor = unit.Get())
            if (StateMachineModule* machine = ChildMachineOf(*actor))
            {
                // The helicopter and the tank share one handler. The flag tells it who is
                // reporting, because both machines give their states as plain integers from
                // different enums.
                const bool fromTank = actor == _tank.Get();
                _unitSubscriptions.emplace_back(
                    machine->StateChanged.Subscribe([this, fromTank](int previous, int next)
                                                    { OnTankHelicopterStateChanged(previous, next, fromTank); }));
            }
}

// Needs the tank as well as its helicopter, since a flight without a load has no purpose here.
void PoliceSpawner::ActivateTankHelicopter()
{
    Actor* helicopter = _tankHelicopter.Get();
    StateMachineModule* machine = helicopter != nullptr ? ChildMachineOf(*helicopter) : nullptr;
    if (machine == nullptr || _tank.Get() == nullptr)
        return;
    // Out already, or knocked out: repeated five-star announcements leave a delivery alone.
    if (_isTankExists || machine->IsState(DroneStateId(DroneStates::KnockOut)))
        return;
    StartTankHelicopterRoutine(TankHelicopterRespawn(false));
}

void PoliceSpawner::StartTankHelicopterRoutine(Engine::Routine routine)
{
    if (_tankHelicopterRoutine)
        StopRoutine(_tankHelicopterRoutine);
    _tankHelicopterRoutine = StartRoutine(std::move(routine));
}

// Arriving home concerns the helicopter alone, a knock-out either of the two. A second knock-out
// replaces the running routine, so when the helicopter falls first and the tank later, the respawn
// delay counts from the tank.
void PoliceSpawner::OnTankHelicopterStateChanged(int prevState, int newState, bool fromTank)
{
    if (!fromTank && prevState == DroneStateId(DroneStates::ReturnToBase) &&
        newState == DroneStateId(DroneStates::Idle))
    {
        StartTankHelicopterRoutine(TankHelicopterRespawn(false));
        return;
    }
    // The tank's knock-out and the helicopter's share the one id.
    if (newState != DroneStateId(DroneStates::KnockOut))
        return;
    _isTankExists = false;
    StartTankHelicopterRoutine(TankHelicopterRespawn(true));
    Actor* helicopter = _tankHelicopter.Get();
    auto* module = helicopter != nullptr
                       ? helicopter->GetGameObject().GetComponentInChildren<TankHelicopterModule>(true)
                       : nullptr;
    // Only a tank still hanging falls without a target; a landed one is not dropped again.
    if (module != nullptr && module->IsCarrying())
    {
        // Released from the helicopter before it is dropped, so that it is not held and falling at
        // once.
        module->DeattachTank();
        if (TankLandingModule* landing = nullptr; _tank.Get() != nullptr && _tank.Get()->TryGetModule(landing))
            landing->Drop(nullptr);
    }
}

bool PoliceSpawner::IsTankHelicopterWatched() const
{
    Actor* helicopter = _tankHelicopter.Get();
    Engine::Rigidbody* body = helicopter != nullptr ? DroneBodyOf(*helicopter) : nullptr;
    if (body == nullptr)
        return false;
    if (IsPlayerNearby(body->GetTransform(), _playerDistanceThreshold))
        return true;
    if (helicopter->GetGameObject().ActiveInHierarchy() &&
        IsBoxWatched(body->GetPosition(), _droneBoundSize, body->GetRotation()))
        return true;
    if (const Engine::Transform* spawn = _tankHelicopterSpawnPoint.Get())
        return IsBoxWatched(spawn->GetPosition(), _helicopterBoundSize, spawn->GetRotation());
    return false;
}

// Like HelicopterRespawn, but the previous tank has to be gone too, and the wait for the other
// helicopter comes after that. The view is tested again in the second wait, since much time may
// have passed since the first.
Engine::Routine PoliceSpawner::TankHelicopterRespawn(bool withDelay)
{
    if (withDelay)
    {
        Engine::WaitForSeconds delay(_respawnDelayTime);
        co_await delay;
    }
    Engine::WaitForNextFrame frame;
    while (IsTankHelicopterWatched())
        co_await frame;
    // The last tank must have gone home before the next can be carried in.
    if (Actor* tank = _tank.Get(); tank != nullptr && tank->GetGameObject().ActiveInHierarchy())
    {
        // This also clears _isTankExists, so the decision at the end then rests on the stars
        // alone. It hides the helicopter but not the tank, which the loop below waits for.
        DeactivateTankHelicopter();
        do
            co_await frame;
        while (_tank.Get() != nullptr && _tank.Get()->GetGameObject().ActiveInHierarchy());
    }
    while (_isSwatExists || IsTankHelicopterWatched())
        co_await frame;
    const int stars = _wantedSystem != nullptr ? _wantedSystem->WantedLevel() : 0;
    // Cleared before the state changes below for the same reason as in HelicopterRespawn: the
    // handler must not stop the routine that is calling it.
    _tankHelicopterRoutine = {};
    // The same slack of one star as for the troop helicopter: a trigger level of 5 still lets a
    // delivery start at 4.
    if (_isTankExists || stars < _tankTriggerLevel - 1)
        DeactivateTankHelicopter();
    else
        ActivateTankHelicopter(true);
}

// Builds the delivery from the top down: the helicopter is placed and shown, the tank is put at
// its pose and hung from it, and then both get their states.
void PoliceSpawner::ActivateTankHelicopter(bool teleportToSpawnPoint)
{
    Actor* helicopter = _tankHelicopter.Get();
    Actor* tank = _tank.Get();
    StateMachineModule* machine = helicopter != nullptr ? ChildMachineOf(*helicopter) : nullptr;
    if (machine == nullptr || tank == nullptr)
        return;
    _isTankExists = true;
    Engine::GameObject& object = helicopter->GetGameObject();
    Engine::Rigidbody* body = DroneBodyOf(*helicopter);
    if (teleportToSpawnPoint)
    {
        object.SetActive(false);
        if (const Engine::Transform* spawn = _tankHelicopterSpawnPoint.Get(); body != nullptr && spawn != nullptr)
            PlaceBody(*body, spawn->GetPosition(), spawn->GetRotation());
        if (auto* movement = object.GetComponentInChildren<DroneMovement>(true))
            movement->ClearTarget();
    }
    object.SetActive(true);
    if (teleportToSpawnPoint && body != nullptr)
    {
        TankLandingModule* landing = nullptr;
        // Any landing movement left from the last delivery is reset before the tank is placed, so
        // that it cannot pull the tank away from its new position.
        if (tank->TryGetModule(landing))
            landing->ResetTweener();
        if (Engine::Rigidbody* tankBody = tank->GetModule<TankReferencesModule>().Rigidbody())
        {
            // The tank is moved to the helicopter's pose before it is shown and attached.
            // Attaching it where the last delivery ended would join two bodies that are far apart.
            PlaceBody(*tankBody, body->GetPosition(), body->GetRotation());
            tank->GetGameObject().SetActive(true);
            if (auto* module = object.GetComponentInChildren<TankHelicopterModule>(true))
                module->AttachTank(*tankBody);
        }
        if (StateMachineModule* tankMachine = ChildMachineOf(*tank))
            tankMachine->ChangeState(TankStateId(TankStates::Attack));
    }
    machine->ChangeState(DroneStateId(DroneStates::HelicopterFollow));
}

// Frees the turn for the troop helicopter and parks this one, hidden, at its spawn point. The tank
// is left as it is.
void PoliceSpawner::DeactivateTankHelicopter()
{
    _isTankExists = false;
    Actor* helicopter = _tankHelicopter.Get();
    if (helicopter == nullptr)
        return;
    if (StateMachineModule* machine = ChildMachineOf(*helicopter))
        machine->ChangeState(DroneStateId(DroneStates::Idle));
    helicopter->GetGameObject().SetActive(false);
    // Parking the body matters for the next wait: IsTankHelicopterWatched measures the bird's
    // distance to the body even while it is hidden.
    if (Engine::Rigidbody* body = DroneBodyOf(*helicopter))
        if (const Engine::Transform* spawn = _tankHelicopterSpawnPoint.Get())
            PlaceBody(*body, spawn->GetPosition(), spawn->GetRotation());
}

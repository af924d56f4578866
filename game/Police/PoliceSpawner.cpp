#include "Police/PoliceSpawner.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GameSystems/TaskScheduler/TaskScheduler.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/States/ActorStates.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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
Engine::Transform& RootOf(Actor& actor)
{
    if (auto* animator = actor.GetGameObject().GetComponentInChildren<Velmora::Actors::AnimatorModule>(true))
        return animator->Root();
    return actor.GetTransform();
}

StateMachineModule* MachineOf(Actor& actor)
{
    return actor.GetGameObject().GetComponentInChildren<StateMachineModule>(true);
}
} // namespace

PoliceSpawner::~PoliceSpawner() = default;

void PoliceSpawner::Construct(WantedSystem& wantedSystem, TaskScheduler& taskScheduler, IListenerRigSource* playerRig)
{
    _wantedSystem = &wantedSystem;
    _taskScheduler = &taskScheduler;
    _playerRig = playerRig;
}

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
}

void PoliceSpawner::OnEnable()
{
    if (_wantedSystem != nullptr)
        _wantedSubscription = _wantedSystem->OnWantedLevelChanged.Subscribe(
            [this](int previous, int current) { OnWantedLevelChanged(previous, current); });
}

void PoliceSpawner::OnDisable()
{
    _wantedSubscription.Reset();
}

void PoliceSpawner::Start()
{
    StartRoutine(StartUp());
}

void PoliceSpawner::OnDestroy()
{
    _unitSubscriptions.clear();
}

Engine::Routine PoliceSpawner::StartUp()
{
    _mainCamera = Engine::Camera::Main(GetRuntime());
    Engine::WaitForNextFrame frame;
    co_await frame;
    InitializePolice();
    InitializeSnipers();
    co_await frame;
    for (const Engine::Ref<Actor>& sniper : _snipersSoldiers)
        if (Actor* actor = sniper.Get())
            actor->GetGameObject().SetActive(false);
    _isReady = true;
}

void PoliceSpawner::InitializePolice()
{
    // No state-change counting: the aggro count is read from the officers' states, so it cannot drift.
    std::erase_if(_policeActors, [](const Engine::Ref<Actor>& actor) { return !actor; });
}

void PoliceSpawner::InitializeSnipers()
{
    _sniperRoutines.assign(_snipersSoldiers.size(), {});
    for (size_t i = 0; i < _snipersSoldiers.size(); ++i)
        if (Actor* sniper = _snipersSoldiers[i].Get())
            if (StateMachineModule* machine = MachineOf(*sniper))
                _unitSubscriptions.emplace_back(machine->StateChanged.Subscribe(
                    [this, i](int, int next) { OnSniperStateChanged(static_cast<int>(i), next); }));
}

int PoliceSpawner::CurrentPoliceAggroCount() const
{
    int count = 0;
    for (const Engine::Ref<Actor>& officer : _policeActors)
        if (Actor* actor = officer.Get())
            if (StateMachineModule* machine = MachineOf(*actor))
                count += machine->IsState(ActorStates::ActorShoot) || machine->IsState(ActorStates::ActorHandgun);
    return count;
}

std::vector<Actor*> PoliceSpawner::GetClosestPoliceActors(const std::vector<Actor*>& actors,
                                                          const Engine::Vector3& target, int count)
{
    std::vector<std::pair<float, Actor*>> byDistance;
    for (Actor* actor : actors)
        if (actor != nullptr)
            byDistance.emplace_back(Engine::SqrMagnitude(RootOf(*actor).GetPosition() - target), actor);
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Actor*> closest;
    for (int i = 0; i < count && i < static_cast<int>(byDistance.size()); ++i)
        closest.push_back(byDistance[i].second);
    return closest;
}

Engine::Transform* PoliceSpawner::BirdRig() const
{
    return _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
}

bool PoliceSpawner::IsPlayerNearby(const Engine::Transform& transform, float threshold) const
{
    Engine::Transform* rig = BirdRig();
    return rig != nullptr && Engine::SqrMagnitude(rig->GetPosition() - transform.GetPosition()) <= threshold;
}

void PoliceSpawner::OnWantedLevelChanged(int prevLevel, int newLevel)
{
    _lastWantedLevel = newLevel;
    if (_taskScheduler == nullptr)
        return;
    if (prevLevel == 0 && newLevel >= 1)
        ActivatePolice();
    if (newLevel >= _snipersTriggerLevel)
        _taskScheduler->PushAction([this] { ActivateSnipers(); });
    else
        _taskScheduler->PushAction([this] { DeactivateSnipers(); });
    if (newLevel >= _policeStationTriggerLevel)
        _taskScheduler->PushAction([this] { ActivatePoliceStationLights(); });
    else
        _taskScheduler->PushAction([this] { DeactivatePoliceStationLights(); });
    if (newLevel < 1)
    {
        for (const Engine::Ref<Actor>& drone : _createdDrones)
            if (Actor* actor = drone.Get(); actor != nullptr && !actor->GetGameObject().IsPendingDestroy())
                Engine::Object::Destroy(&actor->GetGameObject());
        std::erase_if(_policeDronesSpawned,
                      [this](const Engine::Ref<Actor>& drone)
                      {
                          return !drone ||
                                 std::any_of(_createdDrones.begin(), _createdDrones.end(),
                                             [&](const Engine::Ref<Actor>& made) { return made.Get() == drone.Get(); });
                      });
        _createdDrones.clear();
    }
}

void PoliceSpawner::ActivatePolice()
{
    Engine::Transform* rig = BirdRig();
    if (rig == nullptr)
        return;
    std::vector<Actor*> officers;
    for (const Engine::Ref<Actor>& officer : _policeActors)
        officers.push_back(officer.Get());
    for (Actor* officer : GetClosestPoliceActors(officers, rig->GetPosition(), _numOfPoliceToAggro))
    {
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

void PoliceSpawner::DeactivatePoliceStationLights()
{
    _policeStationLightsActive = false;
    for (const Engine::Ref<Engine::ParticleSystem>& light : _policeStationLights)
        if (Engine::ParticleSystem* effect = light.Get())
            effect->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
}

void PoliceSpawner::ActivateSnipers()
{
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
    for (size_t i = 0; i < _snipersSoldiers.size(); ++i)
        StartSniperRoutine(static_cast<int>(i), SniperHide(static_cast<int>(i)));
}

void PoliceSpawner::OnSniperStateChanged(int index, int newState)
{
    if (newState == ActorStatesBase::Knockout)
        StartSniperRoutine(index, SniperRespawn(index, true));
}

void PoliceSpawner::StartSniperRoutine(int index, Engine::Routine routine)
{
    if (index < 0 || index >= static_cast<int>(_sniperRoutines.size()))
        return;
    if (_sniperRoutines[index])
        StopRoutine(_sniperRoutines[index]);
    _sniperRoutines[index] = StartRoutine(std::move(routine));
}

bool PoliceSpawner::IsSniperWatched(int index) const
{
    Actor* sniper = _snipersSoldiers[index].Get();
    if (sniper == nullptr)
        return false;
    Engine::Transform& t = RootOf(*sniper);
    if (IsPlayerNearby(t, _playerDistanceThreshold))
        return true;
    Engine::Camera* camera = _mainCamera.Get();
    Engine::Vector3 center = t.GetPosition() + Engine::Vector3(0.0f, _sniperBoundSize.y * 0.5f, 0.0f);
    return camera != nullptr && VLM::Utilities::IsBoxVisible(center, _sniperBoundSize, t.GetRotation(), *camera);
}

void PoliceSpawner::ShowSniper(Actor& sniper)
{
    sniper.GetGameObject().SetActive(true);
    // The guard's watch is where the sniper's rifle fight comes in; a sniper without it keeps its post's state.
    if (StateMachineModule* machine = MachineOf(sniper))
    {
        Velmora::Actors::StateBase* warned = nullptr;
        if (machine->TryGetState(ActorStates::WarnedGun, warned))
            machine->ChangeState(ActorStates::WarnedGun);
    }
}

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
    Actor* sniper = _snipersSoldiers[index].Get();
    if (sniper == nullptr)
        co_return;
    int stars = _wantedSystem != nullptr ? _wantedSystem->WantedLevel() : 0;
    if (stars < _snipersTriggerLevel)
        sniper->GetGameObject().SetActive(false);
    else
        ShowSniper(*sniper);
}

Engine::Routine PoliceSpawner::SniperHide(int index)
{
    Engine::WaitForNextFrame frame;
    while (IsSniperWatched(index))
        co_await frame;
    if (Actor* sniper = _snipersSoldiers[index].Get())
        sniper->GetGameObject().SetActive(false);
}

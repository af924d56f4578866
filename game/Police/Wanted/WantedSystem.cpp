#include "Police/Wanted/WantedSystem.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/TaskScheduler/TaskScheduler.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WantedSystem)

void WantedSystem::Construct(GameplayEventSystem* gameplayEvents, PersistentUpdateService* persistentUpdateService,
                             DistanceCheckSystem* distanceCheckSystem, TaskScheduler* taskScheduler)
{
    _gameplayEvents = gameplayEvents;
    _persistentUpdateService = persistentUpdateService;
    _distanceCheckSystem = distanceCheckSystem;
    _taskScheduler = taskScheduler;
    _updateHandle = UpdateHandle(this);
}

void WantedSystem::Serialize(Engine::Archive&) {}
void WantedSystem::OnEnable() {}
void WantedSystem::OnDisable() {}
void WantedSystem::Start() {}
void WantedSystem::OnDestroy() { _isDestroyed = true; }
void WantedSystem::SetWantedLevel(float) {}
void WantedSystem::IncreaseWantedLevel(float) {}
void WantedSystem::OnPlayerDetected(SensorModuleBase* sensor) { _detectingSensors.push_back(sensor); }
void WantedSystem::OnPlayerLost(SensorModuleBase*) {}
void WantedSystem::Tick(float) {}
void WantedSystem::ApplyBalanceMode(bool useLegacyWanted) { _useLegacyWanted = useLegacyWanted; }
Engine::AnimationCurve WantedSystem::LegacyIncreaseCurve() { return Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f); }
Engine::AnimationCurve WantedSystem::DefaultIncreaseCurve() { return Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f); }
void WantedSystem::OnAgentInHideArea(DistanceCheckAgent&, DistanceCheckArea&) {}
void WantedSystem::OnAgentLeaveHideArea(DistanceCheckAgent&, DistanceCheckArea&) {}
void WantedSystem::OnAgentInWantedArea(DistanceCheckAgent&, DistanceCheckArea&) {}
void WantedSystem::OnAgentLeaveWantedArea(DistanceCheckAgent&, DistanceCheckArea&) {}
void WantedSystem::OnPooped(PoopableType) {}
void WantedSystem::OnBreak(Breakable*) {}
void WantedSystem::OnVehicleBroken() {}
void WantedSystem::OnActorKnockedOut(ActorType) {}
void WantedSystem::OnDroneKnockedOut() {}
void WantedSystem::OnActorShotTriggered(float) {}
void WantedSystem::RaiseToAtLeast(float) {}
void WantedSystem::Announce(int) {}
void WantedSystem::ClearWantedLevel() {}
void WantedSystem::DisableHideZones() {}
void WantedSystem::RevealBird() {}
void WantedSystem::StopHiddenDelay() {}
Engine::Routine WantedSystem::SetHiddenDelay() { co_return; }
void WantedSystem::RedrawStars() {}
void WantedSystem::StartBlink() {}
void WantedSystem::StopBlink() {}
void WantedSystem::FadeOutText() {}
void WantedSystem::ShowEye(bool) {}

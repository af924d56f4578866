/*
 * Turns one entry into the chosen area into a timed fade followed by a single scene load. Awake
 * listens to the distance-check system, OnAgentInArea filters the event and registers Tick with
 * the persistent update service, and Tick drives the vignette until the load is due. Construct has
 * to run before Awake, since Awake subscribes through the reference it stores.
 */
#include "Composition/SceneTransitor.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Vignette/Vignette.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SceneTransitor)

void SceneTransitor::Construct(SceneLoadingService* sceneLoadingService, DistanceCheckSystem* distanceCheckSystem,
                               PersistentUpdateService* persistentUpdateService, Vignette* vignette,
                               Velmora::VR::Locomotion::Locomotion* locomotion)
{
    _sceneLoadingService = sceneLoadingService;
    _distanceCheckSystem = distanceCheckSystem;
    _persistentUpdateService = persistentUpdateService;
    _vignette = vignette;
    _locomotion = locomotion;
    _updateHandle = UpdateHandle(this);
}

void SceneTransitor::Serialize(Engine::Archive& archive)
{
    archive.Field("_targetScene", _targetScene);
    archive.Field("_area", _area);
    archive.Field("_playerType", _playerType);
    archive.Field("_transitionTime", _transitionTime);
}

void SceneTransitor::Awake()
{
    // Without a distance-check system nothing is subscribed, and the area then triggers no
    // transition.
    if (DistanceCheckSystem* system = _distanceCheckSystem.Get())
        _inAreaConnection = system->OnAgentInArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                                            { OnAgentInArea(agent, area); });
}

void SceneTransitor::OnDestroy()
{
    // Both the event handler and the registered update capture this object, so each has to be
    // detached before it goes.
    _inAreaConnection.Reset();
    if (PersistentUpdateService* service = _persistentUpdateService.Get())
        service->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
}

void SceneTransitor::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    // The event passes whichever area was entered, so the area is matched by identity and the
    // agent by type. With no area set nothing matches.
    if (&area != _area.Get() || !(agent.agentType == _playerType))
        return;
    if (Vignette* vignette = _vignette.Get())
    {
        vignette->SetCanFadeOut(false);
        vignette->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // Stops the body but keeps its velocity and colliders, as the load replaces the scene anyway.
    if (Velmora::VR::Locomotion::Locomotion* locomotion = _locomotion.Get())
        locomotion->SetLocomotionActivity(false, false);
    // A second entry finds the handle registered and changes nothing.
    if (PersistentUpdateService* service = _persistentUpdateService.Get())
        service->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, true);
}

void SceneTransitor::Tick(float deltaTime)
{
    // The total is not reset by a further entry, so leaving and coming back does not restart the
    // fade.
    _elapsedTime += deltaTime;
    // Unclamped: the vignette clamps it to 0..1 itself.
    if (Vignette* vignette = _vignette.Get())
        vignette->SetVisibility(_elapsedTime / _transitionTime);
    // With 3 seconds set, 1.5 seconds gives a visibility of 0.5 and returns here; from 3 seconds
    // on the load is due. Tick stays registered until OnDestroy, so _isLoading keeps later ticks
    // from asking for the load again.
    if (_elapsedTime < _transitionTime || _isLoading)
        return;
    _isLoading = true;
    if (SceneLoadingService* loader = _sceneLoadingService.Get())
        loader->LoadScene(_targetScene);
}

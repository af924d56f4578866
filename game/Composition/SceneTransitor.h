#pragma once
// An exit in the world: when the bird's agent enters this transitor's distance-check area the bird stops,
// the screen vignette closes to black over `_transitionTime` seconds and then the target scene loads through
// SceneLoadingService. It never reopens: the load replaces the scene it sits in. A scene component; main
// thread only.

#include "GameSystems/SceneLoadingService/SceneLoadingService.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class PersistentUpdateService;
class Vignette;

namespace Velmora::VR::Locomotion
{
class Locomotion;
}

class SceneTransitor final : public Engine::Behaviour
{
public:
    void Construct(SceneLoadingService* sceneLoadingService, DistanceCheckSystem* distanceCheckSystem,
                   PersistentUpdateService* persistentUpdateService, Vignette* vignette,
                   Velmora::VR::Locomotion::Locomotion* locomotion);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    // Closes the vignette with the time since the bird entered and starts the load once it is shut.
    void Tick(float deltaTime);

    bool IsLoading() const { return _isLoading; }

private:
    SceneLoadingService::SceneType _targetScene = SceneLoadingService::SceneType::None;
    Engine::Ref<DistanceCheckArea> _area;
    CheckAgentType _playerType;
    bool _isLoading = false;
    // Seconds from entering to the load.
    float _transitionTime = 3.0f;
    float _elapsedTime = 0.0f;

    Engine::Ref<SceneLoadingService> _sceneLoadingService;
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    Engine::Ref<PersistentUpdateService> _persistentUpdateService;
    Engine::Ref<Vignette> _vignette;
    Engine::Ref<Velmora::VR::Locomotion::Locomotion> _locomotion;
    UpdateHandle _updateHandle{this};
    Engine::ScopedConnection _inAreaConnection;
};

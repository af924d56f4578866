#pragma once
// One twin flight: a partner pigeon takes off and flies its spline while the bird follows it through checkpoints,
// shown one at a time and counted only in order, each with an effect, a sound and a vignette flash. The partner
// jumps back home when its spline ends or the flight is stopped. The partner and the bird share only the start.
// A flight stopped before the partner has taken off (a quest replayed from the save) leaves nothing switched on.
// Scene component; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class HintTargeter;
class PersistentUpdateService;
class PigeonLODLogic;
class SplinePoint;
class Vignette;

namespace Velmora::Audio
{
class AudioManager;
}
namespace Platform
{
class SplineContainer;
}
namespace Engine
{
class Animator;
class ParticleSystem;
} // namespace Engine

class TwinFlightLogic final : public Engine::Behaviour
{
public:
    static constexpr float TakeOffDelay = 1.0f;
    static constexpr float ReturnDuration = 2.0f;
    static constexpr float LandingDelay = 1.5f;
    static constexpr float FlashVisibility = 0.25f;

    void Construct(DistanceCheckSystem* distanceCheckSystem, PersistentUpdateService* persistentUpdateService,
                   Vignette* vignette, Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void StartFlight();
    void CompleteFlight();
    void ForceCompleteFlight();
    void StartFlyPartner();
    void StopFlyPartner();
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void UpdateFlyPartner(float deltaTime);

    const std::vector<Engine::Ref<DistanceCheckArea>>& Checkpoints() const { return _checkpoints; }
    int CurrentCheckpointIndex() const { return _currentCheckpoint; }
    Engine::Transform* Partner() const { return _rireTransform.Get(); }
    bool IsComplete() const { return _isComplete; }
    bool IsPartnerFlying() const { return _isPartnerFlying; }
    bool IsPartnerFlightComplete() const { return _partnerFlightComplete; }

    Engine::Event<int> OnCheckpointComplete;
    Engine::Event<> OnFlightComplete;

private:
    Engine::Routine TakeOff();
    void ShowCheckpoint(size_t index, bool shown);
    void SetFlightObjects(bool shown);

    bool _isComplete = false;
    Engine::Ref<HintTargeter> _hintTargeter;
    Velmora::Audio::SoundPtr _completeSound;
    std::vector<Engine::Ref<DistanceCheckArea>> _checkpoints;
    CheckAgentType _playerType;
    AreaZoneType _areaType;
    int _currentCheckpoint = 0;
    Engine::Ref<PigeonLODLogic> _pigeonLODLogic;
    Engine::Ref<Platform::SplineContainer> _splineContainer;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<SplinePoint> _rireSplinePoint;
    Engine::Ref<Engine::Transform> _rireTransform;
    float _positionlerpSpeed = 10.0f;
    float _rotationlerpSpeed = 100.0f;
    std::vector<Engine::Ref<Engine::GameObject>> _objectsToToggleOnFlight;
    Engine::Ref<Engine::ParticleSystem> _checkpointCompleteFx;
    Engine::Color _vignetteColor{1.0f, 1.0f, 1.0f, 1.0f};

    Engine::Ref<Engine::Transform> _initialPartnerTransform;
    float _currentSpeed = 0.0f;
    bool _partnerFlightComplete = false;
    bool _isFlightStarted = false;
    bool _isPartnerFlying = false;
    int _takeOffHashName = 0;
    int _landingHashName = 0;

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    Vignette* _vignette = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::RoutineHandle _takeOffRoutine;
    Engine::Tween _returnJump;
    Engine::Tween _returnTurn;
    Engine::Tween _landing;
};

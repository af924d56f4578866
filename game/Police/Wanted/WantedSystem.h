#pragma once
// The player's wanted level: a float from 0 to the maximum star count and the star count derived from it.
// Misdeeds on the gameplay hub raise it, police sensors report seeing or losing the bird, hide and wanted zones
// (distance-check areas) hide the bird or force a minimum level, and a per-frame tick calms it down. One per town
// scene, bound by WantedSystemInstaller; starts at 0 with every scene load, nothing saved. Main thread only.

#include "GameSystems/EventSystem/ActorType.h"
#include "GameSystems/EventSystem/PoopableType.h"
#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "NPC/Sensing/IWantedLevel.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/di/Lifecycle.h"
#include "engine/math/AnimationCurve.h"

#include <span>
#include <vector>

class ActorVoicelineManager;
class Breakable;
class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class GameplayEventSystem;
class PersistentUpdateService;
class SensorModuleBase;
class IWantedDisplay;
class TaskScheduler;

namespace Engine
{
class Text;
}

class WantedSystem final : public Engine::Behaviour, public IWantedLevel
{
public:
    using Interfaces = Engine::TypeList<IWantedLevelSource, IWantedLevel>;

    void Construct(GameplayEventSystem* gameplayEvents, PersistentUpdateService* persistentUpdateService,
                   DistanceCheckSystem* distanceCheckSystem, TaskScheduler* taskScheduler,
                   ActorVoicelineManager* actorVoicelineManager);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // The star count, not the float level.
    int WantedLevel() const { return _currentStars; }
    int MaxLevel() const { return _maxLevel; }
    float Level() const { return _wantedLevel; }
    bool IsInsideHideZone() const override { return !_hideZonesInside.empty(); }
    bool IsInsideWantedZone() const { return _isInsideWantedZone; }
    bool IsLevelDecreaseBlocked() const { return _isLevelDecreaseBlocked; }
    bool IsHidden() const { return _isHidden; }
    bool IsMaxLevelReached() const { return _maxLevelReached; }
    bool UsesLegacyWanted() const { return _useLegacyWanted; }
    std::span<const Engine::Ref<DistanceCheckArea>> HideZones() const { return _hideZones; }

    // (previous stars, new stars); raised on every SetWantedLevel outside hide zones, also when the count is
    // unchanged, so listeners compare the counts themselves.
    Engine::Event<int, int> OnWantedLevelChanged;
    Engine::Event<> OnMaxWantedLevelReached;

    // Sets the level (clamped to 0..MaxLevel) and the stars (the level rounded up). Nothing inside a hide zone.
    void SetWantedLevel(float wantedLevel) override;
    // Adds value times the increase curve at level / max; only ever raises the star count.
    void IncreaseWantedLevel(float value);
    // From the player sensors: a sensor starts or stops seeing the bird. A sensor reporting twice is listed
    // twice; the pointers are compared, never followed.
    void OnPlayerDetected(SensorModuleBase* sensor) override;
    void OnPlayerLost(SensorModuleBase* sensor) override;
    void BlockLevelDecrease(bool block) { _isLevelDecreaseBlocked = block; }

    // The regular-pass callback, with the frame time.
    void Tick(float delta);

    // Chooses the balance mode; Start reads the remote configuration's switch and calls this.
    void ApplyBalanceMode(bool useLegacyWanted);
    // The factor of every increase: the legacy curve, or the new mode's (scene data, else a default).
    const Engine::AnimationCurve& IncreaseCurve() const { return _levelIncreaseProportion; }
    static Engine::AnimationCurve LegacyIncreaseCurve();
    static Engine::AnimationCurve DefaultIncreaseCurve();

    // Distance-check handlers for the player agent and the hide and wanted zone types.
    void OnAgentInHideArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveHideArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentInWantedArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveWantedArea(DistanceCheckAgent& agent, DistanceCheckArea& area);

    // IWantedLevelSource, for the battle music and the people of the town.
    Engine::Event<int, int>& WantedLevelChanged() override { return OnWantedLevelChanged; }
    int CurrentStars() const override { return _currentStars; }

private:
    void OnPooped(PoopableType poopableType);
    void OnBreak(Breakable* breakable);
    void OnVehicleBroken();
    void OnActorKnockedOut(ActorType actorType);
    void OnDroneKnockedOut();
    void OnActorShotTriggered(float time);
    void RaiseToAtLeast(float level);
    void Announce(int previousStars);
    void ClearWantedLevel();
    void DisableHideZones();
    void RevealBird();
    void StopHiddenDelay();
    Engine::Routine SetHiddenDelay();
    void RedrawStars();
    void StartBlink();
    void StopBlink();
    void FadeOutText();
    void ShowEye(bool hidden);

    Engine::AnimationCurve _levelIncreaseProportion = DefaultIncreaseCurve();
    float _breakableBreakValue = 0.0f;
    float _vehicleBreakValue = 0.0f;
    float _pedestrianKnockOutValue = 0.1f;
    float _droneKnockOutValue = 0.1f;
    float _policeKnockOutMinWantedLevel = 2.0f;
    float _mayorKnockOutMinWantedLevel = 5.0f;
    float _droneKnockOutMinWantedLevel = 4.0f;
    float _policeKnockOutValue = 0.2f;
    float _shotValue = 0.1f;
    float _poopValue = 0.01f;
    float _wantedZoneTargetLevel = 2.0f;
    int _maxLevel = 5;
    float _calmDownSpeed = 0.25f;           // per second, legacy, outside hide zones
    float _calmDownSpeedInHideZone = 0.25f; // per second
    float _hiddenDelay = 1.0f;              // seconds after the last sensor lost the bird
    float _detectedCooldown = 3.0f;         // legacy: unseen seconds before the calm-down
    CheckAgentType _playerAgentType;
    AreaZoneType _hideZoneType;
    AreaZoneType _wantedZoneType;
    std::vector<Engine::Ref<DistanceCheckArea>> _hideZones;
    bool _debugLog = false;
    // Shows the float level in _debugText every frame, for developers.
    bool _showDebugText = false;
    Engine::Ref<Engine::Text> _debugText;
    // The HUD's star row, eye icon and text; may be absent (headless logic).
    Engine::Ref<IWantedDisplay> _starRow;

    float _wantedLevel = 0.0f;
    int _currentStars = 0;
    int _prevStars = 0;
    bool _isHidden = true;
    // Hide zones overlap: the bird is inside while it is in any of them (instance ids, one entry each).
    std::vector<int> _hideZonesInside;
    bool _isInsideWantedZone = false;
    float _detectedCooldownTimer = 0.0f;
    bool _isLevelDecreaseBlocked = false;
    float _lastShotTime = 0.0f;
    float _hiddenDelayTimer = 0.0f; // above 0 only while a countdown runs; -1 after one ended or was cancelled
    std::vector<SensorModuleBase*> _detectingSensors;
    bool _isDirty = false;
    bool _maxLevelReached = false;
    bool _useLegacyWanted = true;
    bool _isDestroyed = false;
    Engine::RoutineHandle _hiddenDelayRoutine;

    // The hub is game-wide and outlives the scene; the scene's services may be torn down before this.
    GameplayEventSystem* _gameplayEvents = nullptr;
    Engine::Ref<PersistentUpdateService> _persistentUpdateService;
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    TaskScheduler* _taskScheduler = nullptr;
    // A Ref: the scene's voice lines may be gone while the level clears at scene end.
    Engine::Ref<ActorVoicelineManager> _actorVoicelineManager;
    UpdateHandle _updateHandle{this};
    bool _subscribed = false;
    std::vector<Engine::ScopedConnection> _hubConnections;
    AreaEventCallback _inHideArea;
    AreaEventCallback _leaveHideArea;
    AreaEventCallback _inWantedArea;
    AreaEventCallback _leaveWantedArea;
};

/*
 * Turns the player's offences into a continuous wanted level and a whole star count, and lets both
 * fall again while the bird hides. Gameplay events and the wanted zone raise the level through
 * IncreaseWantedLevel, SetWantedLevel and RaiseToAtLeast; Tick lowers it; star changes go out as
 * OnWantedLevelChanged and to the star row. Sensors and hide zones drive the hidden state: a zone
 * hides the bird at once and blocks rises, while losing the last sensor hides it after a delay.
 * Start picks one of two balances, which decides how the level calms down. Construct has to run
 * before OnEnable, which subscribes only to the services present.
 */
#include "Police/Wanted/WantedSystem.h"

#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/TaskScheduler/TaskScheduler.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Police/Wanted/BalanceVariant.h"
#include "Police/Wanted/IWantedDisplay.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(WantedSystem)

namespace
{
// One key of a curve in scene data; the weights matter only on a weighted side.
struct CurveKey
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    Engine::WeightedMode weightedMode = Engine::WeightedMode::None;
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("time", time);
        archive.Field("value", value);
        archive.Field("inTangent", inTangent);
        archive.Field("outTangent", outTangent);
        // The enum travels as an int, and the clamp keeps out-of-range data from becoming an
        // invalid mode: 7 becomes 3.
        int mode = static_cast<int>(weightedMode);
        archive.Field("weightedMode", mode);
        weightedMode = static_cast<Engine::WeightedMode>(std::clamp(mode, 0, 3));
        archive.Field("inWeight", inWeight);
        archive.Field("outWeight", outWeight);
    }
};

// An empty or missing list keeps the code default, so a mode never runs without a curve.
void SerializeCurve(Engine::Archive& archive, std::string_view name, Engine::AnimationCurve& curve)
{
    // Only the keys travel, not the wrap modes. When reading, the list starts empty, so absent
    // data ends at the early return below.
    std::vector<CurveKey> keys;
    if (archive.IsWriting())
        for (const Engine::Keyframe& k : curve.Keys())
            keys.push_back({k.time, k.value, k.inTangent, k.outTangent, k.weightedMode, k.inWeight, k.outWeight});
    archive.Field(name, keys);
    if (!archive.IsReading() || keys.empty())
        return;
    std::vector<Engine::Keyframe> frames;
    for (const CurveKey& k : keys)
    {
        Engine::Keyframe frame(k.time, k.value, k.inTangent, k.outTangent);
        frame.weightedMode = k.weightedMode;
        frame.inWeight = k.inWeight;
        frame.outWeight = k.outWeight;
        frames.push_back(frame);
    }
    curve = Engine::AnimationCurve(std::move(frames));
}

const char* ActorTypeName(ActorType type)
{
    switch (type)
    {
    case ActorType::Pedestrian:
        return "Pedestrian";
    case ActorType::Police:
        return "Police";
    case ActorType::SWAT:
        return "SWAT";
    case ActorType::HelicopterSWAT:
        return "HelicopterSWAT";
    case ActorType::Mayor:
        return "Mayor";
    }
    return "Unknown";
}

const char* PoopableTypeName(PoopableType type)
{
    for (const auto& [value, name] : EnumNames(type))
        if (value == type)
            return name;
    return "Unknown";
}
} // namespace

// Scales each rise by how high the level already is: the full amount at level 0, about 0.052 of it
// at the maximum. A rise of 0.3 therefore adds 0.3 at the bottom but only about 0.016 at the top.
// Just the two key sides that face each other are weighted, and clamping holds the end values
// outside 0 to 1.
Engine::AnimationCurve WantedSystem::LegacyIncreaseCurve()
{
    Engine::Keyframe first(0.0f, 1.0f, -23.125345f, -23.125345f);
    first.weightedMode = Engine::WeightedMode::Out;
    first.inWeight = 0.0f;
    first.outWeight = 0.044847243f;
    Engine::Keyframe last(1.0f, 0.05238037f, -0.033742767f, 0.021230679f);
    last.weightedMode = Engine::WeightedMode::In;
    last.inWeight = 0.5950712f;
    last.outWeight = 0.0f;
    Engine::AnimationCurve curve({first, last});
    curve.SetPreWrapMode(Engine::CurveWrapMode::Clamp);
    curve.SetPostWrapMode(Engine::CurveWrapMode::Clamp);
    return curve;
}

Engine::AnimationCurve WantedSystem::DefaultIncreaseCurve()
{
    // The new balance has no curve of its own in code; it scales like the legacy one until scene data says.
    return LegacyIncreaseCurve();
}

void WantedSystem::Construct(GameplayEventSystem* gameplayEvents, PersistentUpdateService* persistentUpdateService,
                             DistanceCheckSystem* distanceCheckSystem, TaskScheduler* taskScheduler,
                             ActorVoicelineManager* actorVoicelineManager)
{
    _actorVoicelineManager = actorVoicelineManager;
    _gameplayEvents = gameplayEvents;
    _persistentUpdateService = persistentUpdateService;
    _distanceCheckSystem = distanceCheckSystem;
    _taskScheduler = taskScheduler;
    // The same handle registers the tick in OnEnable and removes it in OnDisable.
    _updateHandle = UpdateHandle(this);
}

void WantedSystem::Serialize(Engine::Archive& archive)
{
    SerializeCurve(archive, "_levelIncreaseProportion", _levelIncreaseProportion);
    archive.Field("_breakableBreakValue", _breakableBreakValue);
    archive.Field("_vehicleBreakValue", _vehicleBreakValue);
    archive.Field("_pedestrianKnockOutValue", _pedestrianKnockOutValue);
    archive.Field("_droneKnockOutValue", _droneKnockOutValue);
    archive.Field("_policeKnockOutMinWantedLevel", _policeKnockOutMinWantedLevel);
    archive.Field("_mayorKnockOutMinWantedLevel", _mayorKnockOutMinWantedLevel);
    archive.Field("_droneKnockOutMinWantedLevel", _droneKnockOutMinWantedLevel);
    archive.Field("_policeKnockOutValue", _policeKnockOutValue);
    archive.Field("_shotValue", _shotValue);
    archive.Field("_poopValue", _poopValue);
    archive.Field("_wantedZoneTargetLevel", _wantedZoneTargetLevel);
    archive.Field("_maxLevel", _maxLevel);
    archive.Field("_calmDownSpeed", _calmDownSpeed);
    archive.Field("_calmDownSpeedInHideZone", _calmDownSpeedInHideZone);
    archive.Field("_hiddenDelay", _hiddenDelay);
    archive.Field("_detectedCooldown", _detectedCooldown);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_hideZoneType", _hideZoneType);
    archive.Field("_wantedZoneType", _wantedZoneType);
    archive.Field("_hideZones", _hideZones);
    archive.Field("_debugLog", _debugLog);
    archive.Field("_showDebugText", _showDebugText);
    archive.Field("_debugText", _debugText);
    archive.Field("_starRow", _starRow);
    // IncreaseWantedLevel divides by the maximum, so zero must not get through. The warning is
    // logged before the assignment so that it shows the authored value.
    if (archive.IsReading() && _maxLevel < 1)
    {
        Engine::Log::Warning("[WantedSystem] _maxLevel {} on '{}' is below 1; using 1", _maxLevel,
                             GetGameObject().GetName());
        _maxLevel = 1;
    }
}

void WantedSystem::OnEnable()
{
    if (_gameplayEvents != nullptr)
    {
        GameplayEventSystem& hub = *_gameplayEvents;
        _hubConnections.push_back(hub.OnPooped.Subscribe([this](PoopableType type) { OnPooped(type); }));
        _hubConnections.push_back(hub.OnBreak.Subscribe([this](Breakable* breakable) { OnBreak(breakable); }));
        _hubConnections.push_back(hub.OnPlayerKnockOutVehicle.Subscribe([this] { OnVehicleBroken(); }));
        _hubConnections.push_back(
            hub.OnPlayerKnockOutActor.Subscribe([this](ActorType type) { OnActorKnockedOut(type); }));
        _hubConnections.push_back(hub.OnPlayerKnockOutDrone.Subscribe([this] { OnDroneKnockedOut(); }));
        _hubConnections.push_back(
            hub.OnActorShotTriggered.Subscribe([this](float time) { OnActorShotTriggered(time); }));
    }
    if (DistanceCheckSystem* system = _distanceCheckSystem.Get())
    {
        // The bound callbacks are kept in members because OnDisable has to pass the same ones to
        // unregister them.
        _inHideArea = AreaEventCallback::Bind<&WantedSystem::OnAgentInHideArea>(*this);
        _leaveHideArea = AreaEventCallback::Bind<&WantedSystem::OnAgentLeaveHideArea>(*this);
        _inWantedArea = AreaEventCallback::Bind<&WantedSystem::OnAgentInWantedArea>(*this);
        _leaveWantedArea = AreaEventCallback::Bind<&WantedSystem::OnAgentLeaveWantedArea>(*this);
        system->RegisterEventOnInArea(_playerAgentType, _hideZoneType, AreaFunction::Any, _inHideArea);
        system->RegisterEventOnInArea(_playerAgentType, _wantedZoneType, AreaFunction::Any, _inWantedArea);
        system->RegisterEventOnLeaveArea(_playerAgentType, _hideZoneType, AreaFunction::Any, _leaveHideArea);
        system->RegisterEventOnLeaveArea(_playerAgentType, _wantedZoneType, AreaFunction::Any, _leaveWantedArea);
    }
    if (PersistentUpdateService* service = _persistentUpdateService.Get())
        service->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, true);
    _subscribed = true;
}

void WantedSystem::OnDisable()
{
    // Makes a disable without a preceding OnEnable, or a second one in a row, do nothing.
    if (!_subscribed)
        return;
    _subscribed = false;
    _hubConnections.clear();
    if (DistanceCheckSystem* system = _distanceCheckSystem.Get(); system != nullptr && _inHideArea)
    {
        system->RemoveEventOnInArea(_playerAgentType, _hideZoneType, AreaFunction::Any, _inHideArea);
        system->RemoveEventOnInArea(_playerAgentType, _wantedZoneType, AreaFunction::Any, _inWantedArea);
        system->RemoveEventOnLeaveArea(_playerAgentType, _hideZoneType, AreaFunction::Any, _leaveHideArea);
        system->RemoveEventOnLeaveArea(_playerAgentType, _wantedZoneType, AreaFunction::Any, _leaveWantedArea);
    }
    if (PersistentUpdateService* service = _persistentUpdateService.Get())
        service->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    // The routine stopped with the component; a countdown can no longer end.
    if (_hiddenDelayTimer > 0.0f)
        _hiddenDelayTimer = -1.0f;
    _hiddenDelayRoutine = {};
}

void WantedSystem::Start()
{
    // The balance comes first, because reaching the maximum in SetWantedLevel depends on the mode.
    // Setting the level to 0 then brings the star row and the listeners to a known state.
    ApplyBalanceMode(BalanceVariant::UseLegacyWanted());
    _isHidden = true;
    ShowEye(true);
    SetWantedLevel(0.0f);
}

void WantedSystem::OnDestroy()
{
    // OnPlayerLost reads this so that a sensor reporting late does not start a routine on a
    // destroyed component.
    _isDestroyed = true;
}

// The legacy balance overwrites the scene's values, so it has to run after Serialize; the maximum
// level, the hidden delay and the detection cooldown keep theirs. With break values of 0, a broken
// object adds nothing to the level, yet its IncreaseWantedLevel call still stops the blinking and
// restarts the cooldown.
void WantedSystem::ApplyBalanceMode(bool useLegacyWanted)
{
    _useLegacyWanted = useLegacyWanted;
    if (!useLegacyWanted)
        return;
    _levelIncreaseProportion = LegacyIncreaseCurve();
    _breakableBreakValue = 0.0f;
    _vehicleBreakValue = 0.0f;
    _pedestrianKnockOutValue = 0.3f;
    _droneKnockOutValue = 0.3f;
    _policeKnockOutMinWantedLevel = 2.0f;
    _mayorKnockOutMinWantedLevel = 5.0f;
    _droneKnockOutMinWantedLevel = 4.0f;
    _policeKnockOutValue = 0.2f;
    _shotValue = 0.01f;
    _poopValue = 0.01f;
    _wantedZoneTargetLevel = 2.0f;
    _calmDownSpeed = 0.1f;
    _calmDownSpeedInHideZone = 0.25f;
}

// The guard stops recursion: a listener that changes the level from its callback updates level and
// stars, but its nested announcement is dropped. _prevStars is taken afterwards, so it matches the
// count the listeners left behind.
void WantedSystem::Announce(int previousStars)
{
    if (_isDirty)
        return;
    _isDirty = true;
    // A throwing listener must not leave the guard set, or no announcement would ever be raised again.
    Engine::CallbackGuard::Run(*this, "OnWantedLevelChanged",
                               [&] { OnWantedLevelChanged.Invoke(previousStars, _currentStars); });
    _prevStars = _currentStars;
    _isDirty = false;
}

// Places the level exactly and rounds stars up: 1.2 gives two stars here, while a climb from 0 to
// 1.2 in IncreaseWantedLevel gives one. The negated comparison also turns NaN into 0. Listeners
// are told even if the star count is unchanged.
void WantedSystem::SetWantedLevel(float wantedLevel)
{
    if (IsInsideHideZone())
        return;
    if (_debugLog)
        Engine::Log::Info("Wanted System: Set to {}", wantedLevel);
    // Scene values above the maximum would give more stars than the row has.
    if (!(wantedLevel > 0.0f))
        wantedLevel = 0.0f;
    wantedLevel = std::min(wantedLevel, static_cast<float>(_maxLevel));
    if (wantedLevel <= 0.0f)
        FadeOutText();
    StopBlink();
    _wantedLevel = wantedLevel;
    _currentStars = Engine::Mathf::CeilToInt(wantedLevel);
    Announce(_prevStars);
    RedrawStars();
    // Assigned rather than only set, so a lower level releases the latch. The maximum event is
    // raised on each call that lands there, whereas IncreaseWantedLevel raises it only when the
    // latch was open.
    _maxLevelReached = _currentStars >= _maxLevel;
    if (_maxLevelReached)
    {
        Engine::CallbackGuard::Run(*this, "OnMaxWantedLevelReached", [&] { OnMaxWantedLevelReached.Invoke(); });
        if (!_useLegacyWanted)
            DisableHideZones();
    }
}

// Adds the value scaled by the curve at the current fraction of the maximum. The fraction is taken
// before the rise, so one large offence is scaled by where it started, not by where it ends.
void WantedSystem::IncreaseWantedLevel(float value)
{
    if (IsInsideHideZone())
        return;
    if (_debugLog)
        Engine::Log::Info("Wanted System: Increase by {}", value);
    const float before = _wantedLevel;
    _wantedLevel += _levelIncreaseProportion.Evaluate(before / static_cast<float>(_maxLevel)) * value;
    if (_wantedLevel > static_cast<float>(_maxLevel))
        _wantedLevel = static_cast<float>(_maxLevel);
    StopBlink();
    // An offence restarts the wait before legacy calm-down, even if no sensor saw it.
    _detectedCooldownTimer = 0.0f;
    // Truncation makes the first star cost a whole level: 0.9 gives none, 1.0 gives one. Later
    // stars round instead: with one star, a level of 1.6 gives the second and is then set to 1.5,
    // so the third needs the level to pass 2.5.
    const int candidate =
        _currentStars < 1 ? static_cast<int>(std::trunc(_wantedLevel)) : Engine::Mathf::RoundToInt(_wantedLevel);
    if (candidate > _currentStars)
    {
        // Past the first star the level lands mid-way into the star reached, so the next needs a full step.
        // A level capped at the maximum would land at max + 0.5, outside the level's range.
        if (_currentStars >= 1)
            _wantedLevel = std::min(std::floor(_wantedLevel) + 0.5f, static_cast<float>(_maxLevel));
        _currentStars = candidate;
        Announce(_prevStars);
    }
    if (_currentStars >= _maxLevel && !_maxLevelReached)
    {
        _maxLevelReached = true;
        Engine::CallbackGuard::Run(*this, "OnMaxWantedLevelReached", [&] { OnMaxWantedLevelReached.Invoke(); });
        if (!_useLegacyWanted)
            DisableHideZones();
    }
    RedrawStars();
}

// A floor that never lowers the level. It compares levels, not stars: two stars at level 1.5 still
// move up to a floor of 2.
void WantedSystem::RaiseToAtLeast(float level)
{
    if (level > _wantedLevel)
        SetWantedLevel(level);
}

void WantedSystem::OnPooped(PoopableType poopableType)
{
    if (_debugLog)
        Engine::Log::Info("Wanted System: Pooped on {}", PoopableTypeName(poopableType));
    IncreaseWantedLevel(_poopValue);
}

void WantedSystem::OnBreak(Breakable* /*breakable*/)
{
    if (_debugLog)
        Engine::Log::Info("Wanted System: Broke a breakable");
    IncreaseWantedLevel(_breakableBreakValue);
}

void WantedSystem::OnVehicleBroken()
{
    if (_debugLog)
        Engine::Log::Info("Wanted System: Vehicle Broke");
    // Rise first, floor second: from level 0 the result is exactly the floor, where the reverse
    // order would add the rise on top. The floor is shared with police knock-outs, so tuning it
    // moves both.
    IncreaseWantedLevel(_vehicleBreakValue);
    RaiseToAtLeast(_policeKnockOutMinWantedLevel);
}

void WantedSystem::OnActorKnockedOut(ActorType actorType)
{
    if (_debugLog)
        Engine::Log::Info("Wanted System: Actor {} Knocked Out", ActorTypeName(actorType));
    switch (actorType)
    {
    case ActorType::Pedestrian:
        IncreaseWantedLevel(_pedestrianKnockOutValue);
        break;
    case ActorType::Police:
    case ActorType::SWAT:
    case ActorType::HelicopterSWAT:
        IncreaseWantedLevel(_policeKnockOutValue);
        RaiseToAtLeast(_policeKnockOutMinWantedLevel);
        break;
    case ActorType::Mayor:
        // The mayor has no rise of his own, only a floor, so a level already at or above it does
        // not change.
        RaiseToAtLeast(_mayorKnockOutMinWantedLevel);
        break;
    }
}

void WantedSystem::OnDroneKnockedOut()
{
    if (_debugLog)
        Engine::Log::Info("Wanted System: Drone Knocked Out");
    IncreaseWantedLevel(_droneKnockOutValue);
    RaiseToAtLeast(_droneKnockOutMinWantedLevel);
}

void WantedSystem::OnActorShotTriggered(float time)
{
    if (_debugLog)
        Engine::Log::Info("Wanted System: Shot");
    // Every actor one shot alarms forwards the same time stamp: the shot counts once.
    if (time <= _lastShotTime)
        return;
    // Older stamps are dropped as well as equal ones: of 12.5, 12.5 and 12.4, only the first
    // counts.
    _lastShotTime = time;
    IncreaseWantedLevel(_shotValue);
}

void WantedSystem::Tick(float delta)
{
    if (_showDebugText)
        if (Engine::Text* text = _debugText.Get())
            text->SetText(fmt::format("Wanted Level: {}", _wantedLevel));
    // Stars left at an exhausted level mean the bird has just got away, so they are cleared with a
    // voice line. With no stars, a level that fell below 0 is simply put back to 0.
    if (_wantedLevel <= 0.0f)
    {
        if (_currentStars < 1)
            _wantedLevel = 0.0f;
        else
            ClearWantedLevel();
        return;
    }
    if (_useLegacyWanted)
    {
        // The cooldown runs only while no sensor sees the bird; a sensor that still does freezes
        // it. A hide zone skips the wait altogether.
        if (_detectedCooldownTimer < _detectedCooldown && !IsInsideHideZone())
        {
            if (_detectingSensors.empty())
                _detectedCooldownTimer += delta;
            return;
        }
        StartBlink();
        // At the legacy speeds, two stars at level 1.5 drop to one after about 5 seconds in the
        // open, or about 2 in a hide zone. A wanted zone stops the fall but not the blinking.
        if (!_isInsideWantedZone && !_isLevelDecreaseBlocked)
            _wantedLevel -= (IsInsideHideZone() ? _calmDownSpeedInHideZone : _calmDownSpeed) * delta;
    }
    else
    {
        // In the new balance being unseen is not enough: the level falls only inside a hide zone.
        if (IsInsideHideZone())
        {
            _wantedLevel -= _calmDownSpeedInHideZone * delta;
            StartBlink();
        }
        // Once the maximum is latched, the new balance skips the star loss below, so the row keeps
        // its count while the level falls.
        if (_maxLevelReached)
            return;
    }
    // Stars go later than they would by rounding: three stars hold until the level is below 2,
    // where 1.99 rounds up to two. The last star is exempt and stays until the level reaches 0.
    if (_currentStars >= 2 && _wantedLevel < static_cast<float>(_currentStars - 1))
    {
        StopBlink();
        const int previous = _currentStars;
        _currentStars = std::max(0, Engine::Mathf::CeilToInt(_wantedLevel));
        // Opens the latch so that climbing back can raise the maximum event again.
        if (_useLegacyWanted && _maxLevelReached && _currentStars < _maxLevel)
            _maxLevelReached = false;
        Engine::CallbackGuard::Run(*this, "OnWantedLevelChanged",
                                   [&] { OnWantedLevelChanged.Invoke(previous, _currentStars); });
        _prevStars = _currentStars;
        RedrawStars();
    }
}

void WantedSystem::ClearWantedLevel()
{
    if (ActorVoicelineManager* voices = _actorVoicelineManager.Get())
        voices->PlayFakeCloseLine(VoicelineType::PlayerHidAway);
    // The count is saved before it is zeroed because the event reports it, and listeners then
    // already see the cleared state.
    const int previous = _currentStars;
    _wantedLevel = 0.0f;
    StopBlink();
    _currentStars = 0;
    RedrawStars();
    FadeOutText();
    Engine::CallbackGuard::Run(*this, "OnWantedLevelChanged", [&] { OnWantedLevelChanged.Invoke(previous, 0); });
    _prevStars = 0;
}

void WantedSystem::DisableHideZones()
{
    for (const Engine::Ref<DistanceCheckArea>& zone : _hideZones)
        if (DistanceCheckArea* area = zone.Get())
            area->SetEnabled(false);
}

void WantedSystem::OnPlayerDetected(SensorModuleBase* sensor)
{
    // Recorded even inside a hide zone, so that leaving the zone can tell whether a sensor still
    // sees the bird.
    _detectingSensors.push_back(sensor);
    if (IsInsideHideZone())
        return;
    RevealBird();
}

void WantedSystem::RevealBird()
{
    StopHiddenDelay();
    _isHidden = false;
    ShowEye(false);
    if (_currentStars >= 1)
    {
        // Being seen undoes a little calm-down: 2.1 goes back up to 2.25, while 2.6 stays as it
        // is.
        _wantedLevel = std::max(_wantedLevel, std::floor(_wantedLevel) + 0.25f);
        _detectedCooldownTimer = 0.0f;
        StopBlink();
    }
}

void WantedSystem::OnPlayerLost(SensorModuleBase* sensor)
{
    auto it = std::find(_detectingSensors.begin(), _detectingSensors.end(), sensor);
    if (it != _detectingSensors.end())
        _detectingSensors.erase(it);
    if (_isDestroyed || !_detectingSensors.empty())
        return;
    // A countdown already under way is refilled instead of starting a second routine beside it.
    if (_hiddenDelayTimer > 0.0f)
    {
        _hiddenDelayTimer = _hiddenDelay;
        return;
    }
    if (!GetGameObject().ActiveInHierarchy() || !IsEnabled())
        return;
    _hiddenDelayRoutine = StartRoutine(SetHiddenDelay());
}

void WantedSystem::StopHiddenDelay()
{
    // The timer marks a live countdown: above 0 while it runs, -1 otherwise. The handle is used
    // only in the first case.
    if (_hiddenDelayTimer > 0.0f && _hiddenDelayRoutine)
        StopRoutine(_hiddenDelayRoutine);
    _hiddenDelayRoutine = {};
    _hiddenDelayTimer = -1.0f;
}

Engine::Routine WantedSystem::SetHiddenDelay()
{
    _hiddenDelayTimer = _hiddenDelay;
    while (_hiddenDelayTimer > 0.0f)
    {
        _hiddenDelayTimer -= GetWorld().GetTime().DeltaTime();
        co_await Engine::WaitForNextFrame{};
    }
    // Timer and handle are reset before the eye changes, so the countdown already counts as
    // finished by then.
    _hiddenDelayTimer = -1.0f;
    _hiddenDelayRoutine = {};
    _isHidden = true;
    ShowEye(true);
}

void WantedSystem::OnAgentInHideArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& area)
{
    const int id = area.InstanceID();
    // A zone is listed once even if several player agents enter it, so a single erase on leaving
    // is enough.
    if (std::find(_hideZonesInside.begin(), _hideZonesInside.end(), id) == _hideZonesInside.end())
        _hideZonesInside.push_back(id);
    StopHiddenDelay();
    _isHidden = true;
    ShowEye(true);
}

void WantedSystem::OnAgentLeaveHideArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& area)
{
    auto it = std::find(_hideZonesInside.begin(), _hideZonesInside.end(), area.InstanceID());
    if (it == _hideZonesInside.end())
        return;
    _hideZonesInside.erase(it);
    // Still inside another zone that overlaps this one: the bird stays hidden there.
    if (IsInsideHideZone() || _detectingSensors.empty())
        return;
    RevealBird();
}

void WantedSystem::OnAgentInWantedArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    _isInsideWantedZone = true;
    // The flag is set even when SetWantedLevel refuses the change inside a hide zone. It holds off
    // legacy calm-down until the bird leaves.
    if (_wantedLevel < _wantedZoneTargetLevel)
        SetWantedLevel(_wantedZoneTargetLevel);
}

void WantedSystem::OnAgentLeaveWantedArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    _isInsideWantedZone = false;
}

void WantedSystem::RedrawStars()
{
    if (IWantedDisplay* row = _starRow.Get())
        row->Redraw(_currentStars, Engine::Mathf::RoundToInt(_wantedLevel));
}

void WantedSystem::StartBlink()
{
    if (IWantedDisplay* row = _starRow.Get())
        row->StartBlink(_currentStars);
}

void WantedSystem::StopBlink()
{
    if (IWantedDisplay* row = _starRow.Get())
        row->StopBlink();
}

void WantedSystem::FadeOutText()
{
    if (IWantedDisplay* row = _starRow.Get())
        row->FadeOutText();
}

void WantedSystem::ShowEye(bool hidden)
{
    if (IWantedDisplay* row = _starRow.Get())
        row->ShowEye(hidden);
}

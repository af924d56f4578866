/*
 * Turns the state of the game into render pipeline settings. Start() rates the device, builds live
 * markers from the serialized records and subscribes to the wanted level. Update() then refreshes
 * the camera, waits out the cooldown, gathers what the suitable markers ask for and calls
 * ApplyRestrictions() if that differs from what is in force. ApplyRestrictions() works from a
 * baseline taken at its first call, so settings can be tightened and lifted repeatedly without
 * drifting.
 */
#include "Plugins/PerformanceConfigurator/RuntimePerformanceConfigurator.h"

#include "GameSystems/AudioManager/IWantedLevelSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/components/Camera.h"
#include "engine/render/pipeline/RenderPipeline.h"

#include <algorithm>
#include <thread>

namespace VLM::PerformanceConfigurator
{

BIRDTOWN_REGISTER_COMPONENT(RuntimePerformanceConfigurator)

void PerformanceMarkerRecord::Serialize(Engine::Archive& archive)
{
    archive.Field("kind", kind);
    archive.Field("restrictionPairs", restrictionPairs);
}

// Call before Start(), which is where the source is read and subscribed to. Null is accepted and
// leaves the wanted level to SetWantedLevel().
void RuntimePerformanceConfigurator::Construct(IWantedLevelSource* wantedSystem)
{
    _wantedSystem = wantedSystem;
}

void RuntimePerformanceConfigurator::Serialize(Engine::Archive& archive)
{
    archive.Field("restrictionsApplyCooldown", restrictionsApplyCooldown);
    archive.Field("maxHeight", maxHeight);
    archive.Field("useAggressiveGPUSettingsByDefault", useAggressiveGPUSettingsByDefault);
    archive.Field("minimalRenderScale", minimalRenderScale);
    archive.Field("markers", _markerRecords);
}

DevicePowerLevel RuntimePerformanceConfigurator::LevelForProcessorCount(unsigned logicalProcessors)
{
    if (logicalProcessors == 0)
        return DevicePowerLevel::Invalid;
    if (logicalProcessors <= 2)
        return DevicePowerLevel::Low;
    if (logicalProcessors <= 4)
        return DevicePowerLevel::Medium;
    return DevicePowerLevel::High;
}

void RuntimePerformanceConfigurator::Start()
{
    // hardware_concurrency() may return 0 when the count can't be determined, which rates as
    // Invalid.
    if (!_deviceLevelSet)
        _currentDeviceLevel = LevelForProcessorCount(std::thread::hardware_concurrency());
    _deviceLevelSet = true;
    // Built markers are appended, so any added earlier through AddMarker() stay. An unknown kind
    // is logged and skipped, and the remaining records still load.
    for (const PerformanceMarkerRecord& record : _markerRecords)
    {
        if (record.kind == "Height")
            _markers.push_back(std::make_unique<HeightPerformanceMarker>(*this, record.restrictionPairs));
        else if (record.kind == "Wanted")
            _markers.push_back(std::make_unique<WantedPerformanceMarker>(*this, record.restrictionPairs));
        else
            Engine::Log::Error("[RuntimePerformanceConfigurator] unknown marker kind '{}' ignored", record.kind);
    }
    if (_wantedSystem != nullptr)
    {
        // The event reports changes only, so the present star count has to be read once by hand.
        _currentWantedLevel = _wantedSystem->CurrentStars();
        _wantedConnection =
            _wantedSystem->WantedLevelChanged().Subscribe([this](int, int stars) { _currentWantedLevel = stars; });
    }
    // The first application waits one cooldown, like every later one.
    _lastRestrictionApplyTime = GetWorld().GetTime().GameTime();
}

void RuntimePerformanceConfigurator::OnDestroy()
{
    // The subscribed lambda holds `this`, so the connection must not outlive the component.
    _wantedConnection = {};
}

GameRestrictions RuntimePerformanceConfigurator::WantedRestrictions() const
{
    GameRestrictions result = GameRestrictions::Nothing;
    for (const auto& marker : _markers)
        if (marker->IsSuitable())
            result = result | marker->MatchRestrictions(_currentDeviceLevel);
    return result;
}

void RuntimePerformanceConfigurator::Update()
{
    // When there is no main camera at the moment, the last transform is kept and not cleared.
    if (Engine::Camera* camera = Engine::Camera::Main(GetRuntime()))
        _mainCameraTransform = &camera->GetTransform();
    const float now = GetWorld().GetTime().GameTime();
    if (now - _lastRestrictionApplyTime < restrictionsApplyCooldown)
        return;
    const GameRestrictions wanted = WantedRestrictions();
    // Returns without restarting the cooldown, so after a quiet spell longer than it a new
    // situation takes effect on the next Update().
    if (wanted == _appliedRestrictions)
        return;
    auto* renderer = GetRuntime().GetSubsystem<Engine::RenderSystem>();
    // Nothing has been recorded as applied yet, so the next Update() tries again.
    if (renderer == nullptr)
        return;
    ApplyRestrictions(wanted, renderer->Pipeline());
    _lastRestrictionApplyTime = now;
}

void RuntimePerformanceConfigurator::ApplyRestrictions(GameRestrictions restrictions, Engine::RenderPipeline& pipeline)
{
    // Taken once, before the first change. Reading the pipeline anew each time would compound the
    // cuts: a shadow distance of 100 would go to 50, then 25.
    if (!_baselineTaken)
    {
        _baseRenderScale = pipeline.RenderScale;
        _baseShadowDistance = pipeline.Shadows.Distance;
        _baseShadowMapSize = pipeline.Shadows.MapSize;
        _baselineTaken = true;
    }
    // The outer min keeps a restriction from raising the scale: with a minimum of 0.8 a base of
    // 1.0 drops to 0.8, but a base of 0.7 stays 0.7. The 0.1 floor guards against a zero or
    // negative configured minimum.
    pipeline.RenderScale = HasAll(restrictions, GameRestrictions::LowRenderScale)
                               ? std::min(_baseRenderScale, std::max(minimalRenderScale, 0.1f))
                               : _baseRenderScale;
    const bool gpu = HasAll(restrictions, GameRestrictions::HighGPULoad);
    pipeline.Shadows.Distance = gpu ? _baseShadowDistance * 0.5f : _baseShadowDistance;
    // Halving stops at 256: a 2048 map becomes 1024, and a 400 map becomes 256, not 200.
    pipeline.Shadows.MapSize =
        gpu && useAggressiveGPUSettingsByDefault ? std::max(_baseShadowMapSize / 2, 256) : _baseShadowMapSize;
    _appliedRestrictions = restrictions;
}

} // namespace VLM::PerformanceConfigurator

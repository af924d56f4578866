#pragma once
// Eases rendering on weaker devices in the situations its markers name. It rates the device once, at
// start, by its logical processor count (up to 2: Low, up to 4: Medium, more: High; an unknown count
// is Invalid, which every pair matches); follows the wanted level and the main camera; and at most
// once per `restrictionsApplyCooldown` applies the union of the restrictions its suitable markers ask
// for at that level. LowRenderScale sets the pipeline's render scale to `minimalRenderScale` (never
// lower, never above the scale it found); HighGPULoad halves the shadow distance, and with
// `useAggressiveGPUSettingsByDefault` the shadow map's size as well. Lifting a restriction restores
// what it changed. A scene component; main thread only.

#include "GameSystems/AudioManager/IWantedLevelSource.h"
#include "Plugins/PerformanceConfigurator/PerformanceFlags.h"
#include "Plugins/PerformanceConfigurator/PerformanceMarker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class RenderPipeline;
class Transform;
} // namespace Engine

namespace VLM::PerformanceConfigurator
{

// A marker as scene data: its kind ("Height" or "Wanted") and its pairs.
struct PerformanceMarkerRecord
{
    std::string kind;
    std::vector<RestrictionPair> restrictionPairs;
    void Serialize(Engine::Archive& archive);
};

class RuntimePerformanceConfigurator final : public Engine::Behaviour
{
public:
    void Construct(IWantedLevelSource* wantedSystem);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    const Engine::Transform* CameraTransform() const { return _mainCameraTransform.Get(); }
    float MaxHeight() const { return maxHeight; }
    int CurrentLevel() const { return _currentWantedLevel; }
    DevicePowerLevel CurrentDeviceLevel() const { return _currentDeviceLevel; }
    GameRestrictions AppliedRestrictions() const { return _appliedRestrictions; }
    const std::vector<std::unique_ptr<PerformanceMarker>>& Markers() const { return _markers; }

    // The level for `logicalProcessors` (0: unknown).
    static DevicePowerLevel LevelForProcessorCount(unsigned logicalProcessors);
    // Tests and tools rate the device themselves instead of the processor count.
    void SetDeviceLevel(DevicePowerLevel level) { _currentDeviceLevel = level; }
    void SetCameraTransform(Engine::Transform* camera) { _mainCameraTransform = camera; }
    void SetWantedLevel(int stars) { _currentWantedLevel = stars; }
    void AddMarker(std::unique_ptr<PerformanceMarker> marker) { _markers.push_back(std::move(marker)); }
    // The restrictions the markers ask for now.
    GameRestrictions WantedRestrictions() const;
    // Applies `restrictions` to `pipeline` against the settings found before any restriction.
    void ApplyRestrictions(GameRestrictions restrictions, Engine::RenderPipeline& pipeline);

private:
    float restrictionsApplyCooldown = 5.0f; // seconds
    float maxHeight = 10.0f;                // metres
    bool useAggressiveGPUSettingsByDefault = true;
    float minimalRenderScale = 0.8f;

    IWantedLevelSource* _wantedSystem = nullptr;
    Engine::Ref<Engine::Transform> _mainCameraTransform;
    int _currentWantedLevel = 0;
    std::vector<PerformanceMarkerRecord> _markerRecords;
    std::vector<std::unique_ptr<PerformanceMarker>> _markers;
    DevicePowerLevel _currentDeviceLevel = DevicePowerLevel::Invalid;
    GameRestrictions _appliedRestrictions = GameRestrictions::Nothing;
    float _lastRestrictionApplyTime = 0.0f;
    bool _deviceLevelSet = false;
    // The pipeline's settings before the first restriction, restored when restrictions lift.
    bool _baselineTaken = false;
    float _baseRenderScale = 1.0f;
    float _baseShadowDistance = 0.0f;
    int _baseShadowMapSize = 0;
    Engine::ScopedConnection _wantedConnection;
};

} // namespace VLM::PerformanceConfigurator

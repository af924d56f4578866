/*
 * Decides when a marker applies and which restrictions it then contributes, and stores restriction
 * pairs as plain numbers. The markers keep no situation of their own: they ask the configurator
 * for the camera, height limit and wanted level at each call.
 */
#include "Plugins/PerformanceConfigurator/PerformanceMarker.h"

#include "Plugins/PerformanceConfigurator/RuntimePerformanceConfigurator.h"

#include "engine/core/Transform.h"

namespace VLM::PerformanceConfigurator
{

void RestrictionPair::Serialize(Engine::Archive& archive)
{
    // Masks are stored as their numbers (Low | Medium is 3), as the flags combine freely.
    uint32_t level = static_cast<uint32_t>(PowerLevel);
    uint32_t restrictions = static_cast<uint32_t>(Restrictions);
    archive.Field("PowerLevel", level);
    archive.Field("Restrictions", restrictions);
    // Bits outside the known levels are dropped on the way in: 9 & 7 leaves 1, which is Low.
    PowerLevel = static_cast<DevicePowerLevel>(level & static_cast<uint32_t>(DevicePowerLevel::Any));
    // 3 is LowRenderScale | HighGPULoad, so a new restriction flag needs this mask widened or it
    // is lost here.
    Restrictions = static_cast<GameRestrictions>(restrictions & 3u);
}

// Pairs add up and none overrides another. With Low asking for LowRenderScale and Low | Medium
// asking for HighGPULoad, a Low device gets both and a Medium one just HighGPULoad.
GameRestrictions PerformanceMarker::MatchRestrictions(DevicePowerLevel currentDeviceLevel) const
{
    GameRestrictions result = GameRestrictions::Nothing;
    for (const RestrictionPair& pair : _restrictionPairs)
        if (pair.Matches(currentDeviceLevel))
            result = result | pair.Restrictions;
    return result;
}

bool HeightPerformanceMarker::IsSuitable() const
{
    const Engine::Transform* camera = _configurator.CameraTransform();
    // Without a camera there is no height to compare, so the marker does not apply.
    return camera != nullptr && camera->GetPosition().y > _configurator.MaxHeight();
}

bool WantedPerformanceMarker::IsSuitable() const
{
    return _configurator.CurrentLevel() < WantedLevelLimit;
}

} // namespace VLM::PerformanceConfigurator

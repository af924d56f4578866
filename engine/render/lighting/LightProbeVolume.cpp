/*
 * Loads a probe asset when the component awakes and answers probe queries for a whole scene:
 * Sample asks ForScene, which looks through the scene's volumes anew on each call, so nothing is
 * cached between queries.
 */
#include "engine/render/lighting/LightProbeVolume.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(LightProbeVolume)

void LightProbeVolume::Serialize(Archive& archive)
{
    archive.Field("probes", _probesPath);
}

void LightProbeVolume::Awake()
{
    // Probes handed over through SetProbes before Awake win over the path, and an empty path is
    // not an error.
    if (_probes || _probesPath.Empty())
        return;
    std::string error;
    _probes = LightProbes::Load(GetRuntime().Assets(), _probesPath.Path, error);
    if (!_probes)
        Log::Error("[LightProbeVolume] probes of '{}' not loaded: {}", GetGameObject().GetName(), error);
}

const LightProbes* LightProbeVolume::ForScene(const Scene& scene)
{
    // The result is borrowed from the volume's shared_ptr, so it lasts only while something still
    // holds those probes.
    for (LightProbeVolume* volume : scene.FindObjectsOfType<LightProbeVolume>())
        if (volume->IsEnabled() && volume->_probes)
            return volume->_probes.get();
    return nullptr;
}

std::optional<SphericalHarmonicsL2> LightProbeVolume::Sample(const Scene& scene, const Vector3& position)
{
    if (const LightProbes* probes = ForScene(scene))
        return probes->Interpolate(position);
    return std::nullopt;
}

} // namespace Engine

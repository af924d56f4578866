#pragma once
// Puts a scene's baked light probes (a LightProbes asset, field "probes") in place: the scene's first
// enabled volume with loaded probes is the scene's probe set. A missing or malformed asset is logged
// and leaves the scene without probes. A component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/SphericalHarmonicsL2.h"
#include "engine/render/lighting/LightProbes.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <optional>

namespace Engine
{

class Scene;

class LightProbeVolume : public Behaviour
{
public:
    void Serialize(Archive& archive) override;
    void Awake() override;

    const LightProbes* Probes() const { return _probes.get(); }
    void SetProbes(std::shared_ptr<const LightProbes> probes) { _probes = std::move(probes); }

    // The scene's probe set, or null when it has none.
    static const LightProbes* ForScene(const Scene& scene);
    // The interpolated probe at `position`, or nothing when the scene has no probe set.
    static std::optional<SphericalHarmonicsL2> Sample(const Scene& scene, const Vector3& position);

private:
    AssetPath _probesPath;
    std::shared_ptr<const LightProbes> _probes;
};

} // namespace Engine

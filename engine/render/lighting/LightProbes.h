#pragma once
// Baked light probes on a regular grid (tools/bake-light-probes writes them to content/lighting/): a
// probe of spherical harmonics at every grid point, read back at any point by trilinear interpolation
// between the eight probes around it; outside the grid the nearest face's probes hold. Loaded from a
// JSON asset and immutable afterwards, so any thread may read it.

#include "engine/math/SphericalHarmonicsL2.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class Archive;
class AssetDatabase;

class LightProbes
{
public:
    static constexpr int FloatsPerProbe = 27;

    // Probe (x, y, z) sits at origin + (x, y, z) * spacing; x runs fastest in `probes`.
    Vector3 origin{0.0f};
    Vector3 spacing{1.0f}; // metres between neighbours on each axis, above 0
    Vector3Int counts{1};  // probes on each axis, at least 1
    // Per probe the nine coefficients of red, then green, then blue (SphericalHarmonicsL2's form).
    std::vector<std::vector<float>> probes;

    void Serialize(Archive& archive);
    // False when the counts, the spacing or the probe records disagree.
    bool OnAfterDeserialize();

    // The stored asset at `path`, or null with `error` set when it is missing or malformed.
    static std::shared_ptr<LightProbes> Load(AssetDatabase& assets, const std::string& path, std::string& error);

    int ProbeCount() const { return counts.x * counts.y * counts.z; }
    SphericalHarmonicsL2 Probe(int x, int y, int z) const;
    SphericalHarmonicsL2 Interpolate(const Vector3& position) const;
};

} // namespace Engine

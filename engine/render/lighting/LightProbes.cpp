/*
 * Reads a probe grid from JSON, checks it, and blends its probes at a position. Load fills a fresh
 * object and returns it only when OnAfterDeserialize accepts it. Probe and Interpolate rely on
 * those checks when they index and divide.
 */
#include "engine/render/lighting/LightProbes.h"

#include "engine/serialization/Archive.h"
#include "engine/serialization/JsonAsset.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine
{

void LightProbes::Serialize(Archive& archive)
{
    archive.Field("origin", origin);
    archive.Field("spacing", spacing);
    archive.Field("counts", counts);
    archive.Field("probes", probes);
}

bool LightProbes::OnAfterDeserialize()
{
    if (counts.x < 1 || counts.y < 1 || counts.z < 1)
        return false;
    // Negated so that a NaN spacing, which fails the comparison, is refused too.
    if (!(spacing.x > 0.0f && spacing.y > 0.0f && spacing.z > 0.0f))
        return false;
    if (probes.size() != static_cast<size_t>(ProbeCount()))
        return false;
    for (const std::vector<float>& probe : probes)
        if (probe.size() != static_cast<size_t>(FloatsPerProbe) ||
            !std::all_of(probe.begin(), probe.end(), [](float v) { return std::isfinite(v); }))
            return false;
    return true;
}

std::shared_ptr<LightProbes> LightProbes::Load(AssetDatabase& assets, const std::string& path, std::string& error)
{
    auto result = std::make_shared<LightProbes>();
    try
    {
        ReadJsonAsset(assets, path, "LightProbes", *result);
        if (!result->OnAfterDeserialize())
        {
            error = "'" + path + "': the counts, spacing and probe records disagree";
            return nullptr;
        }
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return nullptr;
    }
    return result;
}

SphericalHarmonicsL2 LightProbes::Probe(int x, int y, int z) const
{
    // With counts (4, 3, 2), probe (1, 2, 1) is at 1 + 4 * (2 + 3 * 1) = 21 of 24.
    const size_t index = static_cast<size_t>(x + counts.x * (y + counts.y * z));
    const std::vector<float>& p = probes[index];
    SphericalHarmonicsL2 sh;
    for (int ch = 0; ch < 3; ++ch)
        for (int k = 0; k < SphericalHarmonicsL2::CoefficientCount; ++k)
            sh.c[ch][k] = p[static_cast<size_t>(ch * SphericalHarmonicsL2::CoefficientCount + k)];
    return sh;
}

SphericalHarmonicsL2 LightProbes::Interpolate(const Vector3& position) const
{
    if (probes.empty())
        return {};
    int base[3];
    float frac[3];
    for (int a = 0; a < 3; ++a)
    {
        // With origin 0, spacing 2 and 5 probes, position 7 gives cell 3.5, and position 100 is
        // held at cell 4.
        const float cell = std::clamp((position[a] - origin[a]) / spacing[a], 0.0f, static_cast<float>(counts[a] - 1));
        // The base stops one short of the last probe so that base + 1 exists: cell 4 of 5 probes
        // gives base 3 and fraction 1. An axis with one probe gives base 0 and fraction 0.
        base[a] = std::min(static_cast<int>(std::floor(cell)), std::max(counts[a] - 2, 0));
        frac[a] = counts[a] > 1 ? cell - static_cast<float>(base[a]) : 0.0f;
    }
    SphericalHarmonicsL2 result;
    for (int corner = 0; corner < 8; ++corner)
    {
        int at[3];
        float weight = 1.0f;
        for (int a = 0; a < 3; ++a)
        {
            // Bit a of the corner picks the lower or upper neighbour on axis a: corner 5 (binary
            // 101) steps in x and z but not in y. The eight weights add up to 1.
            const int step = (corner >> a) & 1;
            weight *= step ? frac[a] : 1.0f - frac[a];
            at[a] = std::min(base[a] + step, counts[a] - 1);
        }
        if (weight > 0.0f)
            result += Probe(at[0], at[1], at[2]) * weight;
    }
    return result;
}

} // namespace Engine

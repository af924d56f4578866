#pragma once
// Evaluates the scene's light probes for a surface direction, as the illuminated groups' shader does:
// samples at a point, packs the sample (SHData) and evaluates it. Keeps the packed sample and the last
// result in static storage, so it is for the main thread only and not for simultaneous callers.

#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/SHData.h"

#include "engine/math/Vector.h"

#include <array>

namespace Engine
{
class Renderer;
}

class LightProbeUtil
{
public:
    // The packed probe of the last evaluation, in SHData's order.
    static inline std::array<Engine::Vector4, 7> avCoeff{};
    // The last result (red, green, blue).
    static inline Engine::Vector3 vRGB{0.0f};

    // (1, 1, 1), changing nothing, when the renderer's scene has no probes; otherwise the probe light at
    // `vPos` for the direction `vNormal3` (not normalised).
    static Engine::Vector3 SampleLightProbes(const Engine::Vector3& vPos, const Engine::Renderer& r,
                                             const Engine::Vector3& vNormal3);
    static Engine::Vector3 SampleLightProbesUp(const Engine::Vector3& vPos, const Engine::Renderer& r);
};

/*
 * Runs one probe lookup through the same SHData packing and evaluation that merged elements use.
 * The upward variant only fixes the direction, so both overwrite the same static results.
 */
#include "Plugins/VelmoraBatcher/BatchGroups/IlluminatedGroups/LightProbeUtil.h"

#include "engine/render/components/Renderer.h"
#include "engine/render/lighting/LightProbeVolume.h"

Engine::Vector3 LightProbeUtil::SampleLightProbes(const Engine::Vector3& vPos, const Engine::Renderer& r,
                                                  const Engine::Vector3& vNormal3)
{
    const auto sample = Engine::LightProbeVolume::Sample(r.GetScene(), vPos);
    // Plain white here, unlike IlluminatedBatchElement, which falls back to the scene's ambient
    // colour.
    if (!sample)
        return Engine::Vector3(1.0f);
    const SHData packed = SHData::Pack(*sample);
    avCoeff = {packed.EngineSHAr, packed.EngineSHAg, packed.EngineSHAb, packed.EngineSHBr,
               packed.EngineSHBg, packed.EngineSHBb, packed.EngineSHC};
    vRGB = packed.Evaluate(vNormal3);
    return vRGB;
}

Engine::Vector3 LightProbeUtil::SampleLightProbesUp(const Engine::Vector3& vPos, const Engine::Renderer& r)
{
    return SampleLightProbes(vPos, r, Engine::Vector3(0.0f, 1.0f, 0.0f));
}

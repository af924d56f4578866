/*
 * Start copies the baked-lighting settings once, so later changes to the source are not followed.
 * Reset fills in only the target; the source has to be set separately.
 */
#include "GeneralTools/DevTools/StealLightmap.h"

#include "engine/core/GameObject.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(StealLightmap)

void StealLightmap::Serialize(Engine::Archive& archive)
{
    archive.Field("targetRenderer", targetRenderer);
    archive.Field("lightmappedObject", lightmappedObject);
}

void StealLightmap::Reset()
{
    targetRenderer = GetComponentInChildren<Engine::MeshRenderer>(true);
}

void StealLightmap::Start()
{
    Engine::MeshRenderer* target = targetRenderer.Get();
    const Engine::MeshRenderer* source = lightmappedObject.Get();
    if (target == nullptr || source == nullptr)
        return;
    // The index picks the lightmap and the scale-offset the region within it, so the two belong
    // together.
    target->LightmapIndex = source->LightmapIndex;
    target->LightmapScaleOffset = source->LightmapScaleOffset;
    target->UseLightProbes = source->UseLightProbes;
}

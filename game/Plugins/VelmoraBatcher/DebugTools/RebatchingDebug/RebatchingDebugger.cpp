/*
 * Loads a material named by the serialized path and recolours it on each late update from the
 * batcher's merge count.
 */
#include "Plugins/VelmoraBatcher/DebugTools/RebatchingDebug/RebatchingDebugger.h"

#include "Plugins/VelmoraBatcher/VMBatcherStats.h"

#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RebatchingDebugger)

void RebatchingDebugger::Serialize(Engine::Archive& archive)
{
    Engine::AssetPath path;
    archive.Field("targetMaterial", path);
    // An empty path keeps the material already set, such as one given through SetTargetMaterial.
    if (archive.IsReading() && !path.Empty())
        targetMaterial = Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(path.Path);
}

void RebatchingDebugger::LateUpdate()
{
    if (!targetMaterial)
        return;
    const bool merged = Velmora::Batcher::VMBatcherStats::DynamicBatchedMeshesLastFrame >= 1;
    // The colour is written to the shared material itself, so its other users change too.
    targetMaterial->SetColor("_BaseColor", merged ? Engine::Color{1, 0, 0, 1} : Engine::Color{1, 1, 1, 1});
}

/*
 * Wraps the shader loader's progressive warm-up in a routine that a caller can await as one step,
 * and that finishes without waiting when no loader is assigned.
 */
#include "Composition/ShaderWarmUpAction.h"

#include "Plugins/UltimateCelshadra/Tools/ShadersCollector/ShadersWarmupLoader.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ShaderWarmUpAction)

void ShaderWarmUpAction::Serialize(Engine::Archive& archive)
{
    archive.Field("shadersWarmupLoader", shadersWarmupLoader);
}

Engine::Routine ShaderWarmUpAction::OnLoadAction()
{
    if (auto* loader = shadersWarmupLoader.Get())
    {
        Engine::Routine warmUp = loader->WarmupProgressively();
        co_await warmUp;
    }
}

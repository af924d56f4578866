// Keeps the renderer's scene components registered in every program that links the engine:
// the engine is a static library, so nothing would otherwise pull their object files in. The
// linker is told to keep the symbol below (see engine/CMakeLists.txt).

#include "engine/controllers/FreeLookCamera.h"
#include "engine/core/ComponentType.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/ParticleSystemRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/render/components/TrailRenderer.h"

extern "C" const int birdtown_render_components;

namespace
{
int RegisterAll()
{
    Engine::ComponentRegistry::Get<Engine::Camera>();
    Engine::ComponentRegistry::Get<Engine::Light>();
    Engine::ComponentRegistry::Get<Engine::MeshFilter>();
    Engine::ComponentRegistry::Get<Engine::MeshRenderer>();
    Engine::ComponentRegistry::Get<Engine::FreeLookCamera>();
    Engine::ComponentRegistry::Get<Engine::ParticleSystem>();
    Engine::ComponentRegistry::Get<Engine::ParticleSystemRenderer>();
    Engine::ComponentRegistry::Get<Engine::LineRenderer>();
    Engine::ComponentRegistry::Get<Engine::TrailRenderer>();
    Engine::ComponentRegistry::Get<Engine::SkinnedMeshRenderer>();
    return 1;
}
} // namespace

extern "C" const int birdtown_render_components = RegisterAll();

#include "Actors/Modules/Hair/HairModule.h"

#include "Actors/Modules/Skins/ActorSkinModule.h"

#include "Actors/Scripts/ActorTexturePainter/ActorPaintable.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintableContainerModule.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/pipeline/CommandBuffer.h"
#include "engine/runtime/Runtime.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(HairModule)

void HairModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_hairData", _hairData);
    archive.Field("_paintable", _paintable);
    archive.Field("_colorFieldName", _colorFieldName);
}

void HairModule::InitializeModule()
{
    // Pooled actors initialise again; their hair stays as the player left it.
    if (_initialized)
        return;
    _initialized = true;
    SetupColor();
    SetupTexture();
}

void HairModule::SetupColor()
{
    ActorPaintable* paintable = _paintable.Get();
    if (paintable == nullptr)
        return;
    // The skin's body meshes show a hair colour of their own; the shell wears the same one, so a person
    // has one hair colour. The skin setuper dresses the actors before they start.
    if (_skinModule != nullptr && (_skinModule->SkinRuntime() || _skinModule->IsSetup()))
        _color = _skinModule->HairColor();
    else if (!_hairData.Colors.empty())
        _color =
            _hairData.Colors[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_hairData.Colors.size())))];
    else
        return;
    // The paint texture comes with the paintable's own copies of the materials, which must take the
    // colour rather than the shared ones every actor wears.
    paintable->PaintTexture();
    const auto& renderers = paintable->Renderers();
    Engine::Renderer* first = renderers.empty() ? nullptr : renderers.front().Get();
    if (first == nullptr)
        return;
    const int id = Engine::Shader::PropertyToID(_colorFieldName);
    for (const auto& material : first->SharedMaterials())
        if (material != nullptr)
            material->SetColor(id, _color);
}

void HairModule::SetupTexture()
{
    ActorPaintable* paintable = _paintable.Get();
    auto* renderSystem = GetRuntime().GetSubsystem<Engine::RenderSystem>();
    if (paintable == nullptr || renderSystem == nullptr || _hairData.HairPacks.empty())
        return;
    auto& assets = Engine::RenderWorld::Of(GetRuntime()).Assets();
    std::shared_ptr<Engine::Material> blit =
        _hairData.BlitMaterial.Empty() ? nullptr : assets.LoadMaterial(_hairData.BlitMaterial.Path);
    if (blit == nullptr)
    {
        Engine::Log::Error("[HairModule] Blit material {} is missing; the hair keeps its plain mask",
                           _hairData.BlitMaterial.Path);
        return;
    }
    const auto& paint = paintable->PaintTexture();
    const auto& copy = paintable->PaintTextureCopy();
    if (paint == nullptr || copy == nullptr)
    {
        Engine::Log::Error("[HairModule] {} keeps no copy of its paint; the hair keeps its plain mask",
                           paintable->GetGameObject().GetName());
        return;
    }
    static const int sourceId = Engine::Shader::PropertyToID("_Source");
    for (const HairPack& pack : _hairData.HairPacks)
    {
        if (pack.Hairs.empty())
            continue;
        const std::string& path =
            pack.Hairs[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(pack.Hairs.size())))];
        if (path.empty())
            continue;
        std::shared_ptr<Engine::Texture2D> hair = assets.LoadTexture(path);
        if (hair == nullptr)
        {
            Engine::Log::Error("[HairModule] Hair texture {} is missing", path);
            continue;
        }
        auto instance = std::make_shared<Engine::Material>(*blit);
        Engine::CommandBuffer commands("HairMask");
        commands.CopyTexture(paint, copy);
        instance->SetTexture(sourceId, copy);
        commands.Blit(hair, Engine::RenderTargetIdentifier(paint), instance);
        renderSystem->ExecuteCommandBuffer(commands);
    }
}

} // namespace Velmora::Actors

#include "Actors/Modules/Eyes/EyesColorModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(EyesColorModule)

void EyesColorModule::Serialize(Engine::Archive& archive)
{
    // Older templates keep the list under "_eyesData".
    if (archive.IsReading())
        archive.Field("_eyesData", _colors);
    archive.Field("eyesColorData", _colors);
    archive.Field("_irisColorName", _irisColorName);
    archive.Field("_irisRenderers", _irisRenderers);
}

void EyesColorModule::InitializeModule()
{
    if (_colors.empty())
    {
        Engine::Log::Warning("[EyesColorModule] No eye colours on {}", GetGameObject().GetName());
        return;
    }
    _colorIndex = Engine::Random::Range(0, static_cast<int>(_colors.size()));
    SetIrisColor(_colors[static_cast<size_t>(_colorIndex)]);
}

void EyesColorModule::SetIrisColor(const Engine::Color& color)
{
    for (const auto& renderer : _irisRenderers)
        if (renderer)
            SetIrisColor(*renderer, color);
}

void EyesColorModule::SetIrisColor(Engine::Renderer& renderer, const Engine::Color& color)
{
    // The town's one material of that colour: writing the shared one would colour every actor's eyes,
    // and a copy per iris would keep irises of one colour from drawing instanced.
    Engine::RenderAssets& assets = Engine::RenderWorld::Of(GetRuntime()).Assets();
    std::vector<std::shared_ptr<Engine::Material>> materials = renderer.SharedMaterials();
    for (std::shared_ptr<Engine::Material>& material : materials)
        if (material)
            material = assets.TintedMaterial(material, _irisColorName, color);
    renderer.SetSharedMaterials(std::move(materials));
}

} // namespace Velmora::Actors

#include "Actors/Modules/Skins/SkinColorModule.h"

#include "Actors/Modules/Scripts/BodyReferencesModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(SkinColorModule)

void SkinColorModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_colorFieldName", _colorFieldName);
    archive.Field("_colors", _colors);
    archive.Field("_skinMaterialNames", _skinMaterialNames);
}

bool SkinColorModule::IsSkinMaterial(const std::string& name) const
{
    // A material this module tinted before is named after its source with " (Instance)".
    for (const std::string& skin : _skinMaterialNames)
        if (name == skin || name == skin + " (Instance)")
            return true;
    return false;
}

void SkinColorModule::SetupColor()
{
    if (_colors.empty())
    {
        Engine::Log::Warning("[SkinColorModule] No skin colours on {}", GetGameObject().GetName());
        return;
    }
    if (_bodyReferences == nullptr)
        return;
    const Engine::Color& color =
        _colors[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_colors.size())))];
    // The skin renderers and every other renderer of the actor that shows a skin material (head, hands):
    // only their skin slots change, so eyes, teeth and clothes on the same renderer keep their colours.
    std::vector<Engine::Renderer*> renderers;
    for (const auto& renderer : _bodyReferences->SkinRenderers())
        if (renderer)
            renderers.push_back(renderer.Get());
    for (Engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<Engine::Renderer>(true))
        if (std::find(renderers.begin(), renderers.end(), renderer) == renderers.end())
            renderers.push_back(renderer);
    // One shared material per source and colour: actors that drew the same colour draw their parts
    // instanced, and writing it never colours an actor that drew another.
    Engine::RenderAssets& assets = Engine::RenderWorld::Of(GetRuntime()).Assets();
    for (Engine::Renderer* renderer : renderers)
    {
        std::vector<std::shared_ptr<Engine::Material>> materials = renderer->SharedMaterials();
        bool tinted = false;
        for (std::shared_ptr<Engine::Material>& material : materials)
            if (material && IsSkinMaterial(material->GetName()))
            {
                material = assets.TintedMaterial(material, _colorFieldName, color);
                tinted = true;
            }
        if (tinted)
            renderer->SetSharedMaterials(std::move(materials));
    }
}

} // namespace Velmora::Actors

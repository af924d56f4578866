#include "Actors/Modules/Skins/SkinColorModule.h"

#include "Actors/Modules/Scripts/BodyReferencesModule.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(SkinColorModule)

void SkinColorModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_colorFieldName", _colorFieldName);
    archive.Field("_colors", _colors);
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
    // Own instances: writing the shared materials would colour every actor that uses them.
    for (const auto& renderer : _bodyReferences->SkinRenderers())
        if (renderer)
            for (const std::shared_ptr<Engine::Material>& material : renderer->GetMaterials())
                if (material)
                    material->SetColor(_colorFieldName, color);
}

} // namespace Velmora::Actors

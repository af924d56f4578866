#include "Actors/Modules/Eyes/EyesColorModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/assets/Material.h"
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
    // Own instances: the shared material would colour every actor's eyes.
    for (const std::shared_ptr<Engine::Material>& material : renderer.GetMaterials())
        if (material)
            material->SetColor(_irisColorName, color);
}

} // namespace Velmora::Actors

/*
 * Puts one copy of each shared material back on the renderer, slot for slot, and does nothing when
 * no renderer is found.
 */
#include "Actors/Scripts/ActorTexturePainter/InstantiateMaterials.h"

#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <vector>

BIRDTOWN_REGISTER_COMPONENT(InstantiateMaterials)

void InstantiateMaterials::Serialize(Engine::Archive& archive)
{
    archive.Field("_renderer", _renderer);
}

void InstantiateMaterials::Awake()
{
    if (!_renderer)
        _renderer = GetComponent<Engine::Renderer>();
    Engine::Renderer* renderer = _renderer.Get();
    if (renderer == nullptr)
        return;
    std::vector<std::shared_ptr<Engine::Material>> copies;
    // An empty slot is copied as null, not dropped, so later copies keep the index of their
    // originals.
    for (const auto& material : renderer->SharedMaterials())
        copies.push_back(material != nullptr ? std::make_shared<Engine::Material>(*material) : nullptr);
    renderer->SetSharedMaterials(std::move(copies));
}

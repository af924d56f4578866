/*
 * Shows a photo on a card by setting it as the base map of its renderer's material. Without a
 * renderer or a material the call does nothing, and the card keeps its look.
 */
#include "Interactables/Polaroid/Photocard.h"

#include "GrabSystem/Grips/GripBase.h"

#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(Photocard)

void Photocard::Serialize(Engine::Archive& archive)
{
    archive.Field("_renderer", _renderer);
    archive.Field("_grip", _grip);
}

void Photocard::SetupPhoto(std::shared_ptr<Engine::Texture> texture)
{
    if (Engine::MeshRenderer* renderer = _renderer.Get())
        if (std::shared_ptr<Engine::Material> material = renderer->GetMaterial())
            material->SetTexture("_BaseMap", std::move(texture));
}

#pragma once
// The looks hair is made from: packs of mask textures (one random texture of each pack goes into an
// actor's starting mask, in pack order; an empty slot adds nothing), the hair colours, and the blit
// material that lays a pack's texture over the mask so far. Set in the actor template.

#include "engine/math/Color.h"
#include "engine/serialization/Archive.h"

#include <string>
#include <vector>

struct HairPack
{
    // Texture paths (PNG, without the extension); an empty path is an empty slot.
    std::vector<std::string> Hairs;

    void Serialize(Engine::Archive& archive) { archive.Field("_hairs", Hairs); }
};

struct HairData
{
    std::vector<HairPack> HairPacks;
    std::vector<Engine::Color> Colors;
    Engine::AssetPath BlitMaterial;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("_hairPacks", HairPacks);
        archive.Field("_colors", Colors);
        archive.Field("_blitMaterial", BlitMaterial);
    }
};

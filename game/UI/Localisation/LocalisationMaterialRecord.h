#pragma once
// One language's look of a text in a material preset: the language code, the font material and the font asset
// (empty: keep the text's font). Our text renderer draws every font with its own shader, so `Material` is kept as
// authored data only.

#include "engine/serialization/Archive.h"

struct LocalisationMaterialRecord
{
    int Language = 10;
    Engine::AssetPath Material;
    Engine::AssetPath FontAsset;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("Language", Language);
        archive.Field("Material", Material);
        archive.Field("FontAsset", FontAsset);
    }
};

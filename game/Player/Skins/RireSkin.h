#pragma once
// One entry of the bird's skin list: the paw material and the wings' two materials (body and silhouette).
// Plain scene data.

#include "GameSystems/PlayerLocalData/SkinType.h"

#include "engine/serialization/Archive.h"

struct RireSkin
{
    ::SkinType SkinType = ::SkinType::Default;
    // Material assets; an empty one leaves its slot empty.
    Engine::AssetPath PawMaterial;
    Engine::AssetPath WingMaterial;
    Engine::AssetPath WingSilhouetteMaterial;

    void Serialize(Engine::Archive& archive);
};

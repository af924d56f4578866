#pragma once
// A skin as one actor wears it: gender, left eye position, the loaded meshes by level of detail (shared by
// every copy of one skin) and the actor's own skin, hair and eye colours. Made by ActorSkinSetuper and
// held by the actor's ActorSkinModule; main thread.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <memory>
#include <vector>

namespace Engine
{
class Mesh;
}

namespace Velmora::Actors
{

struct ActorSkinRuntime
{
    bool IsMale = true;
    Engine::Vector3 LeftEyeBonePos{0.0f};
    // Slots not loaded stay null (the regular actors never load slot 0).
    std::shared_ptr<std::vector<std::shared_ptr<Engine::Mesh>>> LODMeshes =
        std::make_shared<std::vector<std::shared_ptr<Engine::Mesh>>>(4);
    Engine::Color SkinColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color HairColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color EyeColor{1.0f, 1.0f, 1.0f, 1.0f};

    std::shared_ptr<Engine::Mesh> Mesh(size_t slot) const
    {
        return LODMeshes && slot < LODMeshes->size() ? (*LODMeshes)[slot] : nullptr;
    }
};

} // namespace Velmora::Actors

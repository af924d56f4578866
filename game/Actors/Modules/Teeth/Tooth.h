#pragma once
// One tooth of an actor's mouth: its collider (off once broken), its visible mesh and where its loose
// copy appears. Set in the actor template.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

struct Tooth
{
    Engine::Ref<Engine::Collider> Collider;
    Engine::Ref<Engine::MeshFilter> MeshFilter;
    Engine::Ref<Engine::MeshRenderer> MeshRenderer;
    Engine::Ref<Engine::Transform> SpawnPoint;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("Collider", Collider);
        archive.Field("MeshFilter", MeshFilter);
        archive.Field("MeshRenderer", MeshRenderer);
        archive.Field("SpawnPoint", SpawnPoint);
    }
};

} // namespace Velmora::Actors

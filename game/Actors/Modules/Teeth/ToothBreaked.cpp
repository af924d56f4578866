/*
 * Gives a loose tooth the look of the broken one by handing the mesh and material to the
 * components its template refers to.
 */
#include "Actors/Modules/Teeth/ToothBreaked.h"

#include "GrabSystem/Pickup.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ToothBreaked)

void ToothBreaked::Serialize(Engine::Archive& archive)
{
    archive.Field("_pickup", _pickup);
    archive.Field("_meshFilter", _meshFilter);
    archive.Field("_meshRenderer", _meshRenderer);
    archive.Field("_rigidbody", _rigidbody);
}

void ToothBreaked::Initialize(std::shared_ptr<Engine::Mesh> mesh, std::shared_ptr<Engine::Material> material)
{
    // Mesh and material are applied independently, so a null argument or an unset reference skips
    // that one alone. Both pointers are moved on, leaving no share of them here.
    if (Engine::MeshFilter* filter = _meshFilter.Get(); filter != nullptr && mesh)
        filter->SetSharedMesh(std::move(mesh));
    if (Engine::MeshRenderer* renderer = _meshRenderer.Get(); renderer != nullptr && material)
        renderer->SetSharedMaterial(std::move(material));
}

} // namespace Velmora::Actors

/*
 * Turns the serialized primitive name or mesh path into a mesh the first time one is asked for.
 * Reading new data drops the held mesh and marks it unresolved, while a mesh set in code counts as
 * resolved, so Resolve won't overwrite it.
 */
#include "engine/render/components/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/PrimitiveMeshes.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::Serialize(Archive& archive)
{
    archive.Field("primitive", _primitive);
    archive.Field("mesh", _meshPath);
    if (archive.IsReading())
    {
        if (!_primitive.empty() && !PrimitiveMeshes::Parse(_primitive))
            archive.Fail("primitive",
                         "unknown primitive '" + _primitive + "' (Cube, Sphere, Capsule, Cylinder, Plane or Quad)");
        if (!_primitive.empty() && !_meshPath.Empty())
            archive.Fail("mesh", "give a primitive or a mesh, not both");
        _resolved = false;
        _ownCopy = false;
        _mesh.reset();
    }
}

void MeshFilter::Resolve() const
{
    if (_resolved)
        return;
    // Marked before loading, so a failed load leaves the mesh null and isn't tried again on each
    // call.
    _resolved = true;
    RenderAssets& assets = RenderWorld::Of(GetRuntime()).Assets();
    if (auto type = PrimitiveMeshes::Parse(_primitive))
        _mesh = assets.Primitive(*type);
    else if (!_meshPath.Empty())
        _mesh = assets.LoadMesh(_meshPath.Path);
}

const std::shared_ptr<Mesh>& MeshFilter::SharedMesh() const
{
    Resolve();
    return _mesh;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh)
{
    _resolved = true;
    // A mesh handed in may be shared with others, so the next GetMesh clones it before giving it
    // out for editing.
    _ownCopy = false;
    _mesh = std::move(mesh);
}

std::shared_ptr<Mesh> MeshFilter::GetMesh()
{
    Resolve();
    if (_mesh && !_ownCopy)
    {
        _mesh = _mesh->Clone();
        _ownCopy = true;
    }
    return _mesh;
}

} // namespace Engine

/*
 * Registers an occluder with the culling system while it is enabled and finds the mesh it is drawn
 * with. The system asks for Mesh once, at registration, so a mesh set later counts only after the
 * occluder is enabled again.
 */
#include "Plugins/ColorCulling/ColorCullingOccluder.h"

#include "Plugins/ColorCulling/ColorCullingSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/PrimitiveMeshes.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ColorCullingOccluder)

void ColorCullingOccluder::Construct(ColorCullingSystem* colorCullingSystem)
{
    _colorCullingSystem = colorCullingSystem;
}

void ColorCullingOccluder::Serialize(Engine::Archive& archive)
{
    archive.Field("Mesh", _meshName);
}

std::shared_ptr<Engine::Mesh> ColorCullingOccluder::Mesh() const
{
    // A mesh given by SetMesh or loaded earlier wins over the scene name.
    if (_mesh)
        return _mesh;
    if (!_meshName.empty())
    {
        Engine::RenderAssets& assets = Engine::RenderWorld::Of(GetRuntime()).Assets();
        if (auto primitive = Engine::PrimitiveMeshes::Parse(_meshName))
            _mesh = assets.Primitive(*primitive);
        else
            _mesh = assets.LoadMesh(_meshName);
        if (!_mesh)
            Engine::Log::Error("[ColorCullingOccluder] '{}': mesh '{}' could not be loaded", GetGameObject().GetName(),
                               _meshName);
        // A failed load returns null without trying the MeshFilter; as nothing was cached, the
        // next call loads again.
        return _mesh;
    }
    // Not cached, so a later call sees the filter's current mesh.
    if (const auto* filter = GetComponent<Engine::MeshFilter>())
        return filter->SharedMesh();
    return nullptr;
}

void ColorCullingOccluder::OnEnable()
{
    if (ColorCullingSystem* system = _colorCullingSystem.Get())
        system->RegisterOccluder(*this);
    else
        Engine::Log::Warning("[ColorCullingOccluder] '{}' has no colour culling system; it hides nothing",
                             GetGameObject().GetName());
}

void ColorCullingOccluder::OnDisable()
{
    if (ColorCullingSystem* system = _colorCullingSystem.Get())
        system->RemoveOccluder(*this);
}

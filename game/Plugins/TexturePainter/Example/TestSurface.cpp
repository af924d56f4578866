/*
 * Prepares an object so that paint shows on it alone. Awake gives the renderer a private material
 * copy before BaseMeshPaintable wakes, and CreateRenderTexture binds the cleared paint texture to
 * that copy, while GetPaintableMeshes supplies the geometry. Missing components are tolerated: the
 * binding is skipped, or the mesh list is empty.
 */
#include "Plugins/TexturePainter/Example/TestSurface.h"

#include "Plugins/TexturePainter/Utils/PaintingUtils.h"

#include "engine/core/GameObject.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/Renderer.h"

namespace Velmora::TexturePainter::Example
{

BIRDTOWN_REGISTER_COMPONENT(TestSurface)

void TestSurface::Awake()
{
    _renderer = GetComponent<Engine::Renderer>();
    _meshFilter = GetComponent<Engine::MeshFilter>();
    // Without its own copy, binding the paint texture would show this surface's paint on every
    // object that shares the material.
    if (Engine::Renderer* renderer = _renderer.Get(); renderer != nullptr && renderer->SharedMaterial() != nullptr)
        renderer->SetSharedMaterial(std::make_shared<Engine::Material>(*renderer->SharedMaterial()));
    // The texture made on waking is bound to the renderer found above.
    BaseMeshPaintable::Awake();
}

std::vector<std::shared_ptr<Engine::Mesh>> TestSurface::GetPaintableMeshes()
{
    if (const Engine::MeshFilter* filter = _meshFilter.Get(); filter != nullptr && filter->SharedMesh() != nullptr)
        return {filter->SharedMesh()};
    return {};
}

std::shared_ptr<Engine::RenderTexture> TestSurface::CreateRenderTexture()
{
    Engine::RenderTextureDescriptor descriptor;
    descriptor.Width = 1024;
    descriptor.Height = 1024;
    descriptor.ColorFormat = Engine::TextureFormat::RGBA32;
    descriptor.DepthBits = 0;
    auto texture = std::make_shared<Engine::RenderTexture>(descriptor, GetGameObject().GetName() + " paint");
    // A new render texture has no defined content, and strokes are added to whatever is there, so
    // it is cleared before its first use.
    PaintingUtils::ClearRenderTexture(GetRuntime(), texture, {1.0f, 1.0f, 1.0f, 0.0f});
    if (Engine::Renderer* renderer = _renderer.Get(); renderer != nullptr && renderer->SharedMaterial() != nullptr)
        renderer->SharedMaterial()->SetTexture("_BaseMap", texture);
    return texture;
}

} // namespace Velmora::TexturePainter::Example

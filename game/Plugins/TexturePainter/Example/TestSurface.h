#pragma once
// A surface to try brushes on: paints its mesh filter's shared mesh into a 1024 x 1024 RGBA texture cleared
// to transparent white and shown through its renderer's own copy of its material, as "_BaseMap". An example
// of the painter package; no game code uses it. Main thread only.

#include "Plugins/TexturePainter/BaseMeshPaintable.h"

#include "engine/core/Ref.h"

namespace Engine
{
class MeshFilter;
class Renderer;
} // namespace Engine

namespace Velmora::TexturePainter::Example
{

class TestSurface final : public BaseMeshPaintable
{
public:
    void Awake() override;

protected:
    std::vector<std::shared_ptr<Engine::Mesh>> GetPaintableMeshes() override;
    std::shared_ptr<Engine::RenderTexture> CreateRenderTexture() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<Engine::MeshFilter> _meshFilter;
};

} // namespace Velmora::TexturePainter::Example

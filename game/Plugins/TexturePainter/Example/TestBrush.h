#pragma once
// The painter package's example brush: every physics step it casts a ray along its forward axis and paints a
// dab at the hit's texture coordinate on any paintable it meets, continuing the stroke while it stays within the
// segment limit; when the ray leaves the paintable the registration ends and its brush material copy is freed.
// Main thread only.

#include "Plugins/TexturePainter/Data/UvStroke.h"
#include "Plugins/TexturePainter/Painter.h"

#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <memory>

namespace Engine
{
class Material;
}

namespace Velmora::TexturePainter
{

class TestBrush final : public Painter
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    BasePaintable* CurrentPaintable() const { return _currentPaintable.Get(); }
    const std::shared_ptr<Engine::Material>& CurrentMaterial() const { return _currentMaterial; }

    Engine::AssetPath paintMaterial;
    int targetLayers = 0;
    float drawDistance = 0.0f; // world units
    UvStrokeSettings stroke;

private:
    void EndPaintingCurrent();

    std::shared_ptr<Engine::Material> _baseMaterial;
    Engine::Ref<BasePaintable> _currentPaintable;
    std::shared_ptr<Engine::Material> _currentMaterial;
    UvStroke _stroke;
};

} // namespace Velmora::TexturePainter

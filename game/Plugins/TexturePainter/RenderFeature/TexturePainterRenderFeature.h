#pragma once
// The painting registry: which painters currently paint which paintable. It queues the painting pass
// only while something is registered, so a frame without painting costs nothing. Instance() is the
// feature most recently created by a pipeline (null before any or once it is destroyed); painters
// read it. Owned by the render pipeline; main thread only.

#include "Plugins/TexturePainter/RenderFeature/PaintingMap.h"
#include "Plugins/TexturePainter/RenderFeature/PaintingPass.h"

#include "engine/render/pipeline/RenderFeature.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class Runtime;
}

namespace Velmora::TexturePainter
{

class BasePaintable;
class Painter;

class TexturePainterRenderFeature : public Engine::RenderFeature
{
public:
    explicit TexturePainterRenderFeature(Engine::Runtime& runtime);
    ~TexturePainterRenderFeature() override;

    static TexturePainterRenderFeature* Instance();

    void Create() override;
    void AddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData& data) override;

    // False (the existing registration kept) when the pair is registered already.
    bool AddPaintingInstance(std::shared_ptr<const PaintingInstance> paintingInstance);
    // Nothing when the pair is not registered.
    void RemovePaintingInstance(int32_t paintableId, int32_t painterId);
    void RemovePaintingInstance(const PaintingInstance& paintingInstance);
    bool IsPainting(const Painter& painter, const BasePaintable& paintable) const;
    // Empties Instance()'s map; the pass stays queued until the next removal.
    static void ClearAll();

    // Whether the painting pass is queued for cameras.
    bool IsPassQueued() const { return _active; }
    const PaintingMap& PaintingInstances() const { return *_paintingInstances; }

private:
    Engine::Runtime& _runtime;
    std::shared_ptr<PaintingMap> _paintingInstances;
    bool _active = false;
    std::unique_ptr<PaintingPass> _paintingPass;
};

} // namespace Velmora::TexturePainter

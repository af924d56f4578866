#pragma once
// Base of everything that leaves paint: starts and ends one registration per paintable with the
// painting registry and raises OnBeginPainting / OnEndPainting. Its id is fixed when it starts (or
// at its first painting, should that come first). A registration stays until the painter ends it;
// until then the painting pass redraws the surface every frame with the brush material's current
// properties. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class Material;
}

namespace Velmora::TexturePainter
{

class BasePaintable;
class TexturePainterRenderFeature;

class Painter : public Engine::Behaviour
{
public:
    void Start() override;

    int32_t Id() const { return _id; }
    // Whether `painter` holds a registration on `paintable` in the current registry.
    static bool IsPainting(const Painter& painter, const BasePaintable& paintable);

    Engine::Event<> OnBeginPainting;
    Engine::Event<> OnEndPainting;

protected:
    // Registers this painter on `paintableTarget` with `paintMaterial`; nothing when it already is
    // (the first registration's material stays).
    void BeginPainting(BasePaintable& paintableTarget, std::shared_ptr<Engine::Material> paintMaterial);
    // Removes the registration, tells the surface and raises OnEndPainting.
    void EndCurrentPainting(BasePaintable& paintableTarget);
    // The registry, taken again when the pipeline made a new one; null without a painting feature.
    TexturePainterRenderFeature* Registry();

    TexturePainterRenderFeature* _painter = nullptr;

private:
    void TakeRegistryAndId();

    int32_t _id = 0;
};

} // namespace Velmora::TexturePainter

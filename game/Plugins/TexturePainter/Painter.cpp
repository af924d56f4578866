/*
 * Ties a painter to the registry of the current render feature. BeginPainting adds a registration,
 * then tells the surface and the painter's own listeners; EndCurrentPainting takes it back in the
 * same order. Both go through Registry(), which refreshes the feature pointer and makes sure the
 * id is set before either is used.
 */
#include "Plugins/TexturePainter/Painter.h"

#include "Plugins/TexturePainter/BasePaintable.h"
#include "Plugins/TexturePainter/Data/PaintingInstance.h"
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"
#include "Plugins/TexturePainter/Utils/IDGenerator.h"

#include "engine/core/Log.h"

namespace Velmora::TexturePainter
{

void Painter::Start()
{
    TakeRegistryAndId();
}

void Painter::TakeRegistryAndId()
{
    _painter = TexturePainterRenderFeature::Instance();
    // Only the unset value 0 is replaced, so a painter keeps its id when it moves to a new
    // registry.
    if (_id == 0)
        _id = IDGenerator::GetNext();
}

TexturePainterRenderFeature* Painter::Registry()
{
    // A caller may paint before this painter's first frame (the container makes the shared painter
    // as the scene installs); it then takes its id now instead of registering under id 0.
    if (_id == 0 || _painter != TexturePainterRenderFeature::Instance())
        TakeRegistryAndId();
    return _painter;
}

bool Painter::IsPainting(const Painter& painter, const BasePaintable& paintable)
{
    auto* registry = TexturePainterRenderFeature::Instance();
    return registry != nullptr && registry->IsPainting(painter, paintable);
}

void Painter::BeginPainting(BasePaintable& paintableTarget, std::shared_ptr<Engine::Material> paintMaterial)
{
    auto* registry = Registry();
    if (registry == nullptr)
    {
        Engine::Log::Warning("[Painter] No painting render feature: nothing is painted");
        return;
    }
    // A repeated call stops here, so OnBeginDraw and the event run once per registration.
    if (registry->IsPainting(*this, paintableTarget))
        return;
    // Registering comes first, so IsPainting is already true when the surface and the listeners
    // are told.
    registry->AddPaintingInstance(std::make_shared<PaintingInstance>(*this, paintableTarget, std::move(paintMaterial)));
    paintableTarget.OnBeginDraw(*this);
    OnBeginPainting();
}

void Painter::EndCurrentPainting(BasePaintable& paintableTarget)
{
    // The two notifications below run even without a registry or a matching registration.
    if (auto* registry = Registry())
        registry->RemovePaintingInstance(paintableTarget.Id(), _id);
    paintableTarget.OnEndDraw(*this);
    OnEndPainting();
}

} // namespace Velmora::TexturePainter

/*
 * Keeps the registrations in a two-level map and lets the painting pass read the same map. Create
 * makes a fresh map and pass and publishes the feature for Instance(). Adding a registration sets
 * _active, the removal that empties the map clears it, and AddRenderPasses queues the pass only
 * while it is set.
 */
#include "Plugins/TexturePainter/RenderFeature/TexturePainterRenderFeature.h"

#include "Plugins/TexturePainter/BasePaintable.h"
#include "Plugins/TexturePainter/Data/PaintingInstance.h"
#include "Plugins/TexturePainter/Painter.h"

namespace Velmora::TexturePainter
{

namespace
{
// Does not own the feature; Create sets it and the destructor resets it.
TexturePainterRenderFeature* LatestFeature = nullptr;
} // namespace

TexturePainterRenderFeature::TexturePainterRenderFeature(Engine::Runtime& runtime)
    : RenderFeature("TexturePainterRenderFeature"), _runtime(runtime),
      _paintingInstances(std::make_shared<PaintingMap>())
{
}

TexturePainterRenderFeature::~TexturePainterRenderFeature()
{
    // A newer feature may have taken this place already, and destroying an older one must not
    // unpublish it.
    if (LatestFeature == this)
        LatestFeature = nullptr;
}

TexturePainterRenderFeature* TexturePainterRenderFeature::Instance()
{
    return LatestFeature;
}

void TexturePainterRenderFeature::Create()
{
    // The pass is built on the new map, so both sides go on sharing one. Registrations in the old
    // map are not carried over.
    _paintingInstances = std::make_shared<PaintingMap>();
    _paintingPass = std::make_unique<PaintingPass>(_runtime, _paintingInstances);
    _active = false;
    LatestFeature = this;
}

void TexturePainterRenderFeature::AddRenderPasses(Engine::RenderPassQueue& queue, const Engine::RenderingData& /*data*/)
{
    if (_active && _paintingPass != nullptr)
        queue.EnqueuePass(*_paintingPass);
}

bool TexturePainterRenderFeature::AddPaintingInstance(std::shared_ptr<const PaintingInstance> paintingInstance)
{
    if (paintingInstance == nullptr)
        return false;
    // Indexing creates the paintable's list on its first registration.
    PaintingList& list = (*_paintingInstances)[paintingInstance->Id.PaintableId];
    _active = true;
    return list.try_emplace(paintingInstance->Id.PainterId, std::move(paintingInstance)).second;
}

void TexturePainterRenderFeature::RemovePaintingInstance(int32_t paintableId, int32_t painterId)
{
    auto entry = _paintingInstances->find(paintableId);
    if (entry == _paintingInstances->end() || entry->second.erase(painterId) == 0)
        return;
    // An emptied list must go, because the test below counts lists and not registrations. With
    // painters 5 and 6 on paintable 2, removing 5 changes nothing else; removing 6 erases the
    // entry and, if it was the last, stops the pass.
    if (entry->second.empty())
        _paintingInstances->erase(entry);
    if (_paintingInstances->empty())
        _active = false;
}

void TexturePainterRenderFeature::RemovePaintingInstance(const PaintingInstance& paintingInstance)
{
    RemovePaintingInstance(paintingInstance.Id.PaintableId, paintingInstance.Id.PainterId);
}

bool TexturePainterRenderFeature::IsPainting(const Painter& painter, const BasePaintable& paintable) const
{
    auto entry = _paintingInstances->find(paintable.Id());
    return entry != _paintingInstances->end() && entry->second.contains(painter.Id());
}

void TexturePainterRenderFeature::ClearAll()
{
    if (LatestFeature != nullptr)
        LatestFeature->_paintingInstances->clear();
}

} // namespace Velmora::TexturePainter

/*
 * Turns a screen point into hits by testing the draw-ordered entries that CanvasTree::Collect
 * fills in for the canvas on the same object. An entry must pass its flags and its clip before the
 * graphic's own test runs. Hits are appended and the caller's vector is never cleared, so one
 * vector can gather several canvases.
 */
#include "engine/ui/events/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(GraphicRaycaster)

Canvas* GraphicRaycaster::GetCanvas() const
{
    return GetGameObject().GetComponent<Canvas>();
}

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results)
{
    Canvas* canvas = GetCanvas();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled())
        return;
    static thread_local std::vector<CanvasTree::Entry> entries;
    CanvasTree::Collect(*canvas, entries);
    const IUiEventCamera* camera = canvas->EventCamera();
    const int sortingOrder = canvas->RootCanvas().GetSortingOrder();
    // Walks backwards because later entries draw on top. The index is signed so that an empty list
    // starts at -1 and skips the loop.
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i)
    {
        const CanvasTree::Entry& entry = entries[static_cast<size_t>(i)];
        Graphic& graphic = *entry.Target;
        if (!graphic.GetRaycastTarget() || !entry.BlocksRaycasts)
            continue;
        if (entry.Clipped && !entry.Clip.Contains(screenPoint))
            continue;
        if (!graphic.Raycast(screenPoint, camera))
            continue;
        RaycastResult result;
        result.Object = &graphic.GetGameObject();
        result.HitGraphic = &graphic;
        result.SortingOrder = sortingOrder;
        // Hits on entries 4 and 1 are reported with depths 4, then 1.
        result.Depth = i;
        result.ScreenPosition = screenPoint;
        results.push_back(result);
    }
}

} // namespace Engine

/*
 * Flattens a canvas's active subtree into a list of graphics, parents before children and siblings
 * in child order. Collect seeds the walk with what the groups above the canvas contribute, then
 * Visit carries alpha, raycast blocking and the clip rectangle downwards, updating them at each
 * object. ScreenBounds turns a mask's rectangle into the screen-space clip.
 */
#include "engine/ui/CanvasTree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponentCast.h"
#include "engine/ui/widgets/Mask.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Passed by value, so what an object changes reaches its descendants but not its siblings.
struct WalkState
{
    float Alpha = 1.0f;
    bool Blocks = true;
    bool Clipped = false;
    Rect Clip;
};

Rect Intersect(const Rect& a, const Rect& b)
{
    float xMin = std::max(a.XMin(), b.XMin());
    float yMin = std::max(a.YMin(), b.YMin());
    // Taking the maximum with the lower edge makes disjoint rectangles collapse to zero size
    // rather than invert: 0 to 10 against 20 to 30 gives 20 to 20.
    float xMax = std::max(xMin, std::min(a.XMax(), b.XMax()));
    float yMax = std::max(yMin, std::min(a.YMax(), b.YMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void Visit(const GameObject& object, WalkState state, const IUiEventCamera* camera,
           std::vector<CanvasTree::Entry>& entries)
{
    for (const auto& component : object.Components())
    {
        auto* group = ComponentAs<CanvasGroup>(*component);
        if (group == nullptr || !group->IsEnabled() || group->IsPendingDestroy())
            continue;
        if (group->GetIgnoreParentGroups())
        {
            // Drops what was inherited before this group's own values apply: 0.5 from above and
            // 0.8 here give 0.8.
            state.Alpha = 1.0f;
            state.Blocks = true;
        }
        state.Alpha *= group->GetAlpha();
        state.Blocks = state.Blocks && group->GetBlocksRaycasts();
    }

    Mask* mask = FirstComponentAs<Mask>(object);
    bool masking = mask != nullptr && mask->IsEnabled();
    if (Graphic* graphic = FirstComponentAs<Graphic>(object); graphic != nullptr && graphic->IsEnabled())
    {
        // Recorded before this object's mask is applied, so a mask clips its descendants but not
        // its own graphic.
        CanvasTree::Entry entry;
        entry.Target = graphic;
        entry.Alpha = state.Alpha;
        entry.BlocksRaycasts = state.Blocks;
        entry.Hidden = masking && !mask->GetShowMaskGraphic();
        entry.Clipped = state.Clipped;
        entry.Clip = state.Clip;
        entries.push_back(entry);
    }
    if (masking)
    {
        if (auto* rect = object.GetComponent<RectTransform>())
        {
            Rect bounds = CanvasTree::ScreenBounds(*rect, camera);
            // Nested masks narrow the clip, so a child shows only where all the rectangles above
            // it overlap.
            state.Clip = state.Clipped ? Intersect(state.Clip, bounds) : bounds;
            state.Clipped = true;
        }
    }
    const Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
    {
        const GameObject& child = transform.GetChild(i)->GetGameObject();
        // The object's own flag is enough, since the walk only gets here through active ancestors.
        if (child.ActiveSelf())
            Visit(child, state, camera, entries);
    }
}
} // namespace

void CanvasTree::Collect(Canvas& canvas, std::vector<Entry>& entries)
{
    entries.clear();
    const GameObject& root = canvas.GetGameObject();
    if (!root.ActiveInHierarchy())
        return;
    WalkState state;
    // Groups above the canvas still reach it.
    if (const Transform* parent = root.GetTransform().GetParent())
    {
        // Starts at the parent because Visit applies the canvas object's own groups; starting at
        // the root would count them twice, turning 0.5 into 0.25.
        state.Alpha = CanvasGroup::EffectiveAlpha(parent->GetGameObject());
        state.Blocks = CanvasGroup::AllowsRaycasts(parent->GetGameObject());
    }
    Visit(root, state, canvas.EventCamera(), entries);
}

Rect CanvasTree::ScreenBounds(const RectTransform& rect, const IUiEventCamera* camera)
{
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Inverted infinite bounds let the first corner set both ends. A rotated rectangle yields the
    // upright box around its corners.
    Vector2 min(Mathf::Infinity);
    Vector2 max(-Mathf::Infinity);
    for (const Vector3& corner : corners)
    {
        Vector2 p = RectTransformUtility::WorldToScreenPoint(camera, corner);
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

} // namespace Engine

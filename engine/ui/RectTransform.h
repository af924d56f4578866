#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle by anchors, pivot,
// sizeDelta and anchoredPosition; the object's Transform carries the resulting local position,
// rotation and scale. One per UI object; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <optional>
#include <vector>

namespace Engine
{

// Anchors (0..1 fractions of the parent, min and max corner) say which part of the parent the
// element follows; sizeDelta is the size beyond the anchor span; anchoredPosition is the pivot's
// offset from the anchor reference point. Local rect space has its origin at the pivot.
// anchoredPosition stays fixed when anchors, pivot or the parent's rectangle change (the Transform's
// local position follows); writing the Transform's local position or reparenting changes it.
class RectTransform final : public Component
{
public:
    static constexpr bool UniqueComponent = true;

    enum class Axis
    {
        Horizontal = 0,
        Vertical = 1,
    };
    enum class Edge
    {
        Left,
        Right,
        Top,
        Bottom,
    };

    const Vector2& GetAnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& value);
    const Vector2& GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& value);
    // Both anchors at once.
    void SetAnchors(const Vector2& anchorMin, const Vector2& anchorMax);
    const Vector2& GetPivot() const { return _pivot; }
    void SetPivot(const Vector2& value);
    const Vector2& GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& value);
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& value);
    // Lower-left corner relative to the lower-left anchor, upper-right corner relative to the upper-right anchor.
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(const Vector2& value);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(const Vector2& value);

    // In local space (origin at the pivot).
    Rect GetRect() const;
    Vector2 GetSize() const { return GetRect().Size(); }
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Sets the size on one axis keeping the anchors (layout groups and fitters use these).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's RectTransform, or null at a root.
    RectTransform* GetParentRect() const;

    // Applies pending anchor changes of the parents to the Transform; the canvas calls it every frame.
    void SyncSubtree();

    void Serialize(Archive& archive) override;

private:
    Vector2 ParentSize() const;
    // The parent's rectangle in its own local space; none at a root.
    std::optional<Rect> ParentLocalRect() const;
    void EnsureSynced() const;
    // The same for a parent rectangle already known (null: no parent RectTransform), so that a walk down
    // the tree works each rectangle out once instead of again for every element below it.
    Rect RectIn(const Rect* parentRect) const;
    Vector2 ReferenceIn(const Rect* parentRect) const;
    void EnsureSyncedIn(const Rect* parentRect) const;
    void SyncSubtreeIn(const Rect* parentRect);
    // The RectTransform of the child transform at `index`, or null. The sync walk runs every frame, so
    // what it found is kept by index and looked up again only for a slot whose child changed, whose
    // RectTransform went, or that had none.
    RectTransform* ChildRectAt(int index, Transform& child);
    template <typename F> void Change(F&& change);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{100.0f};

    // The anchor reference point (parent-local) the Transform's position was last matched to.
    mutable Vector2 _reference{0.0f};
    mutable const void* _syncedParent = nullptr;
    mutable bool _initialised = false;
    // anchoredPosition given before the first match (scene data or code), applied then.
    mutable bool _hasPendingAnchored = false;
    mutable Vector2 _pendingAnchored{0.0f};

    struct ChildRect
    {
        const Transform* Child = nullptr;
        Ref<RectTransform> Rect;
    };
    std::vector<ChildRect> _childRects;
};

} // namespace Engine

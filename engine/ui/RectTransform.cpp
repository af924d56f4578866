/*
 * Works out a UI rectangle from its anchors, pivot and sizeDelta, and keeps the Transform's local
 * position in step with it. Rectangles are computed on demand from the parents down and are not
 * stored; what is stored is the anchor reference point last matched, so anchoredPosition is the
 * local position minus that point. Setters that alter the layout go through Change, which syncs
 * before and after the edit and then walks the children. A position given before the first sync
 * waits as a pending value until there is a reference to add it to.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <vector>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(RectTransform)

RectTransform* RectTransform::GetParentRect() const
{
    Transform* parent = GetTransform().GetParent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const
{
    RectTransform* parent = GetParentRect();
    return parent != nullptr ? parent->GetRect().Size() : Vector2(0.0f);
}

Rect RectTransform::RectIn(const Rect* parentRect) const
{
    Vector2 parentSize = parentRect != nullptr ? parentRect->Size() : Vector2(0.0f);
    // Example: in a parent 200 wide, anchors 0 to 1 and a sizeDelta of -20 give a width of 180,
    // and a pivot of 0.5 puts the left edge at -90. Without a parent rectangle the size is
    // sizeDelta alone.
    Vector2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    Vector2 min = -_pivot * size;
    return {min.x, min.y, size.x, size.y};
}

std::optional<Rect> RectTransform::ParentLocalRect() const
{
    RectTransform* parent = GetParentRect();
    return parent != nullptr ? std::optional<Rect>(parent->GetRect()) : std::nullopt;
}

Rect RectTransform::GetRect() const
{
    // The parent's rectangle comes from its own GetRect, so one call climbs the whole chain of
    // parent rectangles; tree walks use RectIn with a known parent instead.
    const std::optional<Rect> parentRect = ParentLocalRect();
    return RectIn(parentRect ? &*parentRect : nullptr);
}

Vector2 RectTransform::ReferenceIn(const Rect* parentRect) const
{
    if (parentRect == nullptr)
        return Vector2(0.0f);
    // The pivot picks the point between the two anchors. With a parent spanning -100 to 100,
    // anchors 0.25 and 0.75 and a pivot of 0, the fraction is 0.25 and the reference is -50.
    Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentRect->Min() + parentRect->Size() * anchor;
}

// Const for the sake of the getters, yet it can write the Transform's position and the mutable
// sync state.
void RectTransform::EnsureSynced() const
{
    const std::optional<Rect> parentRect = ParentLocalRect();
    EnsureSyncedIn(parentRect ? &*parentRect : nullptr);
}

void RectTransform::EnsureSyncedIn(const Rect* parentRect) const
{
    Transform& transform = GetTransform();
    const void* parent = transform.GetParent();
    Vector2 reference = ReferenceIn(parentRect);
    Vector3 local = transform.GetLocalPosition();
    Vector3 wanted = local;
    // The first match has no old reference to compare with: a pending anchored position is placed
    // from the new reference, and otherwise the Transform stays where it is and its offset becomes
    // the anchored position.
    if (!_initialised)
    {
        if (_hasPendingAnchored)
            wanted = Vector3(reference + _pendingAnchored, local.z);
        _initialised = true;
        _hasPendingAnchored = false;
    }
    else if (parent == _syncedParent && reference != _reference)
        wanted = Vector3(Vector2(local) + (reference - _reference), local.z);
    _reference = reference;
    _syncedParent = parent;
    if (wanted != local)
        transform.SetLocalPosition(wanted);
}

template <typename F> void RectTransform::Change(F&& change)
{
    // Settles a pending position, a new parent or a moved parent rectangle against the old values
    // first, so that the second sync sees only the shift caused by this edit. The children follow
    // last, because their references depend on this rectangle.
    EnsureSynced();
    change();
    EnsureSynced();
    SyncSubtree();
}

void RectTransform::SyncSubtree()
{
    const std::optional<Rect> parentRect = ParentLocalRect();
    SyncSubtreeIn(parentRect ? &*parentRect : nullptr);
}

void RectTransform::SyncSubtreeIn(const Rect* parentRect)
{
    EnsureSyncedIn(parentRect);
    // Syncing moves positions only: the rectangles, which follow anchors and sizes, stay as they are.
    const Rect rect = RectIn(parentRect);
    Transform& transform = GetTransform();
    // A child without a RectTransform ends the walk on its branch, since nothing below it has a
    // parent rectangle through it.
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (RectTransform* child = ChildRectAt(i, *transform.GetChild(i)))
            child->SyncSubtreeIn(&rect);
}

RectTransform* RectTransform::ChildRectAt(int index, Transform& child)
{
    if (_childRects.size() < static_cast<size_t>(index) + 1)
        _childRects.resize(static_cast<size_t>(index) + 1);
    ChildRect& slot = _childRects[static_cast<size_t>(index)];
    // The stored address is only compared; the Ref tells whether the component found earlier still
    // exists.
    if (slot.Child == &child)
        if (RectTransform* known = slot.Rect.Get())
            return known;
    RectTransform* found = child.GetGameObject().GetComponent<RectTransform>();
    slot = {&child, found};
    return found;
}

void RectTransform::SetAnchorMin(const Vector2& value)
{
    if (value != _anchorMin)
        Change([&] { _anchorMin = value; });
}

void RectTransform::SetAnchorMax(const Vector2& value)
{
    if (value != _anchorMax)
        Change([&] { _anchorMax = value; });
}

void RectTransform::SetAnchors(const Vector2& anchorMin, const Vector2& anchorMax)
{
    if (anchorMin != _anchorMin || anchorMax != _anchorMax)
        Change(
            [&]
            {
                _anchorMin = anchorMin;
                _anchorMax = anchorMax;
            });
}

void RectTransform::SetPivot(const Vector2& value)
{
    if (value != _pivot)
        Change([&] { _pivot = value; });
}

void RectTransform::SetSizeDelta(const Vector2& value)
{
    if (value != _sizeDelta)
        Change([&] { _sizeDelta = value; });
}

Vector2 RectTransform::GetAnchoredPosition() const
{
    // Answers from the pending value without syncing, so that a mere read does not fix the element
    // to the parent it has at that moment.
    if (!_initialised && _hasPendingAnchored)
        return _pendingAnchored;
    EnsureSynced();
    return Vector2(GetTransform().GetLocalPosition()) - _reference;
}

void RectTransform::SetAnchoredPosition(const Vector2& value)
{
    if (!_initialised)
    {
        _hasPendingAnchored = true;
        _pendingAnchored = value;
    }
    // On a first call this applies the value just made pending; later it refreshes _reference,
    // which the new position is built from.
    EnsureSynced();
    Transform& transform = GetTransform();
    Vector3 local = transform.GetLocalPosition();
    Vector3 wanted(_reference + value, local.z);
    if (wanted != local)
        transform.SetLocalPosition(wanted);
}

Vector2 RectTransform::GetOffsetMin() const
{
    return GetAnchoredPosition() - _sizeDelta * _pivot;
}

Vector2 RectTransform::GetOffsetMax() const
{
    return GetAnchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(const Vector2& value)
{
    // Moves the lower-left corner and leaves the upper-right one. With pivot 0.5, anchored
    // position 0 and sizeDelta 100 the offsets are -50 and 50; setting -30 gives an offset of 20,
    // anchored position 10 and sizeDelta 80, so the upper one is still 50.
    Vector2 offset = value - GetOffsetMin();
    Vector2 anchored = GetAnchoredPosition() + offset * (Vector2(1.0f) - _pivot);
    SetSizeDelta(_sizeDelta - offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(const Vector2& value)
{
    // The mirror case: the pivot share of the offset moves the anchored position, which keeps the
    // lower-left corner in place while the size grows by the whole offset.
    Vector2 offset = value - GetOffsetMax();
    Vector2 anchored = GetAnchoredPosition() + offset * _pivot;
    SetSizeDelta(_sizeDelta + offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const
{
    Rect r = GetRect();
    corners[0] = {r.XMin(), r.YMin(), 0.0f};
    corners[1] = {r.XMin(), r.YMax(), 0.0f};
    corners[2] = {r.XMax(), r.YMax(), 0.0f};
    corners[3] = {r.XMax(), r.YMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const
{
    // World placement depends on every rectangle above: bring those up to date first, outermost first.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r != nullptr; r = r->GetParentRect())
        chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->EnsureSynced();
    GetLocalCorners(corners);
    const Transform& transform = GetTransform();
    for (int i = 0; i < 4; ++i)
        corners[i] = transform.TransformPoint(corners[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    int i = static_cast<int>(axis);
    Vector2 sizeDelta = _sizeDelta;
    // Takes the part the anchors already span off the wanted size. In a parent 200 wide with
    // anchors 0.25 and 0.75 the span is 100, so a size of 150 needs a sizeDelta of 50.
    sizeDelta[i] = size - ParentSize()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 anchorMin = _anchorMin;
    Vector2 anchorMax = _anchorMax;
    // Both anchors meet on this axis, so the span is zero and sizeDelta is the full size; the
    // other axis keeps its anchors, size and position.
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    SetAnchors(anchorMin, anchorMax);
    Vector2 sizeDelta = _sizeDelta;
    sizeDelta[axis] = size;
    SetSizeDelta(sizeDelta);
    Vector2 anchored = GetAnchoredPosition();
    // Measured from the edge to the pivot, inwards being negative at the top and right. Inset 10,
    // size 50 and pivot 0.5 give 35 from the left edge and -35 from the right.
    anchored[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    SetAnchoredPosition(anchored);
}

void RectTransform::Serialize(Archive& archive)
{
    archive.Field("anchorMin", _anchorMin);
    archive.Field("anchorMax", _anchorMax);
    archive.Field("pivot", _pivot);
    archive.Field("sizeDelta", _sizeDelta);
    if (archive.IsReading())
    {
        if (archive.Has("anchoredPosition"))
        {
            Vector2 anchored(0.0f);
            archive.Field("anchoredPosition", anchored);
            // Loaded positions wait for the next sync, when the anchors read above and the parent
            // of that time give the reference; clearing _initialised makes that sync count as a
            // first match.
            _hasPendingAnchored = true;
            _pendingAnchored = anchored;
            _initialised = false;
        }
        else
            archive.Claim("anchoredPosition");
    }
    else
    {
        Vector2 anchored = GetAnchoredPosition();
        archive.Field("anchoredPosition", anchored);
    }
}

} // namespace Engine

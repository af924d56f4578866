/*
 * Moves a content rectangle behind a viewport by drag, wheel or normalized position. These moves
 * end in SetContentPosition, which holds back locked axes, clamps, and raises OnValueChanged only
 * when the position really changes. Bounds supplies the measurements: it brings both rectangles
 * into the viewport's local space, where clamping and normalizing compare edges. A drag measures
 * from the start points taken in OnBeginDrag, and LateUpdate clamps again while no drag runs.
 */
#include "engine/ui/widgets/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"

#include <algorithm>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ScrollRect)

std::span<const std::pair<ScrollMovementType, const char*>> EnumNames(ScrollMovementType)
{
    // Static, because the returned span only points at the table; the argument merely picks the
    // overload.
    static constexpr std::pair<ScrollMovementType, const char*> names[] = {
        {ScrollMovementType::Unrestricted, "Unrestricted"},
        {ScrollMovementType::Clamped, "Clamped"},
    };
    return names;
}

RectTransform* ScrollRect::GetViewport() const
{
    if (RectTransform* viewport = _viewport.Get())
        return viewport;
    return GetGameObject().GetComponent<RectTransform>();
}

// The content's world corners are taken into viewport space, so rotated content counts with its
// enclosing box. False means that content or viewport is missing and the outputs hold nothing
// usable.
bool ScrollRect::Bounds(Rect& content, Rect& view) const
{
    RectTransform* contentRect = _content.Get();
    RectTransform* viewport = GetViewport();
    if (contentRect == nullptr || viewport == nullptr)
        return false;
    view = viewport->GetRect();
    Vector3 corners[4];
    contentRect->GetWorldCorners(corners);
    Vector2 min(Mathf::Infinity), max(-Mathf::Infinity);
    for (const Vector3& corner : corners)
    {
        Vector3 local = viewport->GetTransform().InverseTransformPoint(corner);
        min = glm::min(min, Vector2(local));
        max = glm::max(max, Vector2(local));
    }
    content = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
    // Content smaller than the view counts as view-sized, grown around its pivot.
    Vector2 pivot = contentRect->GetPivot();
    for (int axis = 0; axis < 2; ++axis)
    {
        float grow = view.Size()[axis] - content.Size()[axis];
        if (grow > 0.0f)
        {
            // With view height 100, content height 60 and pivot y 1, lo lies 40 below the real
            // bottom: the top edge stays, so short content hugs the top. A pivot of 0.5 adds 20 on
            // each side.
            float lo = content.Min()[axis] - grow * pivot[axis];
            if (axis == 0)
                content = {lo, content.y, view.width, content.height};
            else
                content = {content.x, lo, content.width, view.height};
        }
    }
    return true;
}

// Shifts the content bounds by the proposed move and takes back a gap at either edge. With view
// 0..100 and content 0..300 at anchored position 0, asking for -250 puts the far edge at 50, so 50
// is added and -200 comes back.
Vector2 ScrollRect::ClampOffset(const Vector2& anchoredPosition) const
{
    Rect content, view;
    RectTransform* contentRect = _content.Get();
    if (_movementType != ScrollMovementType::Clamped || !Bounds(content, view) || contentRect == nullptr)
        return anchoredPosition;
    Vector2 delta = anchoredPosition - contentRect->GetAnchoredPosition();
    Vector2 result = anchoredPosition;
    for (int axis = 0; axis < 2; ++axis)
    {
        float min = content.Min()[axis] + delta[axis];
        float max = content.Max()[axis] + delta[axis];
        // Bounds made the content at least view-sized, so a gap can open on one side only.
        if (min > view.Min()[axis])
            result[axis] -= min - view.Min()[axis];
        else if (max < view.Max()[axis])
            result[axis] += view.Max()[axis] - max;
    }
    return result;
}

void ScrollRect::SetContentPosition(Vector2 anchoredPosition)
{
    RectTransform* content = _content.Get();
    if (content == nullptr)
        return;
    Vector2 current = content->GetAnchoredPosition();
    // Locked axes return to their present value before the clamp, so the clamp may still move them
    // to cover the view.
    if (!_horizontal)
        anchoredPosition.x = current.x;
    if (!_vertical)
        anchoredPosition.y = current.y;
    anchoredPosition = ClampOffset(anchoredPosition);
    // LateUpdate comes here again and again; without this test listeners would be called though
    // nothing moved.
    if (anchoredPosition == current)
        return;
    content->SetAnchoredPosition(anchoredPosition);
    OnValueChanged.Invoke(GetNormalizedPosition());
}

Vector2 ScrollRect::GetNormalizedPosition() const
{
    Rect content, view;
    if (!Bounds(content, view))
        return Vector2(0.0f);
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        float range = content.Size()[axis] - view.Size()[axis];
        // View 0..100 over content -50..250 has range 200 and gives 50 / 200 = 0.25; content that
        // fits the view gives 0.
        result[axis] = range > 0.0f ? Mathf::Clamp01((view.Min()[axis] - content.Min()[axis]) / range) : 0.0f;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position)
{
    Rect content, view;
    RectTransform* contentRect = _content.Get();
    if (!Bounds(content, view) || contentRect == nullptr)
        return;
    Vector2 anchored = contentRect->GetAnchoredPosition();
    for (int axis = 0; axis < 2; ++axis)
    {
        float range = content.Size()[axis] - view.Size()[axis];
        // The formula of GetNormalizedPosition turned round: 0.25 with range 200 wants the
        // content's low edge 50 before the view's.
        float wantedMin = view.Min()[axis] - Mathf::Clamp01(position[axis]) * std::max(range, 0.0f);
        anchored[axis] += wantedMin - content.Min()[axis];
    }
    SetContentPosition(anchored);
}

// Measured against the viewport, not the content, so the result does not shift as the content
// moves.
bool ScrollRect::LocalPoint(const Vector2& screenPoint, Vector2& local) const
{
    RectTransform* viewport = GetViewport();
    if (viewport == nullptr)
        return false;
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>(true);
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport, screenPoint,
                                                                    canvas ? canvas->EventCamera() : nullptr, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    RectTransform* content = _content.Get();
    // From the press, so the content keeps under the finger for the threshold's pixels too.
    if (!IsActiveAndEnabled() || content == nullptr || !LocalPoint(eventData.PressPosition, _pointerStart))
        return;
    _contentStart = content->GetAnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    Vector2 local;
    if (!_dragging || !IsActiveAndEnabled() || !LocalPoint(eventData.Position, local))
        return;
    // Counted from the start of the drag, not from the last event: a finger that went past a
    // clamped edge must come back that far before the content moves again.
    SetContentPosition(_contentStart + (local - _pointerStart));
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    RectTransform* content = _content.Get();
    if (!IsActiveAndEnabled() || content == nullptr)
        return;
    Vector2 delta = eventData.ScrollDelta;
    // A wheel over a view that only scrolls sideways moves it sideways.
    if (!_vertical && _horizontal && delta.x == 0.0f)
        delta.x = delta.y;
    // Turning the wheel away from the player brings what is above into view: the content moves down.
    SetContentPosition(content->GetAnchoredPosition() + Vector2(-delta.x, -delta.y) * _scrollSensitivity);
}

void ScrollRect::LateUpdate()
{
    // Content that changed size may leave the view uncovered.
    if (RectTransform* content = _content.Get(); content != nullptr && !_dragging)
        SetContentPosition(content->GetAnchoredPosition());
}

void ScrollRect::Serialize(Archive& archive)
{
    archive.Field("content", _content);
    archive.Field("viewport", _viewport);
    archive.Field("horizontal", _horizontal);
    archive.Field("vertical", _vertical);
    archive.Field("movementType", _movementType);
    archive.Field("scrollSensitivity", _scrollSensitivity);
}

} // namespace Engine

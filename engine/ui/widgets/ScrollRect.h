#pragma once
// A scroll view: dragging in the viewport or turning the wheel over it moves the content along the
// allowed axes, clamped so the content covers the viewport. Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IScrollHandler.h"

#include "engine/core/Behaviour.h"

#include <span>
#include <utility>

namespace Engine
{

class RectTransform;

enum class ScrollMovementType
{
    Unrestricted,
    Clamped,
};
std::span<const std::pair<ScrollMovementType, const char*>> EnumNames(ScrollMovementType);

// normalizedPosition is 0..1 per axis, 0 at the left and bottom. OnValueChanged follows every move.
// Put a Mask on the viewport to clip the content.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    Event<Vector2> OnValueChanged;

    RectTransform* GetContent() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The own rectangle when none is set.
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool GetHorizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool GetVertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    ScrollMovementType GetMovementType() const { return _movementType; }
    void SetMovementType(ScrollMovementType type) { _movementType = type; }
    // UI units per wheel step.
    float GetScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void LateUpdate() override;
    void Serialize(Archive& archive) override;

private:
    // Content and viewport bounds in the viewport's local space.
    bool Bounds(Rect& content, Rect& view) const;
    void SetContentPosition(Vector2 anchoredPosition);
    Vector2 ClampOffset(const Vector2& anchoredPosition) const;
    bool LocalPoint(const Vector2& screenPoint, Vector2& local) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    ScrollMovementType _movementType = ScrollMovementType::Clamped;
    float _scrollSensitivity = 20.0f;
    bool _dragging = false;
    Vector2 _pointerStart{0.0f};
    Vector2 _contentStart{0.0f};
};

} // namespace Engine

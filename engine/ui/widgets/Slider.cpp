/*
 * Keeps a number between two limits and shows it through the anchors of a fill and a handle.
 * Pointer presses and drags become a normalized position in UpdateDrag, then a value, which Set
 * clamps, stores, draws and reports. Drawing runs the other way, from the value to 0..1 to
 * anchors, with Axis and Reversed mapping the direction both ways. Pressed state and tint come
 * from Selectable, whose handlers must be called first.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Image.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Slider)

std::span<const std::pair<SliderDirection, const char*>> EnumNames(SliderDirection)
{
    static constexpr std::pair<SliderDirection, const char*> names[] = {
        {SliderDirection::LeftToRight, "LeftToRight"},
        {SliderDirection::RightToLeft, "RightToLeft"},
        {SliderDirection::BottomToTop, "BottomToTop"},
        {SliderDirection::TopToBottom, "TopToBottom"},
    };
    return names;
}

float Slider::ClampValue(float value) const
{
    float lo = std::min(_minValue, _maxValue);
    float hi = std::max(_minValue, _maxValue);
    float v = Mathf::Clamp(value, lo, hi);
    if (_wholeNumbers)
        v = Mathf::RoundToEven(v);
    return v;
}

float Slider::GetValue() const
{
    return _wholeNumbers ? Mathf::RoundToEven(_value) : _value;
}

void Slider::Set(float value, bool notify)
{
    float clamped = ClampValue(value);
    // Compared after clamping, so pushing further against a limit neither redraws nor notifies.
    if (clamped == _value)
        return;
    _value = clamped;
    // Drawn before the event, so listeners find the fill and handle already at the new value.
    UpdateVisuals();
    if (notify)
        OnValueChanged.Invoke(_value);
}

float Slider::GetNormalizedValue() const
{
    // Equal limits leave no range to divide by, so the slider rests at its start.
    if (Mathf::Approximately(_minValue, _maxValue))
        return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, GetValue());
}

void Slider::SetNormalizedValue(float normalized)
{
    SetValue(Mathf::Lerp(_minValue, _maxValue, normalized));
}

void Slider::SetMinValue(float value)
{
    _minValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value)
{
    _maxValue = value;
    Set(_value, true);
    // Set returns early if the value still fits, yet its share of the range has changed: 5 in
    // 0..10 stands at 0.5, in 0..20 at 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole)
{
    _wholeNumbers = whole;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction)
{
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect)
{
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    _handleRect = rect;
    UpdateVisuals();
}

int Slider::Axis() const
{
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const
{
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals()
{
    const float n = GetNormalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = _fillRect.Get())
    {
        Vector2 anchorMin(0.0f), anchorMax(1.0f);
        // A Filled image keeps the full area and shows the value by its fill amount; other fills
        // are resized through their anchors. With n 0.25 the fill spans 0..0.25, or 0.75..1 when
        // reversed.
        Image* image = fill->GetGameObject().GetComponent<Image>();
        if (image != nullptr && image->GetType() == ImageType::Filled)
            image->SetFillAmount(n);
        else if (Reversed())
            anchorMin[axis] = 1.0f - n;
        else
            anchorMax[axis] = n;
        fill->SetAnchors(anchorMin, anchorMax);
    }
    if (RectTransform* handle = _handleRect.Get())
    {
        Vector2 anchorMin(0.0f), anchorMax(1.0f);
        // Both anchors meet in one point on the sliding axis, so the handle moves without being
        // stretched along it; across it, the anchors span the whole parent.
        anchorMin[axis] = anchorMax[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(anchorMin, anchorMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData)
{
    // Positions map onto the area the fill or handle moves in: their parent, or the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* handle = _handleRect.Get())
        area = handle->GetParentRect();
    if (area == nullptr)
        if (RectTransform* fill = _fillRect.Get())
            area = fill->GetParentRect();
    if (area == nullptr)
        area = GetGameObject().GetComponent<RectTransform>();
    if (area == nullptr)
        return;
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>(true);
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.Position,
                                                                  canvas ? canvas->EventCamera() : nullptr, local))
        return;
    Rect rect = area->GetRect();
    const int axis = Axis();
    float size = rect.Size()[axis];
    // An area without extent has no positions to map and would divide by zero below.
    if (size <= 0.0f)
        return;
    // With the low edge at -100 and size 200, local 50 gives 0.75, or 0.25 when reversed. Fingers
    // beyond the area hold the end value.
    float t = Mathf::Clamp01((local[axis] - rect.Min()[axis]) / size);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    // The base call comes first so the pressed state is set before the value jumps to the touched
    // point.
    Selectable::OnPointerDown(eventData);
    if (IsActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (IsActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData)
{
    // The knob follows the finger from the first pixel.
    eventData.UseDragThreshold = false;
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Assigned directly rather than through Set, so enabling corrects the value without raising
    // OnValueChanged.
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::Serialize(Archive& archive)
{
    Selectable::Serialize(archive);
    archive.Field("fillRect", _fillRect);
    archive.Field("handleRect", _handleRect);
    archive.Field("direction", _direction);
    archive.Field("minValue", _minValue);
    archive.Field("maxValue", _maxValue);
    archive.Field("wholeNumbers", _wholeNumbers);
    archive.Field("value", _value);
    // Clamped only after the fields are read, because ClampValue needs the loaded limits and
    // wholeNumbers. Nothing is drawn here; OnEnable does that.
    if (archive.IsReading())
        _value = ClampValue(_value);
}

} // namespace Engine

/*
 * Converts a pointer's place over a background rectangle into an input vector, where 1 on an axis
 * means the rectangle's edge. OnPointerDown claims one pointer, moves the background to it for
 * types other than Fixed and passes on to OnDrag, which computes the input and places the handle.
 * Release, reached by pointer up or by disabling, clears both and undoes what the type changed.
 * Horizontal and Vertical read the stored input, snapped if asked.
 */
#include "engine/ui/widgets/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"

#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Joystick)

std::span<const std::pair<JoystickAxisOptions, const char*>> EnumNames(JoystickAxisOptions)
{
    static constexpr std::pair<JoystickAxisOptions, const char*> names[] = {
        {JoystickAxisOptions::Both, "Both"},
        {JoystickAxisOptions::Horizontal, "Horizontal"},
        {JoystickAxisOptions::Vertical, "Vertical"},
    };
    return names;
}

std::span<const std::pair<JoystickType, const char*>> EnumNames(JoystickType)
{
    static constexpr std::pair<JoystickType, const char*> names[] = {
        {JoystickType::Fixed, "Fixed"},
        {JoystickType::Floating, "Floating"},
        {JoystickType::Dynamic, "Dynamic"},
    };
    return names;
}

RectTransform* Joystick::Background() const
{
    // The fallback to the joystick's own rectangle is for measuring only. Code that moves or hides
    // the background uses _background directly, so the joystick's own object is left alone.
    if (RectTransform* background = _background.Get())
        return background;
    return GetGameObject().GetComponent<RectTransform>();
}

void Joystick::SetBackground(RectTransform* background)
{
    _background = background;
    if (background != nullptr)
        _fixedPosition = background->GetAnchoredPosition();
}

void Joystick::SetType(JoystickType type)
{
    _type = type;
    if (RectTransform* background = _background.Get())
    {
        // Puts the background back at its home position; a floating one then stays hidden until a
        // press.
        background->SetAnchoredPosition(_fixedPosition);
        background->GetGameObject().SetActive(type != JoystickType::Floating);
    }
}

float Joystick::ScreenScale() const
{
    RectTransform* background = Background();
    // Measures how long one local unit is in world space, so a canvas scaled by 2 gives 2. A
    // collapsed scale returns 1, because callers divide by the result.
    Vector3 a = background->GetTransform().TransformPoint(Vector3(0.0f));
    Vector3 b = background->GetTransform().TransformPoint(Vector3(1.0f, 0.0f, 0.0f));
    float scale = Magnitude(Vector2(b - a));
    return scale > 0.0f ? scale : 1.0f;
}

float Joystick::Snap(float value, int axis) const
{
    if (value == 0.0f)
        return 0.0f;
    float sign = value > 0.0f ? 1.0f : -1.0f;
    if (_axisOptions != JoystickAxisOptions::Both)
        return sign;
    // Eight directions: an axis counts when the input points within 67.5 degrees of it.
    float angle = Angle(_input, Vector2(0.0f, 1.0f));
    // Angles are measured from straight up. An input of (0.5, 0.5) is at 45 degrees and counts on
    // both axes; (0.1, 1) is at about 6 degrees, so the horizontal gives 0 and the vertical 1.
    if (axis == 0)
        return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

float Joystick::Horizontal() const
{
    return _snapX ? Snap(_input.x, 0) : _input.x;
}

float Joystick::Vertical() const
{
    return _snapY ? Snap(_input.y, 1) : _input.y;
}

void Joystick::OnPointerDown(PointerEventData& eventData)
{
    // While one pointer holds the stick, a second press cannot take it over.
    if (IsHeld())
        return;
    _pointerId = eventData.PointerId;
    RectTransform* background = _background.Get();
    if (_type != JoystickType::Fixed && background != nullptr)
    {
        // The stick comes to the finger.
        if (RectTransform* parent = background->GetParentRect())
        {
            Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>(true);
            Vector3 world;
            if (RectTransformUtility::ScreenPointToWorldPointInRectangle(
                    *parent, eventData.Position, canvas ? canvas->EventCamera() : nullptr, world))
            {
                Vector3 local = parent->GetTransform().InverseTransformPoint(world);
                Vector3 current = background->GetTransform().GetLocalPosition();
                // Only x and y follow the pointer; the old z keeps the background's depth.
                background->GetTransform().SetLocalPosition({local.x, local.y, current.z});
            }
        }
        background->GetGameObject().SetActive(true);
    }
    // A press counts as the first drag, so input and handle respond before the pointer moves.
    OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData)
{
    if (eventData.PointerId != _pointerId)
        return;
    RectTransform* background = Background();
    const float scale = ScreenScale();
    Vector3 centreWorld = background->GetTransform().TransformPoint(Vector3(background->GetRect().Center(), 0.0f));
    Vector2 centre(centreWorld.x, centreWorld.y);
    // Half the size in world units, per axis. A 200x200 background at scale 2 has a radius of 200,
    // so a pointer 100 to the right of the centre gives an input of 0.5.
    Vector2 radius = background->GetRect().Size() * 0.5f * scale;
    if (radius.x <= 0.0f || radius.y <= 0.0f)
        return;
    Vector2 input = (eventData.Position - centre) / radius;
    if (_axisOptions == JoystickAxisOptions::Horizontal)
        input.y = 0.0f;
    else if (_axisOptions == JoystickAxisOptions::Vertical)
        input.x = 0.0f;
    float magnitude = Magnitude(input);
    if (magnitude <= _deadZone)
        input = Vector2(0.0f);
    else if (_type == JoystickType::Dynamic && magnitude > _moveThreshold && _background)
    {
        // Drag the stick along so the finger stays at the threshold.
        Vector2 move = input / magnitude * (magnitude - _moveThreshold) * (radius / scale);
        background->SetAnchoredPosition(background->GetAnchoredPosition() + move);
        // Only the excess moves the background: with a threshold of 1, a magnitude of 1.5 and a
        // local radius of 100, it shifts by 50 and the input is cut back to 1. Dividing the radius
        // by scale returns it to the local units of anchored positions.
        input = input / magnitude * _moveThreshold;
    }
    // Without this a diagonal such as (1, 1) would have length 1.41; it becomes about (0.71,
    // 0.71).
    if (_limitToUnitLength && Magnitude(input) > 1.0f)
        input = Normalize(input);
    _input = input;
    if (RectTransform* handle = _handle.Get())
    {
        Vector2 drawn = input;
        // Limits only where the handle is drawn; the stored input keeps its full length.
        if (Magnitude(drawn) > _handleRange)
            drawn = Normalize(drawn) * _handleRange;
        handle->SetAnchoredPosition(drawn * (radius / scale));
    }
}

void Joystick::Release()
{
    _pointerId = kNoPointer;
    _input = Vector2(0.0f);
    if (RectTransform* handle = _handle.Get())
        handle->SetAnchoredPosition(Vector2(0.0f));
    if (_type == JoystickType::Floating)
        if (RectTransform* background = _background.Get())
            background->GetGameObject().SetActive(false);
    if (_type == JoystickType::Dynamic)
        if (RectTransform* background = _background.Get())
            background->SetAnchoredPosition(_fixedPosition);
}

void Joystick::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.PointerId == _pointerId)
        Release();
}

void Joystick::Start()
{
    // The home position must be recorded before SetType, which writes it back to the background.
    if (RectTransform* background = _background.Get())
        _fixedPosition = background->GetAnchoredPosition();
    SetType(_type);
}

void Joystick::OnDisable()
{
    // Without this, a stick disabled while held would keep its last input and refuse new presses.
    if (IsHeld())
        Release();
}

void Joystick::Serialize(Archive& archive)
{
    archive.Field("background", _background);
    archive.Field("handle", _handle);
    archive.Field("handleRange", _handleRange);
    archive.Field("deadZone", _deadZone);
    archive.Field("axisOptions", _axisOptions);
    archive.Field("snapX", _snapX);
    archive.Field("snapY", _snapY);
    archive.Field("joystickType", _type);
    archive.Field("moveThreshold", _moveThreshold);
    archive.Field("limitToUnitLength", _limitToUnitLength);
}

} // namespace Engine

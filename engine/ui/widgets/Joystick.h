#pragma once
// The on-screen movement stick of touch controls: the holding finger's offset from the stick's
// centre in radii, per axis, with dead zone, axis options and snapping. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

#include <span>
#include <utility>

namespace Engine
{

class RectTransform;

enum class JoystickAxisOptions
{
    Both,
    Horizontal,
    Vertical,
};
std::span<const std::pair<JoystickAxisOptions, const char*>> EnumNames(JoystickAxisOptions);

enum class JoystickType
{
    Fixed,
    Floating,
    Dynamic,
};
std::span<const std::pair<JoystickType, const char*>> EnumNames(JoystickType);

// The input is not limited to length 1 unless limitToUnitLength is set; the drawn handle stops at
// handleRange radii. Snapping gives -1, 0 or 1 by the input's direction (eight ways with both axes).
// Fixed sticks stay put; floating ones appear where the finger lands; dynamic ones also follow a
// finger past moveThreshold radii.
class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler
{
public:
    // Raw input per axis (after the dead zone and axis options), in radii.
    Vector2 GetInput() const { return _input; }
    // The axes with their snapping applied when it is on.
    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    bool IsHeld() const { return _pointerId != kNoPointer; }

    void SetBackground(RectTransform* background);
    void SetHandle(RectTransform* handle) { _handle = handle; }
    void SetDeadZone(float radii) { _deadZone = std::max(0.0f, radii); }
    void SetHandleRange(float radii) { _handleRange = std::max(0.0f, radii); }
    void SetAxisOptions(JoystickAxisOptions options) { _axisOptions = options; }
    void SetSnap(bool x, bool y)
    {
        _snapX = x;
        _snapY = y;
    }
    void SetType(JoystickType type);
    void SetMoveThreshold(float radii) { _moveThreshold = std::max(0.0f, radii); }
    void SetLimitToUnitLength(bool limit) { _limitToUnitLength = limit; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Start() override;
    void OnDisable() override;
    void Serialize(Archive& archive) override;

private:
    static constexpr int kNoPointer = -1000;
    RectTransform* Background() const;
    float Snap(float value, int axis) const;
    void Release();
    // Screen pixels per unit of the background's parent space.
    float ScreenScale() const;

    Ref<RectTransform> _background;
    Ref<RectTransform> _handle;
    float _handleRange = 1.0f;
    float _deadZone = 0.0f;
    JoystickAxisOptions _axisOptions = JoystickAxisOptions::Both;
    bool _snapX = false;
    bool _snapY = false;
    JoystickType _type = JoystickType::Fixed;
    float _moveThreshold = 1.0f;
    bool _limitToUnitLength = false;

    Vector2 _input{0.0f};
    Vector2 _fixedPosition{0.0f};
    int _pointerId = kNoPointer;
};

} // namespace Engine

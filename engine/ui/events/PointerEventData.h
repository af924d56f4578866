#pragma once
// What the event system knows about one pointer (a touch finger, or the mouse as pointer -1),
// handed to the pointer handlers of UI objects. The objects are weak references: a handler may
// destroy what it was told about. Owned by the EventSystem, one per pointer; main thread only.

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/events/RaycastResult.h"

#include <vector>

namespace Engine
{

class GameObject;

class PointerEventData
{
public:
    static constexpr int MousePointerId = -1;

    // Finger id of a touch (from the input system), or MousePointerId.
    int PointerId = MousePointerId;
    // Screen pixels, origin bottom left.
    Vector2 Position{0.0f};
    // Movement since the previous frame.
    Vector2 Delta{0.0f};
    Vector2 PressPosition{0.0f};
    Vector2 ScrollDelta{0.0f};

    // Topmost UI element under the pointer now, and at the press.
    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;
    // The object that took the enter, the press (down or click handler), the raw object pressed,
    // and the one that takes drags.
    Ref<GameObject> PointerEnter;
    Ref<GameObject> PointerPress;
    Ref<GameObject> RawPointerPress;
    Ref<GameObject> PointerDrag;
    // Objects the pointer is inside, innermost last.
    std::vector<Ref<GameObject>> Hovered;

    bool EligibleForClick = false;
    bool Dragging = false;
    bool UseDragThreshold = true;
    bool IsPressed = false;

    // Handlers may mark an event as used; the event system resets it before each event.
    void Use() { _used = true; }
    bool IsUsed() const { return _used; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

} // namespace Engine

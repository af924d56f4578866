#pragma once
// A pointer pressed on this object moved past the drag threshold.
// Implemented by UI components; the EventSystem calls it on the main thread.

namespace Engine
{

class PointerEventData;

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

} // namespace Engine

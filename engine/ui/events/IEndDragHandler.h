#pragma once
// The pointer dragging this object came up.
// Implemented by UI components; the EventSystem calls it on the main thread.

namespace Engine
{

class PointerEventData;

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace Engine

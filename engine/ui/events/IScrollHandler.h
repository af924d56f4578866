#pragma once
// The mouse wheel turned over this object.
// Implemented by UI components; the EventSystem calls it on the main thread.

namespace Engine
{

class PointerEventData;

class IScrollHandler
{
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace Engine

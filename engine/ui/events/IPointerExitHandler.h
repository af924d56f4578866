#pragma once
// A pointer left this object and its children.
// Implemented by UI components; the EventSystem calls it on the main thread.

namespace Engine
{

class PointerEventData;

class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

} // namespace Engine

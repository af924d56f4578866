#pragma once
// This object became the event system's selected object.
// Implemented by UI components; the EventSystem calls it on the main thread.

namespace Engine
{

class PointerEventData;

class ISelectHandler
{
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(PointerEventData& eventData) = 0;
};

} // namespace Engine

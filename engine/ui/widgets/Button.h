#pragma once
// A selectable that raises OnClick when a pointer goes down and up on it while it is interactable.
// Main thread only.

#include "engine/core/Event.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine
{

class Button : public Selectable, public IPointerClickHandler
{
public:
    Event<> OnClick;

    // Clicks the button from code (same checks as a pointer click).
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace Engine

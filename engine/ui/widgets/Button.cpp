/*
 * Routes pointer clicks through Press, so clicks and scripted presses share one interactable
 * check.
 */
#include "engine/ui/widgets/Button.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Button)

void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&)
{
    Press();
}

} // namespace Engine

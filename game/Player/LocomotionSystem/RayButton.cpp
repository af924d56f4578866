#include "Player/LocomotionSystem/RayButton.h"

#include "Sockets/Buttons/IWorldButton.h"

#include "engine/core/GameObject.h"

BIRDTOWN_REGISTER_COMPONENT(RayButton)

void RayButton::Hover()
{
    _isHovered = true;
    if (IWorldButton* button = GetGameObject().GetComponent<IWorldButton>())
        button->OnHover();
    Hovered.Invoke();
}

void RayButton::Unhover()
{
    _isHovered = false;
    if (IWorldButton* button = GetGameObject().GetComponent<IWorldButton>())
        button->OnDeHover();
    Unhovered.Invoke();
}

void RayButton::Press(bool isLeftHand)
{
    if (IWorldButton* button = GetGameObject().GetComponent<IWorldButton>())
        button->OnButtonPressTouch();
    Pressed.Invoke(isLeftHand);
}

#include "Sockets/Buttons/WorldButton.h"

#include "Player/Input/IPlayerInputFacade.h"

BIRDTOWN_REGISTER_COMPONENT(WorldButton)

void WorldButton::Construct(IPlayerInputFacade* inputFacade)
{
    _grabConnection = {};
    if (inputFacade != nullptr)
        _grabConnection = inputFacade->GrabPressed().Subscribe([this] { OnGrabPressed(); });
}

void WorldButton::OnDestroy()
{
    _grabConnection = {};
}

void WorldButton::OnHover()
{
    if (Enabled())
        _hovering = true;
}

void WorldButton::OnGrabPressed()
{
    if (Enabled() && _hovering)
        OnPressed.Invoke();
}

void WorldButton::OnButtonPressTouch()
{
    if (Enabled())
        OnPressed.Invoke();
}

#include "Sockets/Buttons/WorldButton.h"

BIRDTOWN_REGISTER_COMPONENT(WorldButton)

void WorldButton::OnButtonPressTouch()
{
    if (Enabled())
        OnPressed.Invoke();
}

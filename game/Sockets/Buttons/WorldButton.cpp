/*
 * Two routes lead to OnPressed: a grab press, which counts only while the hover flag is set, and a
 * touch, which ignores that flag. OnHover and OnDeHover maintain the flag and reduce repeated
 * calls to single events.
 */
#include "Sockets/Buttons/WorldButton.h"

#include "Player/Input/IPlayerInputFacade.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WorldButton)

void WorldButton::Construct(IPlayerInputFacade* inputFacade)
{
    // The old subscription goes first, so a repeated Construct cannot leave two handlers raising
    // OnPressed for one grab.
    _grabConnection = {};
    if (inputFacade != nullptr)
        _grabConnection = inputFacade->GrabPressed().Subscribe([this] { OnGrabPressed(); });
}

void WorldButton::Serialize(Engine::Archive& archive)
{
    archive.Field("outlineRenderer", outlineRenderer);
}

void WorldButton::OnDestroy()
{
    _grabConnection = {};
}

void WorldButton::OnHover()
{
    // The paw's search calls this every tick while it aims here; listeners hear only the arrival.
    if (!Enabled())
        return;
    if (OutlineRenderer* outline = outlineRenderer.Get())
        outline->Activate();
    if (_hovering)
        return;
    _hovering = true;
    OnHoverEvent.Invoke();
}

// There is no Enabled check, so a button disabled while hovered can still lose its outline and
// flag.
void WorldButton::OnDeHover()
{
    if (OutlineRenderer* outline = outlineRenderer.Get())
        outline->Deactivate();
    if (!_hovering)
        return;
    _hovering = false;
    OnDeHoverEvent.Invoke();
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

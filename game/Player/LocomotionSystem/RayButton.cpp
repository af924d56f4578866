/*
 * Passes the pointer ray's hover and press calls on to a highlight, a world button on the same
 * object and event listeners, in that order. Trigger and grip presses share one path.
 */
#include "Player/LocomotionSystem/RayButton.h"

#include "Player/Input/IWorldButton.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RayButton)

void RayButton::Awake()
{
    // Matches the initial unhovered state, even if the highlight was saved switched on.
    if (Engine::GameObject* highlight = _hoverHighlight.Get())
        highlight->SetActive(false);
}

void RayButton::Serialize(Engine::Archive& archive)
{
    archive.Field("_hoverHighlight", _hoverHighlight);
    archive.Field("_pressToggle", _pressToggle);
}

void RayButton::Hover()
{
    // Set before the event, so listeners asking IsHovered get the new state.
    _isHovered = true;
    if (Engine::GameObject* highlight = _hoverHighlight.Get())
        highlight->SetActive(true);
    if (IWorldButton* button = GetGameObject().GetComponent<IWorldButton>())
        button->OnHover();
    Hovered.Invoke();
}

void RayButton::Unhover()
{
    _isHovered = false;
    if (Engine::GameObject* highlight = _hoverHighlight.Get())
        highlight->SetActive(false);
    if (IWorldButton* button = GetGameObject().GetComponent<IWorldButton>())
        button->OnDeHover();
    Unhovered.Invoke();
}

void RayButton::Press(bool isLeftHand)
{
    if (IWorldButton* button = GetGameObject().GetComponent<IWorldButton>())
        button->OnButtonPressTouch();
    // Flips the object's own flag before Pressed is raised, so listeners see the result.
    if (Engine::GameObject* toggled = _pressToggle.Get())
        toggled->SetActive(!toggled->ActiveSelf());
    Pressed.Invoke(isLeftHand);
}

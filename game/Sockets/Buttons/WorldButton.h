#pragma once
// A plain world button: the paw's aim hovers it and a grab press then presses it, or a touch presses it
// without hover; a press raises OnPressed while the button is enabled, and the aim arriving and leaving raise
// OnHoverEvent and OnDeHoverEvent once each. Its optional outline shows while it is hovered and enabled, and
// goes off when the aim leaves, enabled or not. Needs a collider on a world-button layer to be found by taps.
// Main thread only.

#include "Player/Input/IPlayerInputFacade.h"
#include "Player/Input/IWorldButton.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class OutlineRenderer;

class WorldButton final : public Engine::Behaviour, public IWorldButton
{
public:
    void Construct(IPlayerInputFacade* inputFacade);
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    bool Enabled() const override { return IsActiveAndEnabled(); }
    Engine::Transform& ButtonTransform() override { return GetTransform(); }
    void OnHover() override;
    void OnDeHover() override;
    void OnButtonPressTouch() override;
    bool IsHovering() const { return _hovering; }

    Engine::Event<> OnPressed;
    Engine::Event<> OnHoverEvent;
    Engine::Event<> OnDeHoverEvent;

private:
    void OnGrabPressed();

    Engine::Ref<OutlineRenderer> outlineRenderer;
    bool _hovering = false;
    Engine::ScopedConnection _grabConnection;
};

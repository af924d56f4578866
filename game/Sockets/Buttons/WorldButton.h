#pragma once
// A plain world button: a touch press raises OnPressed while the button is enabled. Needs a collider on a
// world-button layer to be found by taps. Main thread only.

#include "Sockets/Buttons/IWorldButton.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class WorldButton final : public Engine::Behaviour, public IWorldButton
{
public:
    bool Enabled() const override { return IsActiveAndEnabled(); }
    Engine::Transform& ButtonTransform() override { return GetTransform(); }
    void OnHover() override {}
    void OnDeHover() override {}
    void OnButtonPressTouch() override;

    Engine::Event<> OnPressed;
};

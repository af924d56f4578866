#pragma once
// A world button the paw's pointer ray can use: hovering shows it as the world button's hover does and lights
// its highlight, and a press presses the world button on the same object, if any, switches its toggled object
// on or off and raises Pressed. On the button's object; main thread, called by the pointer ray.

#include "Player/LocomotionSystem/IRayButton.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class RayButton final : public Engine::Behaviour, public IRayButton
{
public:
    Engine::Event<> Hovered;
    Engine::Event<> Unhovered;
    // With the hand: true for the left paw.
    Engine::Event<bool> Pressed;

    bool IsHovered() const override { return _isHovered; }
    void Hover() override;
    void Unhover() override;
    void TriggerPress(bool isLeftHand) override { Press(isLeftHand); }
    void GripPress(bool isLeftHand) override { Press(isLeftHand); }

    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void Press(bool isLeftHand);

    bool _isHovered = false;
    // Shown only while the ray hovers the button; optional.
    Engine::Ref<Engine::GameObject> _hoverHighlight;
    // Switched on or off by each press (a lamp, a sign); optional.
    Engine::Ref<Engine::GameObject> _pressToggle;
};

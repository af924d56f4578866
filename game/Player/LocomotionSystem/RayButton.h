#pragma once
// A world button the paw's pointer ray can use: hovering shows it as the world button's hover does, and a
// press presses the world button on the same object, if any, and raises Pressed. On the button's object;
// main thread, called by the pointer ray.

#include "Player/LocomotionSystem/IRayButton.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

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

private:
    void Press(bool isLeftHand);

    bool _isHovered = false;
};

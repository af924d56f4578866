#pragma once
// Something the paw's pointer ray can hover and press. Implemented by components the ray finds on the hit
// collider's object or its parents; main thread.

class IRayButton
{
public:
    virtual ~IRayButton() = default;

    virtual bool IsHovered() const = 0;
    virtual void Hover() = 0;
    virtual void Unhover() = 0;
    virtual void TriggerPress(bool isLeftHand) = 0;
    virtual void GripPress(bool isLeftHand) = 0;
};

#pragma once
// Flies its object with the keyboard and mouse: W/A/S/D move along the view, Q/E down and up,
// Shift goes faster, a held mouse button turns the view by dragging. Used for the town camera
// until the bird drives it (disable the component then). Does nothing without a window.
// Main thread, Update.

#include "engine/core/Behaviour.h"

namespace Engine
{

class FreeLookCamera : public Behaviour
{
public:
    void Start() override;
    void Update() override;
    void Serialize(Archive& archive) override;

private:
    float _moveSpeed = 12.0f; // metres per second
    float _fastMultiplier = 3.0f;
    float _lookSensitivity = 0.2f; // degrees per pixel dragged
    float _yaw = 0.0f;             // degrees
    float _pitch = 0.0f;           // degrees, clamped to +-89
};

} // namespace Engine

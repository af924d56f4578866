#pragma once
// A hinged push button (a launch button, a bell push): pressed past its step angle it reports state 1 and its
// spring either lets it back up or, in a one-of-many group, keeps it down while resetting the others; back below
// the step angle it reports the reset. On the hinged link's object, beside a speed meter; main thread, frame
// callback.

#include "Sockets/PhysicController/PhysicController.h"

#include <vector>

class ButtonAngular final : public PhysicController
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void Update() override;
    void ChangeStateController(int stateIndex) override;
    void ResetStateController() override;

    float PressProgress() const { return pressProgress; }
    // Held down or let up by code, without an event.
    void SetButtonPress();
    void SetButtonRelease();
    void SetSleeping(bool sleeping) { IsSleeping = sleeping; }
    void OnActivateObject() { IsSleeping = false; }
    void OnDeactivateObject() { IsSleeping = true; }
    // Up, and untouched for more than 3 s of level time.
    bool IsCanBeDeactivated() const;
    // Logs the angle, the degree-of-freedom count and the raw joint position.
    void ShowDebugInfo() const;

    bool IsSleeping = false;
    bool IsPressed = false;

private:
    void SetXDrive(float lowerLimit, float stiffness, bool keepLower = false);

    std::vector<Engine::Ref<PhysicController>> _controllersChain;
    float _fullPressAngle = 0.0f;
    float _stepPressAngle = 0.0f;
    float _pressSpringForce = 0.0f;
    float _releaseSpringForce = 0.0f;
    float _lenghtButtonOffset = 0.0f;
    float pressProgress = 0.0f;
    float _timeSinceButtonStateChanged = 0.0f;
};

#pragma once
// A rotary selector with detents (a knob, a turnstile): the joint's spring pulls it into the current detent, and
// turned past half a step it takes the next one. It sleeps after start until the paw touches it. Measures each
// frame from its own frame callback. On the hinged link's object, beside a speed meter and a surface marker; main
// thread.

#include "Sockets/PhysicController/PhysicController.h"

#include "engine/core/Event.h"

class SurfaceMarker;

class RotationController final : public PhysicController
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ChangeStateController(int stateIndex) override;
    void ResetStateController() override;

    // Moves at most one detent each way.
    void OnUpdate();
    void SetSleeping(bool sleeping) { IsSleeping = sleeping; }
    float PressProgress() const { return pressProgress; }
    float AngleStep() const { return _angleStep; }
    float CurrentAngle() const { return _currentAngle; }

    bool IsSleeping = false;

private:
    void SetTarget(float degrees);

    float _lowerLimit = 0.0f;
    float _upperLimit = 330.0f;
    float _stiffness = 2.0f;
    float _damping = 0.0f;
    int _numOfStates = 12;
    int _stateOnStart = 0;
    float _angleStep = 0.0f;
    float _angleThreshold = 0.0f;
    float _currentAngle = 0.0f;
    float _lenghtButtonOffset = 0.0f;
    Engine::Ref<SurfaceMarker> _surfaceMarker;
    float pressProgress = 0.0f;
    Engine::ScopedConnection _touch;
};

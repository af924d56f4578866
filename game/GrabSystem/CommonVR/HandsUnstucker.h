#pragma once
// Snaps the right paw back onto its controller when it has stayed at least a metre away for a second, as a
// paw caught behind scenery would. A scene component beside the hands grabber; main thread, physics step.

#include "engine/core/Behaviour.h"

class HandsGrabber;

class HandsUnstucker final : public Engine::Behaviour
{
public:
    void Construct(HandsGrabber* handsGrabber) { _handsGrabber = handsGrabber; }
    void Awake() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    float _maxDistance = 1.0f;
    // Seconds a paw may stay too far before it is snapped back.
    float _checkDuration = 1.0f;
    float _maxDistanceSqr = 1.0f;
    float _timerRight = 0.0f;
    HandsGrabber* _handsGrabber = nullptr;
};

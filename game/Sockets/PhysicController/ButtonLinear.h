#pragma once
// A sliding push button (a doorbell, a vending key): pressed in past its step depth it reports state 1 and its
// spring either lets it back out or, in a one-of-many group or while it must await its reset, holds it fully in.
// Code can press it with a short animation of the drive's limit. On the sliding link's object, beside a speed
// meter; main thread, frame callback.

#include "Sockets/PhysicController/PhysicController.h"

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <vector>

class ButtonLinear final : public PhysicController
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ChangeStateController(int stateIndex) override;
    void ResetStateController() override;

    // Pressed in by code over 0.1 s; with IsMustBeUnpressed it lets itself out again 0.11 s later.
    void SetButtonPress();
    void SetButtonRelease();
    // As SetButtonRelease, but a running press first jumps to its end.
    void SetButtonReleaseWithCompletion();
    // Shortens the travel to `times` of the full depth and moves the step depth with it.
    void ReducePressDepthBy(float times);
    void SetSleeping(bool sleeping) { IsSleeping = sleeping; }
    void OnActivateObject() { IsSleeping = false; }
    void OnDeactivateObject() { IsSleeping = true; }
    // Untouched for more than 3 s of level time, pressed or not.
    bool IsCanBeDeactivated() const;
    float StepPressDepth() const { return _stepPressDepth; }

    bool IsSleeping = false;
    bool IsPressed = false;
    bool IsNeedAwaitUnpress = false;
    bool IsMustBeUnpressed = false;

private:
    void Release();
    Engine::Routine ReleaseAfterPress();

    std::vector<Engine::Ref<PhysicController>> _controllersChain;
    float _fullPressDepth = 0.0f;
    float _stepPressDepth = 0.0f;
    float _pressSpringForce = 0.0f;
    float _releaseSpringForce = 0.0f;
    Engine::Tween _pressTween;
    std::optional<Engine::RoutineHandle> _pendingRelease;
    float _timeSinceButtonStateChanged = 0.0f;
};

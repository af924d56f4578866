#pragma once
// Makes the house-ad popup's install button pulse: StartPulseAfterDisplay waits startDelay seconds of
// game time, then scales the button 1 -> 1.1 -> 1 (0.5 s a leg) in an endless loop until the component
// is disabled. Found on the redirect button by AdDisplayService. Main thread.

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class RectTransform;
}

class ButtonPulser final : public Engine::Behaviour
{
public:
    void StartPulseAfterDisplay();
    bool HasPulseStarted() const { return _hasPulseStarted; }
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<Engine::RectTransform> buttonRect;
    float startDelay = 5.0f;

private:
    Engine::Task<> DelayThenPulse(Engine::CancellationToken token);
    void StartAnimation();

    bool _hasPulseStarted = false;
    Engine::CancellationTokenSource _delay;
    Engine::Task<> _pulseRoutine;
};

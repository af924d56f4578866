#pragma once
// Starts the town over: a press of its touch button loads the active scene again in place of the loaded
// ones. The load completes at a frame end, so the button's own click finishes before the scene goes.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Button;
}

class RestartHandler final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnPressed();

private:
    Engine::Ref<Engine::Button> restartButtonInput;
    Engine::ScopedConnection _pressed;
};

#pragma once
// Shows the frame rate on screen for testers: the current rate every frame and
// the lowest whole rate seen below 100. A scene component with two text labels;
// runs in the frame update.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Text;
}

class FpsCounter final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Update() override;

    Engine::Ref<Engine::Text> currentFpsLabel;
    Engine::Ref<Engine::Text> lowestFpsLabel;

private:
    // Frames per second; the label keeps its scene text until the rate first
    // drops below this.
    int _lowestFps = 100;
    float _currentFps = 0.0f;
};

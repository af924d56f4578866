#pragma once
// The "drag to look" hint at the top of the HUD: it stays until the player first drags a finger over the free
// screen to look around, then fades out over `fadeDuration` seconds of real time and switches its object off.
// On the hint's text object; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Engine
{
class Graphic;
}

class DraggingInputs;

class LookHint final : public Engine::Behaviour
{
public:
    void Construct(DraggingInputs* draggingInputs) { _draggingInputs = draggingInputs; }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsFading() const { return _fading; }

private:
    float fadeDuration = 0.6f;
    DraggingInputs* _draggingInputs = nullptr;
    Engine::Graphic* _graphic = nullptr;
    float _startAlpha = 1.0f;
    float _elapsed = 0.0f;
    bool _fading = false;
    Engine::ScopedConnection _dragged;
};

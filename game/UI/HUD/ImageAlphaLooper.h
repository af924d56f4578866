#pragma once
// Makes an image blink: its opacity loops from startAlpha up to endAlpha and back once per cycle (a triangle
// wave), on game time or real time. Colour channels other than alpha are left alone. On an object with an
// image; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Image;
}

class ImageAlphaLooper final : public Engine::Behaviour
{
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    void Play(bool resetPhase = true);
    void Stop(bool setToStartAlpha = true);
    void SetAlphas(float start, float end, bool applyImmediately = true);
    // At least 0.0001 cycles per second.
    void SetSpeed(float newCyclesPerSecond);
    bool IsPlaying() const { return _isPlaying; }

private:
    void SetAlpha(float alpha);

    float _startAlpha = 0.2f;
    float _endAlpha = 1.0f;
    float _cyclesPerSecond = 1.0f;
    bool _unscaledTime = false;
    bool _playOnEnable = true;
    Engine::Ref<Engine::Image> _image;
    bool _isPlaying = false;
    float _t = 0.0f; // phase within the cycle, 0..1
};

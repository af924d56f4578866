/*
 * Makes an image's opacity swing back and forth: while playing, Update advances a phase by elapsed
 * time times speed, folds it into a triangle weight and writes the blended alpha to the image.
 * Playing and stopping change the flag, the phase or the resting alpha, and the colour write goes
 * through one helper that does nothing without an image. Alphas and speed are limited where they
 * enter, so Update uses them unchecked.
 */
#include "UI/HUD/ImageAlphaLooper.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/widgets/Image.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(ImageAlphaLooper)

void ImageAlphaLooper::Serialize(Engine::Archive& archive)
{
    archive.Field("startAlpha", _startAlpha);
    archive.Field("endAlpha", _endAlpha);
    archive.Field("cyclesPerSecond", _cyclesPerSecond);
    archive.Field("unscaledTime", _unscaledTime);
    archive.Field("playOnEnable", _playOnEnable);
    if (archive.IsReading())
    {
        _startAlpha = Engine::Mathf::Clamp01(_startAlpha);
        _endAlpha = Engine::Mathf::Clamp01(_endAlpha);
        // A speed of zero would freeze the phase and a negative one would run it below 0, which
        // the wrap in Update does not handle.
        _cyclesPerSecond = std::max(_cyclesPerSecond, 0.0001f);
    }
}

void ImageAlphaLooper::Awake()
{
    _image = GetGameObject().GetComponent<Engine::Image>();
}

void ImageAlphaLooper::OnEnable()
{
    if (_playOnEnable)
        Play(true);
    else
        SetAlpha(_startAlpha);
}

void ImageAlphaLooper::SetAlpha(float alpha)
{
    if (Engine::Image* image = _image.Get())
    {
        Engine::Color color = image->GetColor();
        color.a = Engine::Mathf::Clamp01(alpha);
        image->SetColor(color);
    }
}

void ImageAlphaLooper::Play(bool resetPhase)
{
    // Looked up again so that Play also works before Awake has run.
    if (_image.Get() == nullptr)
        _image = GetGameObject().GetComponent<Engine::Image>();
    if (resetPhase)
        _t = 0.0f;
    _isPlaying = true;
}

void ImageAlphaLooper::Stop(bool setToStartAlpha)
{
    // The phase is kept, so a later Play(false) resumes from this point of the cycle.
    _isPlaying = false;
    if (setToStartAlpha)
        SetAlpha(_startAlpha);
}

void ImageAlphaLooper::SetAlphas(float start, float end, bool applyImmediately)
{
    _startAlpha = Engine::Mathf::Clamp01(start);
    _endAlpha = Engine::Mathf::Clamp01(end);
    if (applyImmediately)
        SetAlpha(_startAlpha);
}

void ImageAlphaLooper::SetSpeed(float newCyclesPerSecond)
{
    _cyclesPerSecond = std::max(newCyclesPerSecond, 0.0001f);
}

void ImageAlphaLooper::Update()
{
    if (!_isPlaying || _image.Get() == nullptr)
        return;
    const Engine::Time& time = GetWorld().GetTime();
    const float dt = _unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    _t += dt * _cyclesPerSecond;
    // Subtracting the floor instead of 1 copes with a long frame that spans several cycles: 2.3
    // becomes 0.3.
    if (_t >= 1.0f)
        _t -= std::floor(_t);
    // Phase 0 gives weight 0, 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5 again. With alphas
    // 0.2 and 1.0, phase 0.25 yields 0.6.
    const float w = 1.0f - std::abs(2.0f * _t - 1.0f);
    SetAlpha(_startAlpha + (_endAlpha - _startAlpha) * w);
}

#pragma once
// Tween shortcuts for the sliced filled image: its colour, its alpha, its fill amount and a walk through a
// gradient's colour keys. Each tween has the image as its target, so killing the image's tweens stops them;
// a tween whose image is gone does nothing. Main thread only.

#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Gradient;
class TweenManager;
} // namespace Engine
class SlicedFilledImage;

class SlicedFilledImageTweenExtensions
{
public:
    static Engine::Tween DOColor(Engine::TweenManager& tweens, SlicedFilledImage& target, const Engine::Color& endValue,
                                 float duration);
    // The alpha channel only.
    static Engine::Tween DOFade(Engine::TweenManager& tweens, SlicedFilledImage& target, float endValue,
                                float duration);
    // endValue is clamped to 0..1; every step goes through the image's clamping setter.
    static Engine::Tween DOFillAmount(Engine::TweenManager& tweens, SlicedFilledImage& target, float endValue,
                                      float duration);
    // A linear colour tween per key, each lasting its share of duration; a first key at time 0 is set at once.
    static Engine::Sequence DOGradientColor(Engine::TweenManager& tweens, SlicedFilledImage& target,
                                            const Engine::Gradient& gradient, float duration);
};

/*
 * Builds tweens that read and write a sliced filled image through a getter and a setter lambda.
 * The lambdas hold a Ref and test it on each call, because a tween can outlive its image; the
 * getters then return a default value and the setters do nothing. DOGradientColor chains DOColor
 * tweens into one sequence.
 */
#include "UI/Utility/SlicedFilledImage/SlicedFilledImageTweenExtensions.h"

#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"

#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenManager.h"

Engine::Tween SlicedFilledImageTweenExtensions::DOColor(Engine::TweenManager& tweens, SlicedFilledImage& target,
                                                        const Engine::Color& endValue, float duration)
{
    Engine::Ref<SlicedFilledImage> image = &target;
    return tweens
        .To([image] { return image ? image->GetColor() : Engine::Color(); },
            [image](Engine::Color color)
            {
                if (image)
                    image->SetColor(color);
            },
            endValue, duration)
        .SetTarget(&target);
}

Engine::Tween SlicedFilledImageTweenExtensions::DOFade(Engine::TweenManager& tweens, SlicedFilledImage& target,
                                                       float endValue, float duration)
{
    Engine::Ref<SlicedFilledImage> image = &target;
    // The getter and setter carry the whole colour, while the end value is a single alpha.
    return tweens
        .ToAlpha([image] { return image ? image->GetColor() : Engine::Color(); },
                 [image](Engine::Color color)
                 {
                     if (image)
                         image->SetColor(color);
                 },
                 endValue, duration)
        .SetTarget(&target);
}

Engine::Tween SlicedFilledImageTweenExtensions::DOFillAmount(Engine::TweenManager& tweens, SlicedFilledImage& target,
                                                             float endValue, float duration)
{
    Engine::Ref<SlicedFilledImage> image = &target;
    return tweens
        .To([image] { return image ? image->GetFillAmount() : 0.0f; },
            [image](float amount)
            {
                if (image)
                    image->SetFillAmount(amount);
            },
            Engine::Mathf::Clamp01(endValue), duration)
        .SetTarget(&target);
}

Engine::Sequence SlicedFilledImageTweenExtensions::DOGradientColor(Engine::TweenManager& tweens,
                                                                   SlicedFilledImage& target,
                                                                   const Engine::Gradient& gradient, float duration)
{
    Engine::Sequence sequence = tweens.CreateSequence();
    const auto keys = gradient.ColorKeys();
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const Engine::GradientColorKey& key = keys[i];
        if (i == 0 && key.time <= 0.0f)
        {
            // Applied during this call, not when the sequence plays.
            target.SetColor(key.color);
            continue;
        }
        // The last key takes whatever time is left, so the sequence fills the duration even if
        // that key lies before 1. Keys at 0, 0.25 and 0.8 over 2 seconds give an immediate colour,
        // then 0.5 and 1.5 seconds.
        const float keyDuration = i == keys.size() - 1 ? duration - sequence.Duration()
                                  : i == 0             ? key.time * duration
                                                       : (key.time - keys[i - 1].time) * duration;
        sequence.Append(DOColor(tweens, target, key.color, keyDuration).SetEase(Engine::Ease::Linear));
    }
    sequence.SetTarget(&target);
    return sequence;
}

#pragma once
// Blends of toon material settings over time: each operation captures where it starts, runs one 0-to-1
// float tween on the given tween manager and writes the interpolated values into `from`'s material at every
// update (the tween's value clamped to 0..1, so an overshooting ease never passes an end). The blends
// between two wrappers read `to` at every update, so moving `to` moves the end. A blend holds its wrappers
// (and so their materials) until the tween completes or is killed; values already written stay. The
// returned tween takes eases, delays and callbacks. Main thread only.

#include "Plugins/UltimateCelshadra/Scripts/CelshadraMaterial.h"

#include "engine/tween/Tween.h"

#include <functional>

namespace Engine
{
class TweenManager;
}

namespace VLM::UltimateCelshadra
{

class CelshadraMaterialTweens
{
public:
    using Tweens = Engine::TweenManager;

    static Engine::Tween DOBlendGloss(Tweens& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                                      float duration);
    static Engine::Tween DOBlendSS(Tweens& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                                   float duration);
    static Engine::Tween DOBlendFade(Tweens& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                                     float duration);
    static Engine::Tween DOBlendLocalFog(Tweens& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                                         float duration);
    static Engine::Tween DOBlendGradient(Tweens& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                                         float duration);
    static Engine::Tween DOBlendFresnel(Tweens& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                                        float duration);

    static Engine::Tween DOBlendColor(Tweens& tweens, const CelshadraMaterial& from, const Engine::Color& to,
                                      float duration);
    // `to`'s colour is read once, now.
    static Engine::Tween DOBlendColor(Tweens& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                                      float duration);
    static Engine::Tween DOBlendEmissionColor(Tweens& tweens, const CelshadraMaterial& from, const Engine::Color& to,
                                              float duration);
    // `to`'s ramp is read once, now.
    static Engine::Tween DOBlendLightRamp(Tweens& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                                          float duration);
    // Blend plain values into a callback; `mat` is not used.
    static Engine::Tween DOBlendSingleParameter(Tweens& tweens, const CelshadraMaterial& mat, const Engine::Color& from,
                                                const Engine::Color& to, float duration,
                                                std::function<void(Engine::Color)> onSet);
    static Engine::Tween DOBlendSingleParameter(Tweens& tweens, const CelshadraMaterial& mat, float from, float to,
                                                float duration, std::function<void(float)> onSet);
};

} // namespace VLM::UltimateCelshadra

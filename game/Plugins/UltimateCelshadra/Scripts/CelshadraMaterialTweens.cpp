/*
 * Builds each blend as one 0-to-1 value tween whose callback does the interpolation. The public
 * methods mostly just pick getter and setter pairs of CelshadraMaterial and pass them to
 * BlendBetween, which follows a live end wrapper, or BlendColorTo, which runs to a fixed colour.
 * The light ramp and the callback blends start their own tweens, since they don't fit those pairs.
 * Starting values are taken when a blend is created, not at its first update, and the callbacks
 * own copies of what they need, so no reference argument has to outlive the call.
 */
#include "Plugins/UltimateCelshadra/Scripts/CelshadraMaterialTweens.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace VLM::UltimateCelshadra
{

namespace
{

// Does not clamp t itself, so the tween callbacks clamp before calling. From 2 to 6 at t = 0.25 it
// gives 2 + 4 * 0.25 = 3.
float CelshadraBlendLerp(float start, float end, float t)
{
    return start + (end - start) * t;
}

// Blends the four channels independently, alpha like the rest, with no premultiplying. The
// channels are floats, so the inner calls pick the float overload above and do not recurse.
Engine::Color CelshadraBlendLerp(const Engine::Color& start, const Engine::Color& end, float t)
{
    return {CelshadraBlendLerp(start.r, end.r, t), CelshadraBlendLerp(start.g, end.g, t),
            CelshadraBlendLerp(start.b, end.b, t), CelshadraBlendLerp(start.a, end.a, t)};
}

// One blended property of a two-wrapper blend: its getter and setter on the wrapper.
struct CelshadraFloatChannel
{
    // Both pointers must belong to the same property, or the blend would write one property's
    // values into another. They are called without a null check.
    float (CelshadraMaterial::*get)() const;
    void (CelshadraMaterial::*set)(float);
};

// Separate from the float pair because the setter takes its colour by const reference, which gives
// the member pointer a different type.
struct CelshadraColorChannel
{
    Engine::Color (CelshadraMaterial::*get)() const;
    void (CelshadraMaterial::*set)(const Engine::Color&);
};

// Blends one colour then the floats, in order, from the values `from` has now to `to`'s current ones.
Engine::Tween BlendBetween(Engine::TweenManager& tweens, const CelshadraMaterial& from, const CelshadraMaterial& to,
                           float duration, CelshadraColorChannel color, std::vector<CelshadraFloatChannel> floats)
{
    // Taken now, so with a delayed tween the blend still departs from the values at the time of
    // the call, and changes made to `from` during the delay are overwritten at the first update.
    const Engine::Color colorStart = (from.*color.get)();
    // starts[i] belongs to floats[i]; the callback relies on both vectors keeping the same length
    // and order.
    std::vector<float> starts;
    starts.reserve(floats.size());
    for (const CelshadraFloatChannel& channel : floats)
        starts.push_back((from.*channel.get)());
    // `from = from` makes a non-const copy, where a plain capture of the const reference would
    // stay const; together with mutable this lets the callback call the non-const setters.
    // `floats` may be moved only here, after the loop above has read it.
    return tweens.Value(0.0f, 1.0f, duration,
                        [from = from, to = to, color, floats = std::move(floats), colorStart,
                         starts = std::move(starts)](float value) mutable
                        {
                            // One t serves the colour and all floats, so they stay in step within
                            // an update.
                            const float t = std::clamp(value, 0.0f, 1.0f);
                            (from.*color.set)(CelshadraBlendLerp(colorStart, (to.*color.get)(), t));
                            // Floats are written after the colour and in list order, so where two
                            // setters touch the same data the later one wins.
                            for (size_t i = 0; i < floats.size(); ++i)
                                (from.*floats[i].set)(CelshadraBlendLerp(starts[i], (to.*floats[i].get)(), t));
                        });
}

// The fixed-end counterpart of BlendBetween: the end colour is copied into the callback, so the
// caller's colour may change or go away while the tween runs.
Engine::Tween BlendColorTo(Engine::TweenManager& tweens, const CelshadraMaterial& from, const Engine::Color& end,
                           float duration, CelshadraColorChannel color)
{
    const Engine::Color start = (from.*color.get)();
    return tweens.Value(0.0f, 1.0f, duration,
                        [from = from, color, start, end](float value) mutable
                        { (from.*color.set)(CelshadraBlendLerp(start, end, std::clamp(value, 0.0f, 1.0f))); });
}

} // namespace

// The first pair is the colour, the nested list the floats; blending one more float property takes
// one more pair in that list. Rotation is blended as a plain number without wrap-around: from 350
// to 10 the halfway value is 180.
Engine::Tween CelshadraMaterialTweens::DOBlendGloss(Tweens& tweens, const CelshadraMaterial& from,
                                                    const CelshadraMaterial& to, float duration)
{
    using M = CelshadraMaterial;
    return BlendBetween(tweens, from, to, duration, {&M::GetGlossColor, &M::SetGlossColor},
                        {{&M::GetGlossDelay, &M::SetGlossDelay},
                         {&M::GetGlossRotation, &M::SetGlossRotation},
                         {&M::GetGlossTime, &M::SetGlossTime},
                         {&M::GetGlossWidth, &M::SetGlossWidth},
                         {&M::GetGlossProgressFrom, &M::SetGlossProgressFrom},
                         {&M::GetGlossProgressTo, &M::SetGlossProgressTo}});
}

// Only the colour and the radius are passed on; a property not listed here is not blended.
Engine::Tween CelshadraMaterialTweens::DOBlendSS(Tweens& tweens, const CelshadraMaterial& from,
                                                 const CelshadraMaterial& to, float duration)
{
    using M = CelshadraMaterial;
    return BlendBetween(tweens, from, to, duration, {&M::GetSubsurfaceColor, &M::SetSubsurfaceColor},
                        {{&M::GetSubsurfaceRadius, &M::SetSubsurfaceRadius}});
}

Engine::Tween CelshadraMaterialTweens::DOBlendFade(Tweens& tweens, const CelshadraMaterial& from,
                                                   const CelshadraMaterial& to, float duration)
{
    using M = CelshadraMaterial;
    // The alpha is written twice, through the colour and again through FadeAlpha, from the same ends.
    return BlendBetween(tweens, from, to, duration, {&M::GetFadeColor, &M::SetFadeColor},
                        {{&M::GetFadeAlpha, &M::SetFadeAlpha}});
}

// Start and end move separately but with the same t, so if start lies below end in both materials,
// it does so on the way too: from 0 and 10 to 20 and 30, halfway gives 10 and 20.
Engine::Tween CelshadraMaterialTweens::DOBlendLocalFog(Tweens& tweens, const CelshadraMaterial& from,
                                                       const CelshadraMaterial& to, float duration)
{
    using M = CelshadraMaterial;
    return BlendBetween(tweens, from, to, duration, {&M::GetLocalFogColor, &M::SetLocalFogColor},
                        {{&M::GetLocalFogScale, &M::SetLocalFogScale},
                         {&M::GetLocalFogStart, &M::SetLocalFogStart},
                         {&M::GetLocalFogEnd, &M::SetLocalFogEnd}});
}

// All four floats are read from `to` again at each update, so `to` can itself be the target of
// another running blend.
Engine::Tween CelshadraMaterialTweens::DOBlendGradient(Tweens& tweens, const CelshadraMaterial& from,
                                                       const CelshadraMaterial& to, float duration)
{
    using M = CelshadraMaterial;
    return BlendBetween(tweens, from, to, duration, {&M::GetHighGradientColor, &M::SetHighGradientColor},
                        {{&M::GetHighGradientStart, &M::SetHighGradientStart},
                         {&M::GetHighGradientEnd, &M::SetHighGradientEnd},
                         {&M::GetHighGradientOpacity, &M::SetHighGradientOpacity},
                         {&M::GetHighGradientScale, &M::SetHighGradientScale}});
}

// Blends values only; no separate setter for turning the effect on or off is called here.
Engine::Tween CelshadraMaterialTweens::DOBlendFresnel(Tweens& tweens, const CelshadraMaterial& from,
                                                      const CelshadraMaterial& to, float duration)
{
    using M = CelshadraMaterial;
    return BlendBetween(tweens, from, to, duration, {&M::GetFresnelColor, &M::SetFresnelColor},
                        {{&M::GetFresnelOpacity, &M::SetFresnelOpacity},
                         {&M::GetFresnelRange, &M::SetFresnelRange},
                         {&M::GetFresnelHardness, &M::SetFresnelHardness}});
}

Engine::Tween CelshadraMaterialTweens::DOBlendColor(Tweens& tweens, const CelshadraMaterial& from,
                                                    const Engine::Color& to, float duration)
{
    return BlendColorTo(tweens, from, to, duration, {&CelshadraMaterial::GetColor, &CelshadraMaterial::SetColor});
}

// The colour returned by GetColor is a temporary, which is fine because BlendColorTo copies it
// before returning. The tween keeps no hold on `to`.
Engine::Tween CelshadraMaterialTweens::DOBlendColor(Tweens& tweens, const CelshadraMaterial& from,
                                                    const CelshadraMaterial& to, float duration)
{
    return DOBlendColor(tweens, from, to.GetColor(), duration);
}

// Only t is clamped, not the channels, so components above 1 reach the setter as they are: from 1
// to 4, halfway gives 2.5.
Engine::Tween CelshadraMaterialTweens::DOBlendEmissionColor(Tweens& tweens, const CelshadraMaterial& from,
                                                            const Engine::Color& to, float duration)
{
    return BlendColorTo(tweens, from, to, duration,
                        {&CelshadraMaterial::GetEmissiveColor, &CelshadraMaterial::SetEmissiveColor});
}

// The ramp is read and written as one value, which the single colour and float pairs of
// BlendBetween cannot express.
Engine::Tween CelshadraMaterialTweens::DOBlendLightRamp(Tweens& tweens, const CelshadraMaterial& from,
                                                        const CelshadraMaterial& to, float duration)
{
    const CelshadraLightRamp start = from.GetLightRamp();
    const CelshadraLightRamp end = to.GetLightRamp();
    return tweens.Value(0.0f, 1.0f, duration,
                        [from = from, start, end](float value) mutable
                        {
                            const float t = std::clamp(value, 0.0f, 1.0f);
                            // Built anew at each update, so every field has to be assigned below;
                            // one left out would be written with whatever a new ramp holds instead
                            // of the material's own value.
                            CelshadraLightRamp ramp;
                            ramp.rampColor1 = CelshadraBlendLerp(start.rampColor1, end.rampColor1, t);
                            ramp.rampColor2 = CelshadraBlendLerp(start.rampColor2, end.rampColor2, t);
                            ramp.rampColor3 = CelshadraBlendLerp(start.rampColor3, end.rampColor3, t);
                            ramp.rampColor4 = CelshadraBlendLerp(start.rampColor4, end.rampColor4, t);
                            // Points are paired by number. If they ascend in both ramps they
                            // ascend at every step: 0.2 and 0.4 towards 0.6 and 0.8 give 0.4 and
                            // 0.6 halfway.
                            ramp.pointValue1 = CelshadraBlendLerp(start.pointValue1, end.pointValue1, t);
                            ramp.pointValue2 = CelshadraBlendLerp(start.pointValue2, end.pointValue2, t);
                            ramp.pointValue3 = CelshadraBlendLerp(start.pointValue3, end.pointValue3, t);
                            ramp.pointValue4 = CelshadraBlendLerp(start.pointValue4, end.pointValue4, t);
                            // Set once, after all eight fields are ready, so the material never
                            // receives a partly blended ramp.
                            from.SetLightRamp(ramp);
                        });
}

// The callback is moved into the tween, so whatever it refers to must live as long as the tween
// does. It must not be empty: calling an empty std::function throws, and that would happen at an
// update, not here.
Engine::Tween CelshadraMaterialTweens::DOBlendSingleParameter(Tweens& tweens, const CelshadraMaterial&,
                                                              const Engine::Color& from, const Engine::Color& to,
                                                              float duration, std::function<void(Engine::Color)> onSet)
{
    return tweens.Value(0.0f, 1.0f, duration,
                        [from, to, onSet = std::move(onSet)](float value)
                        { onSet(CelshadraBlendLerp(from, to, std::clamp(value, 0.0f, 1.0f))); });
}

Engine::Tween CelshadraMaterialTweens::DOBlendSingleParameter(Tweens& tweens, const CelshadraMaterial&, float from,
                                                              float to, float duration,
                                                              std::function<void(float)> onSet)
{
    return tweens.Value(0.0f, 1.0f, duration,
                        [from, to, onSet = std::move(onSet)](float value)
                        { onSet(CelshadraBlendLerp(from, to, std::clamp(value, 0.0f, 1.0f))); });
}

} // namespace VLM::UltimateCelshadra

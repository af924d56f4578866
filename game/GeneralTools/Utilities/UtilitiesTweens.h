#pragma once
// Ready-made tweens of the toolbox, and what they need of the UI components they animate. Tweens and
// their targets are main-thread objects: main thread only.

#include "GeneralTools/Utilities/UtilitiesMathTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <string>

namespace VLM
{

// What the UI tween helpers need of their targets, so that any label, graphic, group or rectangle
// component offering these members can be animated.
template <typename T>
concept TypewriterLabel = std::derived_from<T, Engine::Component> && requires(T& label, const T& constLabel, int n)
{
    label.SetText(std::string());
    {
        constLabel.GetMaxVisibleCharacters()
        } -> std::convertible_to<int>;
    label.SetMaxVisibleCharacters(n);
    label.ForceMeshUpdate();
    // After a layout: how many characters were laid out, and which one is at each position.
    {
        constLabel.GetCharacterCount()
        } -> std::convertible_to<int>;
    {
        constLabel.GetCharacter(n)
        } -> std::convertible_to<char32_t>;
};
template <typename T>
concept AnchoredRect = std::derived_from<T, Engine::Component> && requires(T& rect, const T& constRect)
{
    {
        constRect.GetAnchoredPosition()
        } -> std::convertible_to<Engine::Vector2>;
    rect.SetAnchoredPosition(Engine::Vector2());
};
template <typename T>
concept ColoredGraphic = std::derived_from<T, Engine::Component> && requires(T& graphic, const T& constGraphic)
{
    {
        constGraphic.GetColor()
        } -> std::convertible_to<Engine::Color>;
    graphic.SetColor(Engine::Color());
};
template <typename T>
concept AlphaGroup = std::derived_from<T, Engine::Component> && requires(T& group, const T& constGroup)
{
    {
        constGroup.GetAlpha()
        } -> std::convertible_to<float>;
    group.SetAlpha(0.0f);
};

namespace Utilities
{

// Ready-made tweens. Each is made on the tween manager of the target's runtime, linked to the target (killed
// with it), and returned for the caller to chain, kill or await; none keeps state of its own.

// Reveals `text` letter by letter over `duration`; `onLetter(character, index)` hears each revealed
// letter once per forward run (white space skipped but counted when `ignoreWhitespace`). A null
// `target` logs and gives an empty tween.
template <TypewriterLabel Label>
Engine::Tween DOTypewriter(Label* target, const std::string& text, float duration, bool ignoreWhitespace = true,
                           std::function<void(char32_t, int)> onLetter = nullptr, bool updateWhilePaused = false,
                           Engine::Ease ease = Engine::Ease::Linear);
// Moves the rectangle's anchored position to `target`; an overshooting ease stops at the end points.
template <AnchoredRect Rect> Engine::Tween DOMoveUI(Rect& transform, const Vector2& target, float duration);
// Endless pulse of the local scale: down to 0.925 and back with an elastic settle, then a rest of
// 0.165 * duration seconds that ignores the time scale. The sequence is one pulse, kept and restarted after
// each rest (complete while resting); killing it, or destroying the object, stops both.
Engine::Sequence DOLoopedPulse(Engine::Transform& target, float duration = 1.95f);
// Rocks the local z rotation by +-`angle` degrees `rotateCount` times and settles back; lasts
// durationForOneDirection / rotateCount * (1.3 + rotateCount) seconds. rotateCount below 1 logs and gives
// an empty sequence.
Engine::Sequence DOZTrembleRotate(Engine::Transform& target, float durationForOneDirection = 1.5f, float angle = 25.0f,
                                  int rotateCount = 5);
// Hops `numJumps` arcs (at least 1) of `jumpPower` metres to `endValue` over `duration`, facing away from
// the end point on the way, ending at its height. SetRelative on the returned sequence makes `endValue` an
// offset from where the hops start.
Engine::Sequence DOJumpLookAt(Engine::Transform& target, const Vector3& endValue, float jumpPower, int numJumps,
                              float duration, bool snapping = false);
// Turns the local rotation on by `eulerDegrees` about the target's own axes over `duration` (a full 360 about z
// spins a barrel once round and ends where it began), whatever the rotation was when it started.
Engine::Tween DOLocalRotateBy(Engine::Transform& target, const Vector3& eulerDegrees, float duration);
// Springs the local position towards position + `punch` and back (TweenManager::Punch).
Engine::Tween DOPunchLocalPosition(Engine::Transform& target, const Vector3& punch, float duration, int vibrato,
                                   float elasticity);
// Springs the local Euler angles towards angles + `punchDegrees` and back (TweenManager::Punch).
Engine::Tween DOPunchLocalRotation(Engine::Transform& target, const Vector3& punchDegrees, float duration, int vibrato,
                                   float elasticity);
template <ColoredGraphic Graphic>
Engine::Tween DOColorLerpUI(Graphic& target, const Engine::Color& endValue, float duration);
// Alpha only; red, green and blue stay as the graphic has them.
template <ColoredGraphic Graphic> Engine::Tween DOFadeAlphaUI(Graphic& target, float endValue, float duration);
template <AlphaGroup Group> Engine::Tween DOGroupFade(Group& group, float a, float duration);

namespace Detail
{
// Unicode white space, as the typewriter skips it.
bool IsWhiteSpace(char32_t c);
} // namespace Detail

} // namespace Utilities

template <TypewriterLabel Label>
Engine::Tween Utilities::DOTypewriter(Label* target, const std::string& text, float duration, bool ignoreWhitespace,
                                      std::function<void(char32_t, int)> onLetter, bool updateWhilePaused,
                                      Engine::Ease ease)
{
    if (target == nullptr)
    {
        Engine::Log::Error("[Utilities] DOTypewriter needs a target label");
        return {};
    }
    target->SetText(text);
    if (target->GetMaxVisibleCharacters() != 0)
        target->SetMaxVisibleCharacters(0);
    target->ForceMeshUpdate();
    int total = target->GetCharacterCount();
    auto last = std::make_shared<int>(0);

    Engine::Tween tween = target->GetRuntime()
                              .Tweens()
                              .To([target] { return target->GetMaxVisibleCharacters(); },
                                  [target](int value)
                                  {
                                      if (target->GetMaxVisibleCharacters() != value)
                                          target->SetMaxVisibleCharacters(value);
                                  },
                                  total, duration)
                              .SetEase(ease)
                              .SetTarget(target)
                              .SetLink(target->LifeToken());
    tween.OnUpdate(
        [target, total, last, ignoreWhitespace, onLetter = std::move(onLetter)]
        {
            int current = std::clamp(target->GetMaxVisibleCharacters(), 0, total);
            for (int i = *last; i < current; ++i)
            {
                char32_t c = target->GetCharacter(i);
                bool whitespace = Detail::IsWhiteSpace(c);
                if (!(ignoreWhitespace && whitespace) && onLetter)
                    onLetter(c, i);
            }
            *last = current;
        });
    if (updateWhilePaused)
        tween.SetUpdate(true);
    return tween;
}

template <AnchoredRect Rect> Engine::Tween Utilities::DOMoveUI(Rect& transform, const Vector2& target, float duration)
{
    Vector2 start = transform.GetAnchoredPosition();
    Rect* rect = &transform;
    return transform.GetRuntime()
        .Tweens()
        .Value(0.0f, 1.0f, duration,
               [rect, start, target](float x)
               { rect->SetAnchoredPosition(start + (target - start) * Engine::Mathf::Clamp01(x)); })
        .SetTarget(rect)
        .SetLink(transform.LifeToken());
}

template <ColoredGraphic Graphic>
Engine::Tween Utilities::DOColorLerpUI(Graphic& target, const Engine::Color& endValue, float duration)
{
    Graphic* graphic = &target;
    return target.GetRuntime()
        .Tweens()
        .To([graphic] { return Engine::Color(graphic->GetColor()); },
            [graphic](Engine::Color color) { graphic->SetColor(color); }, endValue, duration)
        .SetTarget(graphic)
        .SetLink(target.LifeToken());
}

template <ColoredGraphic Graphic>
Engine::Tween Utilities::DOFadeAlphaUI(Graphic& target, float endValue, float duration)
{
    Graphic* graphic = &target;
    return target.GetRuntime()
        .Tweens()
        .ToAlpha([graphic] { return Engine::Color(graphic->GetColor()); },
                 [graphic](Engine::Color color) { graphic->SetColor(color); }, endValue, duration)
        .SetTarget(graphic)
        .SetLink(target.GetGameObject().LifeToken());
}

template <AlphaGroup Group> Engine::Tween Utilities::DOGroupFade(Group& group, float a, float duration)
{
    Group* target = &group;
    return group.GetRuntime()
        .Tweens()
        .Value(group.GetAlpha(), a, duration, [target](float alpha) { target->SetAlpha(alpha); })
        .SetLink(group.LifeToken());
}

} // namespace VLM

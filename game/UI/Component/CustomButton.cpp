/*
 * Turns pointer events and show or hide requests into scale and colour tweens on one button. Two
 * sequence handles carry all motion: one for appearing and disappearing, the other shared by
 * press, release, restyling and the idle pulse, so a new animation on a handle replaces the one
 * before it. Completion callbacks link the stages: the end of the pop-in or of a release leads to
 * the pulse, and the end of the shrink deactivates the object. The visible and interactable flags
 * gate pointer input, and deactivation kills both sequences.
 */
#include "UI/Component/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(CustomButton)

namespace
{
// The curve is copied into the closure, so the tween does not depend on the caller's reference
// while it runs.
std::function<float(float)> EaseOf(const Engine::AnimationCurve& curve)
{
    return [curve](float t) { return curve.Evaluate(t); };
}
} // namespace

void CustomButtonClickCall::Serialize(Engine::Archive& archive)
{
    archive.Field("target", target);
    archive.Field("active", active);
}

// The key strings, not the member names, tie these fields to scene data, so a member can be
// renamed freely but a key cannot. The visible and interactable flags are not stored: a loaded
// button starts interactable and not yet visible.
void CustomButton::Serialize(Engine::Archive& archive)
{
    archive.Field("graphics", _graphicsList);
    archive.Field("unscaledTime", _unscaledTime);
    archive.Field("autoPulse", _autoPulse);
    archive.Field("onClick", _onClickCalls);
    archive.Field("selectDuration", _selectDuration);
    archive.Field("deselectDuration", _deselectDuration);
    archive.Field("pulseDuration", _pulseDuration);
    archive.Field("appearDuration", _appearDuration);
    archive.Field("disappearDuration", _disappearDuration);
    Engine::CurveField(archive, "appearCurve", _appearCurve);
    Engine::CurveField(archive, "pulseCurve", _pulseCurve);
    archive.Field("selectedColorMultiplier", _selectedColorMultiplier);
    archive.Field("disabledColorMultiplier", _disabledColorMultiplier);
    archive.Field("selectedScale", _selectedScale);
    archive.Field("pulseScale", _pulseScale);
}

void CustomButton::SetGraphics(std::vector<Engine::Graphic*> graphics)
{
    _graphicsList.assign(graphics.begin(), graphics.end());
}

const std::vector<CustomButton::GraphicsData>& CustomButton::Graphics()
{
    if (!_graphics)
    {
        // Built once: later changes to the list or to a graphic's colour are not seen.
        _graphics.emplace();
        for (const Engine::Ref<Engine::Graphic>& graphic : _graphicsList)
            if (Engine::Graphic* g = graphic.Get())
                _graphics->emplace_back(*g);
    }
    return *_graphics;
}

Engine::Sequence CustomButton::Animate(Engine::Sequence& handle, float duration, const Engine::AnimationCurve& ease,
                                       const Engine::Vector3& scale, const Engine::Color& multiplier, bool zeroAlpha,
                                       std::function<void()> onComplete)
{
    // Only this handle's sequence is stopped; one on the other handle runs on. A plain Kill also
    // drops the old completion callback, which lets Appear cancel a pending HideButton.
    handle.Kill();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Sequence sequence = tweens.CreateSequence();
    sequence.SetUpdate(_unscaledTime);
    if (onComplete)
        sequence.OnComplete(std::move(onComplete));
    handle = sequence;
    // The tweens hold a Ref and test it at every step, so a transform or graphic destroyed midway
    // is skipped.
    Engine::Ref<Engine::Transform> transform(GetTransform());
    sequence.Insert(0.0f, tweens
                              .To([transform]
                                  { return transform.Get() ? transform->GetLocalScale() : Engine::Vector3(1.0f); },
                                  [transform](Engine::Vector3 s)
                                  {
                                      if (Engine::Transform* t = transform.Get())
                                          t->SetLocalScale(s);
                                  },
                                  scale, duration)
                              .SetEase(EaseOf(ease)));
    for (const GraphicsData& data : Graphics())
    {
        Engine::Graphic* graphic = data.Graphic();
        if (graphic == nullptr)
            continue;
        // The end colour comes from the stored base colour, not the current one, so repeated
        // presses do not add up: a channel of 1.0 with multiplier 0.9 goes to 0.9 each time, never
        // to 0.81. With zeroAlpha the multiplier is ignored and only alpha changes.
        Engine::Color end =
            zeroAlpha ? Engine::Color(data.Color().r, data.Color().g, data.Color().b, 0.0f) : data.Color() * multiplier;
        Engine::Ref<Engine::Graphic> ref(graphic);
        sequence.Insert(0.0f, tweens
                                  .To([ref] { return ref.Get() ? ref->GetColor() : Engine::Color(); },
                                      [ref](Engine::Color c)
                                      {
                                          if (Engine::Graphic* g = ref.Get())
                                              g->SetColor(c);
                                      },
                                      end, duration)
                                  .SetEase(EaseOf(ease)));
    }
    return sequence;
}

void CustomButton::SetInteractable(bool interactable)
{
    if (interactable == _interactable)
        return;
    _interactable = interactable;
    if (interactable)
        Enable();
    else
        Disable();
}

void CustomButton::Enable()
{
    // Puts back the raycast flag each graphic was recorded with instead of plain true, so
    // decoration that never took pointer hits does not begin to.
    for (const GraphicsData& data : Graphics())
        if (Engine::Graphic* g = data.Graphic())
            g->SetRaycastTarget(data.RaycastTarget());
    Animate(_interactionSequence, _selectDuration, _pulseCurve, Engine::Vector3(1.0f), Engine::Color::White(), false,
            nullptr);
}

void CustomButton::Disable()
{
    for (const GraphicsData& data : Graphics())
        if (Engine::Graphic* g = data.Graphic())
            g->SetRaycastTarget(false);
    Animate(_interactionSequence, _deselectDuration, _pulseCurve, Engine::Vector3(1.0f), _disabledColorMultiplier,
            false, nullptr);
}

void CustomButton::OnEnable()
{
    // Must come before Appear, whose scale tween starts from the current scale; otherwise there
    // would be no growth from zero.
    GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    Appear();
}

void CustomButton::OnDisable()
{
    // A hold in progress always ends for its listeners.
    OnPointerUpAction.Invoke();
    _visibilitySequence.Kill();
    // Completing rather than just stopping lands a half-finished press or release on its end scale
    // and colours, so the button is not left between two states.
    _interactionSequence.Kill(true);
    // Completing a release restarts the pulse; a hidden button must not keep one running.
    _interactionSequence.Kill();
}

void CustomButton::Appear()
{
    Animate(_visibilitySequence, _appearDuration, _appearCurve, Engine::Vector3(1.0f),
            _interactable ? Engine::Color::White() : _disabledColorMultiplier, false, [this] { OnAppeared(); });
}

void CustomButton::OnAppeared()
{
    // When the object is activated directly, presses are ignored until the pop-in has ended. Show
    // sets the flag itself, so there input counts from the start.
    _visible = true;
    EnablePulse();
}

void CustomButton::EnablePulse()
{
    if (!_autoPulse || !_interactable)
        return;
    _interactionSequence.Kill();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Sequence sequence = tweens.CreateSequence();
    // Endless yoyo: with the defaults the scale goes from 1 to 1.1 in one second, back in the
    // next, and so on. It never completes by itself; a press, a release, a restyle or OnDisable
    // ends it through the shared handle.
    sequence.SetUpdate(_unscaledTime).SetLoops(-1, Engine::LoopType::Yoyo);
    Engine::Ref<Engine::Transform> transform(GetTransform());
    sequence.Insert(0.0f, tweens
                              .To([transform]
                                  { return transform.Get() ? transform->GetLocalScale() : Engine::Vector3(1.0f); },
                                  [transform](Engine::Vector3 s)
                                  {
                                      if (Engine::Transform* t = transform.Get())
                                          t->SetLocalScale(s);
                                  },
                                  _pulseScale, _pulseDuration)
                              .SetEase(EaseOf(_pulseCurve)));
    _interactionSequence = sequence;
}

void CustomButton::Show()
{
    if (_visible)
        return;
    // Catches a shrink still under way: the object is already active, so SetActive below would not
    // bring OnEnable. Appear replaces the shrink together with its HideButton callback. For an
    // inactive object, SetActive leads to Appear through OnEnable.
    if (_visibilitySequence.IsActive() && GetGameObject().ActiveInHierarchy())
        Appear();
    _visible = true;
    GetGameObject().SetActive(true);
}

void CustomButton::Hide()
{
    if (!_visible)
        return;
    // Cleared before the shrink starts, so presses and clicks are refused while the button is
    // still on screen.
    _visible = false;
    Animate(_visibilitySequence, _disappearDuration, _appearCurve, Engine::Vector3(0.0f), Engine::Color::White(), true,
            [this] { HideButton(); });
}

void CustomButton::HideButton()
{
    GetGameObject().SetActive(false);
}

void CustomButton::OnPointerDown(Engine::PointerEventData& /*eventData*/)
{
    if (!_interactable || !_visible)
        return;
    OnPointerDownAction.Invoke();
    Animate(_interactionSequence, _selectDuration, _pulseCurve, _selectedScale, _selectedColorMultiplier, false,
            nullptr);
}

void CustomButton::OnPointerUp(Engine::PointerEventData& /*eventData*/)
{
    // Raised ahead of the guard, so a listener that saw the press also hears the release if the
    // button was hidden or disabled in between. Listeners must therefore accept a release that had
    // no press.
    OnPointerUpAction.Invoke();
    if (!_interactable || !_visible)
        return;
    Animate(_interactionSequence, _deselectDuration, _pulseCurve, Engine::Vector3(1.0f), Engine::Color::White(), false,
            [this] { OnScaledBack(); });
}

void CustomButton::OnPointerClick(Engine::PointerEventData& /*eventData*/)
{
    if (!_interactable || !_visible)
        return;
    for (const CustomButtonClickCall& call : _onClickCalls)
        if (Engine::GameObject* target = call.target.Get())
            target->SetActive(call.active);
    _onClick.Invoke();
}

void CustomButton::OnScaledBack()
{
    EnablePulse();
}

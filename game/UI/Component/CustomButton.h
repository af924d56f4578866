#pragma once
// The one button of the user interface. It animates the graphics scene data gives it: pops in when its
// object becomes active, shrinks away before it is deactivated, dips while pressed, springs back on release,
// may pulse while idle, and fades when not interactable. The HUD is read through OnPointerDownAction (only
// while visible and interactable) and OnPointerUpAction (every release, and when the button is disabled).
// Animations run on real time by default. Main thread only.

#include "UI/Component/ButtonGraphicsData.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

#include <optional>
#include <vector>

namespace Engine
{
class GameObject;
}

// One listener of the click bound in scene data: the click sets the target object active or inactive.
struct CustomButtonClickCall
{
    Engine::Ref<Engine::GameObject> target;
    bool active = false;
    void Serialize(Engine::Archive& archive);
};

class CustomButton : public Engine::Behaviour,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IPointerClickHandler
{
public:
    using GraphicsData = _Sources::Scripts::UI::Component::ButtonGraphicsData;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Restyle as interactable or not; the flag itself changes only through SetInteractable.
    void Enable();
    void Disable();

    Engine::Event<>& OnClick() { return _onClick; }
    // The graphics to animate, for buttons made in code; read once, at the first animation.
    void SetGraphics(std::vector<Engine::Graphic*> graphics);
    const std::vector<GraphicsData>& Graphics();
    bool IsVisible() const { return _visible; }

    void Appear();
    void Show();
    void Hide();
    void HideButton();
    void EnablePulse();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnAppeared();
    void OnScaledBack();

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Event<> OnPointerDownAction;
    Engine::Event<> OnPointerUpAction;

private:
    // A sequence on the button's time, with a scale tween and one colour tween per graphic, all from time 0.
    Engine::Sequence Animate(Engine::Sequence& handle, float duration, const Engine::AnimationCurve& ease,
                             const Engine::Vector3& scale, const Engine::Color& multiplier, bool zeroAlpha,
                             std::function<void()> onComplete);

    std::vector<Engine::Ref<Engine::Graphic>> _graphicsList;
    bool _unscaledTime = true;
    bool _autoPulse = false;
    // Scene-bound listeners run before the ones code added.
    std::vector<CustomButtonClickCall> _onClickCalls;
    Engine::Event<> _onClick;
    float _selectDuration = 0.1f;
    float _deselectDuration = 0.1f;
    float _pulseDuration = 1.0f;
    float _appearDuration = 0.5f;
    float _disappearDuration = 0.25f;
    // Eases over 0..1: appear and disappear, and press, release, pulse, Enable and Disable.
    Engine::AnimationCurve _appearCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::AnimationCurve _pulseCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Color _selectedColorMultiplier{0.9f, 0.9f, 0.9f, 1.0f};
    Engine::Color _disabledColorMultiplier{1.0f, 1.0f, 1.0f, 0.5f};
    Engine::Vector3 _selectedScale{0.9f};
    Engine::Vector3 _pulseScale{1.1f};
    bool _visible = false;
    bool _interactable = true;
    Engine::Sequence _visibilitySequence;
    Engine::Sequence _interactionSequence;
    std::optional<std::vector<GraphicsData>> _graphics;
};

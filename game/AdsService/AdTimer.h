#pragma once
// The countdown panel of the gameplay interstitial: when the interstitial timer says one may show, the panel
// slides in, counts the remote UI time down (game time) and then asks the SDK for the "int_gameplay"
// interstitial; when that is over (or nothing showed) it slides out and restarts the timer. A rewarded ad or
// no-ads during the countdown cancels it. A UI component of the HUD; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <chrono>
#include <string>

namespace Engine
{
class RectTransform;
class Text;
} // namespace Engine

class InterstitialService;

class AdTimer final : public Engine::Behaviour
{
public:
    void Construct(InterstitialService* interstitialService) { _interstitialService = interstitialService; }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    void StartTimer();
    void CancelCountdown();
    void OnInterstisialComplete();
    void Appear();
    void Hide();

    bool IsCountingDown() const { return _counting; }
    float Remaining() const { return _timer; }

    static std::string ToTimer(float seconds);
    static std::string ToTimer(std::chrono::milliseconds span);

private:
    Engine::Routine Countdown();
    void SlideTo(const Engine::Vector2& position, float duration, const Engine::AnimationCurve& curve);

    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Text> timerText;
    // Anchored positions of the hidden and the shown panel.
    Engine::Vector2 hidePosition{0.0f};
    Engine::Vector2 appearPosition{0.0f};
    float appearDuration = 0.3f;
    float hideDuration = 0.3f;
    Engine::AnimationCurve appearCurve;
    Engine::AnimationCurve hideCurve;
    float timerDuration = 10.0f;

    InterstitialService* _interstitialService = nullptr;
    Engine::Tween _tween;
    Engine::RoutineHandle _coroutine;
    bool _counting = false;
    float _timer = 0.0f;
    Engine::ScopedConnection _showConnection;
};

/*
 * Runs one countdown at a time, from a signal of InterstitialService to an interstitial request,
 * with the panel sliding in at the start and out at the end. StartTimer launches the Countdown
 * routine, which ends either in CancelCountdown or in OnInterstisialComplete; both clear
 * IsInterstitialInProgress, hide the panel and restart the service's timer, which closes the loop.
 * Construct has to come before Awake, since the signal is subscribed there.
 */
#include "AdsService/AdTimer.h"

#include "AdsService/InterstitialService.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "PublisherSDK/Brisvane.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(AdTimer)

void AdTimer::Serialize(Engine::Archive& archive)
{
    archive.Field("rectTransform", rectTransform);
    archive.Field("timerText", timerText);
    archive.Field("hidePosition", hidePosition);
    archive.Field("appearPosition", appearPosition);
    archive.Field("appearDuration", appearDuration);
    archive.Field("hideDuration", hideDuration);
    Engine::CurveField(archive, "appearCurve", appearCurve);
    Engine::CurveField(archive, "hideCurve", hideCurve);
    archive.Field("timerDuration", timerDuration);
}

void AdTimer::Awake()
{
    // Replaces the serialized duration, so the scene's value has no effect once the panel is
    // awake.
    timerDuration = static_cast<float>(BrisvaneConfig::remoteConfig.InterstisialUITimer);
    if (Engine::RectTransform* rect = rectTransform.Get())
        rect->SetAnchoredPosition(hidePosition);
    if (_interstitialService != nullptr)
        _showConnection = _interstitialService->ShowInterstisial.Subscribe([this] { StartTimer(); });
}

void AdTimer::OnDestroy()
{
    _tween.Kill();
    if (_interstitialService != nullptr)
    {
        _showConnection.Reset();
        // AdsService's gate refuses while this flag is set, so it is dropped along with the panel.
        _interstitialService->IsInterstitialInProgress = false;
    }
}

void AdTimer::StartTimer()
{
    // A signal during a running countdown is ignored and does not refill the time.
    if (_counting)
        return;
    _timer = timerDuration;
    _counting = true;
    _coroutine = StartRoutine(Countdown());
}

Engine::Routine AdTimer::Countdown()
{
    Appear();
    while (_timer > 0.0f)
    {
        if (Brisvane::isRewardedShowing() || Brisvane::noAds())
        {
            CancelCountdown();
            co_return;
        }
        _timer -= GetWorld().GetTime().DeltaTime();
        if (Engine::Text* text = timerText.Get())
            text->SetText(ToTimer(_timer));
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
    // State is cleared before the request, so a completion that arrives at once already finds the
    // countdown idle and StartTimer free to run again.
    _counting = false;
    _coroutine = {};
    // The completion may come after this panel is gone, so it holds a reference that it checks
    // instead of a bare pointer.
    Engine::Ref<AdTimer> self(this);
    Brisvane::ShowInterstitial(
        BrisvaneConfig::AD_GAMEPLAY_INT,
        [self]
        {
            if (AdTimer* timer = self.Get())
                timer->OnInterstisialComplete();
        },
        false);
}

void AdTimer::OnInterstisialComplete()
{
    if (_interstitialService != nullptr)
        _interstitialService->IsInterstitialInProgress = false;
    Hide();
    if (_interstitialService != nullptr)
        _interstitialService->StartTimer(-1.0f);
}

void AdTimer::CancelCountdown()
{
    if (_interstitialService != nullptr)
        _interstitialService->IsInterstitialInProgress = false;
    Hide();
    if (_coroutine)
        StopRoutine(_coroutine);
    _coroutine = {};
    _counting = false;
    if (_interstitialService != nullptr)
        _interstitialService->StartTimer(-1.0f);
}

void AdTimer::Appear()
{
    SlideTo(appearPosition, appearDuration, appearCurve);
}

void AdTimer::Hide()
{
    SlideTo(hidePosition, hideDuration, hideCurve);
}

void AdTimer::SlideTo(const Engine::Vector2& position, float duration, const Engine::AnimationCurve& curve)
{
    // Two slides must not move the same panel. The new one reads the current position, so a slide
    // cut short carries on from there.
    _tween.Kill();
    Engine::Ref<Engine::RectTransform> rect = rectTransform;
    if (!rect)
        return;
    auto tween = GetRuntime().Tweens().To([rect] { return rect ? rect->GetAnchoredPosition() : Engine::Vector2(0.0f); },
                                          [rect](Engine::Vector2 value)
                                          {
                                              if (Engine::RectTransform* target = rect.Get())
                                                  target->SetAnchoredPosition(value);
                                          },
                                          position, duration);
    // A curve without keys is not applied, which leaves the tween its default easing.
    if (curve.Length() > 0)
        tween.SetEase([curve](float t) { return curve.Evaluate(t); });
    _tween = tween.SetLink(LifeToken());
}

std::string AdTimer::ToTimer(float seconds)
{
    // Rounds to whole milliseconds first: 9.9996 s becomes 10000 ms and prints 0m:10s instead of
    // 0m:09s.
    return ToTimer(std::chrono::milliseconds(std::llround(static_cast<double>(seconds) * 1000.0)));
}

std::string AdTimer::ToTimer(std::chrono::milliseconds span)
{
    using namespace std::chrono;
    // A countdown that stepped past zero shows zero, not a negative span.
    if (span.count() < 0)
        span = milliseconds(0);
    // Only two neighbouring units are printed and the rest is cut off, not rounded: 26 h gives
    // 1d:02h, 3725 s gives 1h:02m, 65 s gives 1m:05s.
    const auto days = duration_cast<hours>(span).count() / 24;
    const auto totalHours = duration_cast<hours>(span).count();
    const auto totalMinutes = duration_cast<minutes>(span).count();
    const auto totalSeconds = duration_cast<seconds>(span).count();
    if (days >= 1)
        return fmt::format("{}d:{:02}h", days, totalHours % 24);
    if (totalHours >= 1)
        return fmt::format("{}h:{:02}m", totalHours, totalMinutes % 60);
    return fmt::format("{}m:{:02}s", totalMinutes, totalSeconds % 60);
}

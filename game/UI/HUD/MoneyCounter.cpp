/*
 * Keeps three amounts apart: the recorded money, the amount last counted towards, and the amount
 * on screen. A money change compares the first two and, if they differ, starts a tween that moves
 * the third. Collected money instead starts a routine that spreads icons around the source point,
 * waits, flies them to the end point and then makes the same comparison. Flights share one set of
 * icons, and a flight number decides which routine may move them.
 */
#include "UI/HUD/MoneyCounter.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "UI/Utility/NumberFormatter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(MoneyCounter)

void MoneyCounter::Construct(PlayerLocalDataManager* playerLocalDataManager, Velmora::Audio::AudioManager* audioManager,
                             GameplayEventSystem* gameplayEventSystem)
{
    _playerLocalDataManager = playerLocalDataManager;
    _audioManager = audioManager;
    _gameplayEventSystem = gameplayEventSystem;
}

void MoneyCounter::Serialize(Engine::Archive& archive)
{
    archive.Field("_moneyCounter", _moneyCounter);
    archive.Field("_collectSound", _collectSound);
    archive.Field("canvasRect", canvasRect);
    archive.Field("moneyIcons", moneyIcons);
    archive.Field("moneyTransforms", moneyTransforms);
    archive.Field("endPoint", endPoint);
    archive.Field("flyTime", flyTime);
    Engine::CurveField(archive, "flyCurve", flyCurve);
    archive.Field("explosionTime", explosionTime);
    archive.Field("explosionRadius", explosionRadius);
    archive.Field("flyInDelay", flyInDelay);
    archive.Field("scaleStartPercent", scaleStartPercent);
}

int MoneyCounter::RecordMoney() const
{
    return _playerLocalDataManager != nullptr ? _playerLocalDataManager->Data().Money : 0;
}

void MoneyCounter::ShowAmount(int amount)
{
    if (_moneyCounter)
        _moneyCounter->SetText("<sprite=0>" + NumberFormatter::ToPostfix(amount));
}

void MoneyCounter::Start()
{
    // All amounts start equal, so opening the HUD neither counts up nor plays the sound.
    _lastMoneyValue = _moneyValue = RecordMoney();
    ShowAmount(_moneyValue);
    for (const Engine::Ref<Engine::Image>& icon : moneyIcons)
        if (icon)
            icon->SetEnabled(false);
    if (_gameplayEventSystem != nullptr)
    {
        _moneyChangeConnection = _gameplayEventSystem->OnMoneyChange.Subscribe([this] { OnDataChanged(); });
        _collectConnection = _gameplayEventSystem->OnQuestMoneyCollect.Subscribe(
            [this](Engine::Transform* point, bool worldSpacePoint) { CollectMoney(point, worldSpacePoint); });
    }
}

void MoneyCounter::OnDestroy()
{
    _moneyChangeConnection = {};
    _collectConnection = {};
    // The tween's callback writes to this object, so it must not run on after destruction.
    _moneyCounterAnim.Kill();
}

// Change events that leave the recorded money equal to the last target are ignored, so they
// neither restart the count nor repeat the sound.
void MoneyCounter::OnDataChanged()
{
    if (_lastMoneyValue != RecordMoney())
        UpdateCounter();
}

void MoneyCounter::UpdateCounter()
{
    // Two running counts would both write the shown amount, so the old one ends first.
    if (_moneyCounterAnim.IsPlaying())
        _moneyCounterAnim.Kill();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    int target = RecordMoney();
    // Counting starts from what is on screen, not from the old target. If a count from 100 to 200
    // is interrupted at 140 by a new total of 250, the next one runs from 140 to 250 without a
    // jump.
    int from = _moneyValue;
    _moneyCounterAnim = tweens.CreateSequence();
    _moneyCounterAnim.Append(tweens.Value(static_cast<float>(from), static_cast<float>(target), CountUpTime,
                                          [this](float value)
                                          {
                                              _moneyValue = static_cast<int>(std::lround(value));
                                              ShowAmount(_moneyValue);
                                          }));
    // The target is stored at once, not when the tween ends. A flight that lands during the count
    // then finds nothing new and leaves it running.
    _lastMoneyValue = target;
    if (_collectSound && _audioManager != nullptr)
        _audioManager->PlaySound(_collectSound, GetTransform().GetPosition());
}

Engine::Vector2 MoneyCounter::ConvertCanvasPos(const Engine::Transform& source, bool worldSpacePoint) const
{
    Engine::Vector3 world = source.GetPosition();
    Engine::Vector2 screen(world.x, world.y);
    if (worldSpacePoint)
    {
        // A point behind the camera or with no camera starts the icons at the screen's centre.
        const Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
        Engine::Vector3 projected = camera != nullptr ? camera->WorldToScreenPoint(world) : Engine::Vector3(-1.0f);
        if (camera == nullptr || projected.z <= 0.0f)
        {
            Engine::Vector2 local(0.0f);
            return local;
        }
        screen = {projected.x, projected.y};
    }
    // Without a canvas the result stays at the local origin.
    Engine::Vector2 local(0.0f);
    if (canvasRect)
        Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, nullptr, local);
    return local;
}

void MoneyCounter::CollectMoney(Engine::Transform* point, bool worldSpacePoint)
{
    Engine::Vector2 start = point != nullptr ? ConvertCanvasPos(*point, worldSpacePoint) : Engine::Vector2(0.0f);
    // The start point is fixed here and passed by value, so the routine never touches the source
    // transform, which may be gone before the flight ends.
    StartRoutine(FlyIcon(start));
}

Engine::Routine MoneyCounter::FlyIcon(Engine::Vector2 screenPos)
{
    // Taking a new number makes every earlier flight fail its ownership check from now on.
    const int flight = ++_flight;
    // Three or more icons, never all of them; a HUD with fewer than four uses what it has.
    int available = static_cast<int>(std::min(moneyIcons.size(), moneyTransforms.size()));
    // The available count is the shorter of the two lists, so any index below n is valid in both.
    // With no icons n is 0, and the routine still runs its waits and updates the counter at the
    // end.
    int n = available > 3 ? Engine::Random::Range(3, available) : available;
    std::vector<Engine::Vector2> targets(static_cast<size_t>(n));
    auto owns = [this, flight] { return flight == _flight; };
    auto place = [&](int i, const Engine::Vector2& position, const Engine::Vector3& scale)
    {
        if (Engine::RectTransform* rect = moneyTransforms[static_cast<size_t>(i)].Get())
        {
            rect->SetAnchoredPosition(position);
            rect->GetTransform().SetLocalScale(scale);
        }
    };
    for (int i = 0; i < n; ++i)
    {
        if (Engine::Image* icon = moneyIcons[static_cast<size_t>(i)].Get())
            icon->SetEnabled(true);
        // Icons start at zero scale, so enabling them shows nothing until the spread begins to
        // grow them.
        place(i, screenPos, Engine::Vector3(0.0f));
    }
    for (int i = 0; i < n; ++i)
    {
        float a = Engine::Random::Range(0.0f, 2.0f * Engine::Mathf::Pi);
        // The lower bound keeps icons off the start point: a radius of 80 puts each one 40 to 80
        // units away, in a random direction.
        float r = Engine::Random::Range(explosionRadius * 0.5f, explosionRadius);
        targets[static_cast<size_t>(i)] = screenPos + Engine::Vector2(std::cos(a), std::sin(a)) * r;
    }

    float t = 0.0f;
    while (t < explosionTime)
    {
        t += GetWorld().GetTime().DeltaTime();
        // Halfway through the spread k is 0.5, so an icon is halfway to its target at scale 0.6.
        // The scale reaches 1.2 at the end and is set back to 1 after the loop.
        float k = Engine::Mathf::Clamp01(t / explosionTime);
        // A flight that lost the icons keeps its timing but moves nothing, because its final
        // counter update is still due.
        if (owns())
            for (int i = 0; i < n; ++i)
                place(i, Engine::Lerp(screenPos, targets[static_cast<size_t>(i)], k),
                      Engine::Vector3(1.2f * k, 1.2f * k, 1.0f));
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
    // Also puts the icons in place when the spread time is zero and the loop above never runs.
    if (owns())
        for (int i = 0; i < n; ++i)
            place(i, targets[static_cast<size_t>(i)], Engine::Vector3(1.0f));
    Engine::WaitForSeconds pause(flyInDelay);
    co_await pause;

    t = 0.0f;
    // The end point is read after the pause, so a layout change up to then is respected. It is a
    // HUD element, so no camera projection is needed.
    Engine::Vector2 end = endPoint ? ConvertCanvasPos(endPoint->GetTransform(), false) : Engine::Vector2(0.0f);
    while (t < flyTime)
    {
        t += GetWorld().GetTime().DeltaTime();
        float e = flyTime > 0.0f ? t / flyTime : 1.0f;
        if (flyCurve.Length() > 0)
            e = flyCurve.Evaluate(e);
        // Shrinking follows the curve's progress, not raw time. With a start of 0.6, progress 0.8
        // gives s = 0.5 and half scale. A start of 1 or more leaves s at 0, which also avoids
        // dividing by zero.
        float s = 0.0f;
        if (e >= scaleStartPercent && scaleStartPercent < 1.0f)
            s = Engine::Mathf::Clamp01((e - scaleStartPercent) / (1.0f - scaleStartPercent));
        // Time can overshoot on the last frame and a curve can leave the 0 to 1 range; the clamp
        // stops icons at the end point.
        if (owns())
            for (int i = 0; i < n; ++i)
                place(i, Engine::Lerp(targets[static_cast<size_t>(i)], end, Engine::Mathf::Clamp01(e)),
                      Engine::Vector3(1.0f - s, 1.0f - s, 1.0f));
        Engine::WaitForNextFrame nextFrame;
        co_await nextFrame;
    }
    // An older flight leaves the icons to the newer one that took them over.
    if (owns())
        for (int i = 0; i < n; ++i)
            if (Engine::Image* icon = moneyIcons[static_cast<size_t>(i)].Get())
                icon->SetEnabled(false);
    // Deliberately outside the ownership check, so an overtaken flight still reports its money; if
    // a change event already counted it, nothing happens.
    if (_lastMoneyValue != RecordMoney())
        UpdateCounter();
}

#pragma once
// The HUD's money display: a coin sprite and the player's money in short form. A money change counts it up at
// once; money collected at a point sends coin icons from there, spread out and flying into the counter, which
// counts up when they arrive. A newer flight takes the icons over from an older one, and each flight's count-up
// still comes at its own end. Placed on the HUD; main thread only.

#include "GameSystems/AudioManager/AudioManager.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

#include <vector>

namespace Engine
{
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine
class GameplayEventSystem;
class PlayerLocalDataManager;

class MoneyCounter final : public Engine::Behaviour
{
public:
    void Construct(PlayerLocalDataManager* playerLocalDataManager, Velmora::Audio::AudioManager* audioManager,
                   GameplayEventSystem* gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnDataChanged();
    void UpdateCounter();
    void CollectMoney(Engine::Transform* point, bool worldSpacePoint);
    // The point in canvasRect's local coordinates: a HUD element's world position is its screen position, a
    // world object is projected by the main camera.
    Engine::Vector2 ConvertCanvasPos(const Engine::Transform& source, bool worldSpacePoint) const;

    int ShownMoney() const { return _moneyValue; }
    // The whole flight, spread, pause and flight-in (seconds).
    float FlightDuration() const { return explosionTime + flyInDelay + flyTime; }

private:
    static constexpr float CountUpTime = 0.75f; // seconds
    Engine::Routine FlyIcon(Engine::Vector2 screenPos);
    void ShowAmount(int amount);
    int RecordMoney() const;

    Engine::Ref<Engine::Text> _moneyCounter;
    Velmora::Audio::SoundPtr _collectSound;
    Engine::Ref<Engine::RectTransform> canvasRect;
    std::vector<Engine::Ref<Engine::Image>> moneyIcons;
    std::vector<Engine::Ref<Engine::RectTransform>> moneyTransforms;
    Engine::Ref<Engine::RectTransform> endPoint;
    float flyTime = 0.5f; // seconds
    // Flight time (0..1) to flight progress; without keys the flight is linear.
    Engine::AnimationCurve flyCurve;
    float explosionTime = 0.15f;   // seconds
    float explosionRadius = 80.0f; // canvas units
    float flyInDelay = 0.25f;      // seconds
    float scaleStartPercent = 0.6f;
    int _lastMoneyValue = 0;
    int _moneyValue = 0;
    Engine::Sequence _moneyCounterAnim;
    // Counts flights; only the newest moves and hides the icons.
    int _flight = 0;

    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Engine::ScopedConnection _moneyChangeConnection;
    Engine::ScopedConnection _collectConnection;
};

#pragma once
// A money pack placed in a scene: while the paw aims at it the HUD shows its icon and value, and collecting it
// grants its amount once, either drawn to the bird first or with coin icons flying to the HUD counter. Scene
// data names the world button whose hover, de-hover and press drive OnHover, OnDehover and Collect.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

namespace Velmora::VR::Locomotion
{
class Locomotion;
}
class GameplayEventSystem;
class InteractionHoverService;
class PlayerLocalDataManager;
class WorldButton;

class MoneyPack final : public Engine::Behaviour
{
public:
    enum class CollectionType
    {
        IconFly = 0,
        MoveToPlayer = 1,
    };

    void Construct(Velmora::VR::Locomotion::Locomotion* locomotion, PlayerLocalDataManager* playerLocalDataManager,
                   GameplayEventSystem* gameplayEventSystem, InteractionHoverService* interactionHoverService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    // The HUD shows the icon with the amount followed by the label's first inline sprite; and hides it again.
    void OnHover();
    void OnDehover();
    // Grants the pack; later calls do nothing, so a pack pays once.
    void Collect();
    bool IsCollected() const { return _collected; }

private:
    Engine::Routine MoveToPlayer();
    void Grant(bool flyIcons);
    void Finish();

    Engine::AssetPath icon;
    int moneyAmount = 100;
    CollectionType collectionType = CollectionType::MoveToPlayer;
    bool keepEnabledOnCollect = false;
    bool useTransformAnimation = true;
    float scaleDuration = 0.5f;         // seconds
    float minCollectionDistance = 0.2f; // metres
    float attractionSpeed = 1.0f;       // metres per second
    Engine::Vector3 targetOffset{0.0f, -0.25f, 0.0f};
    Engine::Ref<WorldButton> _button;
    bool _collected = false;
    Engine::ScopedConnection _hoverConnection;
    Engine::ScopedConnection _dehoverConnection;
    Engine::ScopedConnection _pressConnection;

    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    InteractionHoverService* _interactionHoverService = nullptr;
};

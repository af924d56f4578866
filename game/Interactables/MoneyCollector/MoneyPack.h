#pragma once
// A money pack placed in a scene: collecting it grants its amount once, either drawn to the bird first or with
// coin icons flying to the HUD counter. Scene data binds Collect to the world interaction that grants it.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace Velmora::VR::Locomotion
{
class Locomotion;
}
class GameplayEventSystem;
class PlayerLocalDataManager;

class MoneyPack final : public Engine::Behaviour
{
public:
    enum class CollectionType
    {
        IconFly = 0,
        MoveToPlayer = 1,
    };

    void Construct(Velmora::VR::Locomotion::Locomotion* locomotion, PlayerLocalDataManager* playerLocalDataManager,
                   GameplayEventSystem* gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;

    // Grants the pack; later calls do nothing, so a pack pays once.
    void Collect();
    bool IsCollected() const { return _collected; }

private:
    Engine::Routine MoveToPlayer();
    void Grant(bool flyIcons);
    void Finish();

    int moneyAmount = 100;
    CollectionType collectionType = CollectionType::MoveToPlayer;
    bool keepEnabledOnCollect = false;
    bool useTransformAnimation = true;
    float scaleDuration = 0.5f;         // seconds
    float minCollectionDistance = 0.2f; // metres
    float attractionSpeed = 1.0f;       // metres per second
    Engine::Vector3 targetOffset{0.0f, -0.25f, 0.0f};
    bool _collected = false;

    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
};

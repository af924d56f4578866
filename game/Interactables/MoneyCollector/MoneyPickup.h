#pragma once
// A pooled coin that lies in the world bobbing and spinning; when the bird comes within its area and faces it,
// it homes in on the bird and is collected, adding its amount to the player's money. Its tick runs only while
// the bird is near or it is homing. Handed out by MoneyObjectPool; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Interactables/MoneyCollector/MoneyPickupBase.h"

#include <memory>

namespace Velmora::VR::Locomotion
{
class Locomotion;
}
class DistanceCheckAgent;
class PersistentUpdateService;

class MoneyPickup final : public MoneyPickupBase
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService, DistanceCheckSystem* distanceCheckSystem,
                   PlayerLocalDataManager* playerLocalDataManager, Velmora::VR::Locomotion::Locomotion* locomotion,
                   GameplayEventSystem* gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void Activate(int amount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce) override;
    void Collect() override;
    bool IsLying() const override;

    int Amount() const { return _amount; }
    bool IsBeingCollected() const { return _isBeingCollected; }
    // One tick of the tick service (game seconds); public so the homing can be driven step by step.
    void Tick(float delta);

private:
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    bool CheckIsVisible() const;
    Engine::Transform* Head() const;

    int _amount = 1;
    float _minDistance = 0.2f;
    float _attractionSpeed = 1.0f;         // world units per second
    float _minAngleToBeginCollect = 30.0f; // degrees
    bool _isBeingCollected = false;
    bool _isUpdateRegistered = false;
    // Activated and not collected since.
    bool _isLying = false;

    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
    AreaEventCallback _onLeave;
};

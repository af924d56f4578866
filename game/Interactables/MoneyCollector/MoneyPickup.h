#pragma once
// A pooled coin that lies in the world bobbing and spinning; when the bird comes within its area and faces it,
// it homes in on the bird and is collected, adding its amount to the player's money. Its tick runs only while
// the bird is near or it is homing. Handed out by MoneyObjectPool; main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "Interactables/MoneyCollector/MoneyPickupBase.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine
namespace Velmora::VR::Locomotion
{
class Locomotion;
}
class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class GameplayEventSystem;
class PersistentUpdateService;
class PlayerLocalDataManager;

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
    Engine::Rigidbody* Rigidbody() const { return _rb.Get(); }
    Engine::Transform* VisualRoot() const { return _visualRoot.Get(); }
    // One tick of the tick service (game seconds); public so the homing can be driven step by step.
    void Tick(float delta);

private:
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    bool CheckIsVisible() const;
    Engine::Transform* Head() const;
    void StartRotationAnimation();

    int _amount = 1;
    float _minDistance = 0.2f;
    float _attractionSpeed = 1.0f; // world units per second
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<Engine::Transform> _visualRoot;
    Engine::Ref<DistanceCheckArea> _checkArea;
    CheckAgentType _playerAgentType{1};
    float _minAngleToBeginCollect = 30.0f; // degrees
    bool _isBeingCollected = false;
    bool _isUpdateRegistered = false;
    float _yOffset = 0.1f;
    float _yOffsetDuration = 1.0f;
    float _rotationDuration = 1.0f;
    // The bob and the spin, endless; two tweens, as a sequence plays an endless tween only once.
    Engine::Tween _bobTween;
    Engine::Tween _spinTween;
    // Activated and not collected since.
    bool _isLying = false;

    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    AreaEventCallback _onIn;
    AreaEventCallback _onLeave;
    int _areaInstanceId = 0;
};

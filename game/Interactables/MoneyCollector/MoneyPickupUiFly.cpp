#include "Interactables/MoneyCollector/MoneyPickupUiFly.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(MoneyPickupUiFly)

void MoneyPickupUiFly::Construct(DistanceCheckSystem* distanceCheckSystem,
                                 PlayerLocalDataManager* playerLocalDataManager,
                                 GameplayEventSystem* gameplayEventSystem)
{
    _distanceCheckSystem = distanceCheckSystem;
    _playerLocalDataManager = playerLocalDataManager;
    _gameplayEventSystem = gameplayEventSystem;
}

void MoneyPickupUiFly::Serialize(Engine::Archive& archive)
{
    archive.Field("amount", amount);
    archive.Field("scaleDuration", scaleDuration);
    archive.Field("_rb", _rb);
    archive.Field("_visualRoot", _visualRoot);
    archive.Field("_checkArea", _checkArea);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_yOffset", _yOffset);
    archive.Field("_yOffsetDuration", _yOffsetDuration);
    archive.Field("_rotationDuration", _rotationDuration);
}

void MoneyPickupUiFly::OnEnable()
{
    if (_distanceCheckSystem != nullptr && _checkArea)
    {
        _areaInstanceId = _checkArea->InstanceID();
        _onIn = AreaEventCallback::Bind<&MoneyPickupUiFly::OnAgentInArea>(*this);
        _distanceCheckSystem->RegisterEventOnInAreaId(_playerAgentType.Value, _areaInstanceId, _onIn);
    }
    StartRotationAnimation();
}

void MoneyPickupUiFly::OnDisable()
{
    if (_distanceCheckSystem != nullptr && _onIn)
        _distanceCheckSystem->RemoveEventOnInAreaId(_playerAgentType.Value, _areaInstanceId, _onIn);
    _onIn = {};
    _bobTween.Kill();
    _spinTween.Kill();
    if (_visualRoot)
        _visualRoot->SetLocalPosition(Engine::Vector3(0.0f));
}

void MoneyPickupUiFly::StartRotationAnimation()
{
    _bobTween.Kill();
    _spinTween.Kill();
    if (!_visualRoot)
        return;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Ref<Engine::Transform> root = _visualRoot;
    Engine::Quaternion baseRotation = root->GetLocalRotation();
    _bobTween = tweens
                    .To([root] { return root ? root->GetLocalPosition().y : 0.0f; },
                        [root](float y)
                        {
                            if (!root)
                                return;
                            Engine::Vector3 p = root->GetLocalPosition();
                            root->SetLocalPosition({p.x, y, p.z});
                        },
                        _yOffset, _yOffsetDuration)
                    .SetLoops(-1, Engine::LoopType::Yoyo);
    _spinTween = tweens
                     .Value(0.0f, 360.0f, _rotationDuration,
                            [root, baseRotation](float angle)
                            {
                                if (root)
                                    root->SetLocalRotation(baseRotation * Engine::Euler(0.0f, angle, 0.0f));
                            })
                     .SetEase(Engine::Ease::Linear)
                     .SetLoops(-1, Engine::LoopType::Restart);
}

bool MoneyPickupUiFly::IsLying() const
{
    return !_isBeingCollected && GetGameObject().ActiveInHierarchy();
}

void MoneyPickupUiFly::Activate(int newAmount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce)
{
    // A coin taken from the world again carries the money it held on to its new place, so none is lost.
    const int kept = IsLying() ? amount : 0;
    _animationSequence.Kill();
    GetTransform().SetLocalScale(Engine::Vector3(1.0f));
    GetGameObject().SetActive(true);
    amount = newAmount + kept;
    _isBeingCollected = false;
    GetTransform().SetPosition(startPoint);
    if (_rb)
    {
        _rb->SetIsKinematic(false);
        _rb->SetVelocity(initialForce);
    }
}

void MoneyPickupUiFly::Collect()
{
    // Entered again during its shrink, it pays nothing more.
    if (_isBeingCollected)
        return;
    _isBeingCollected = true;
    if (_rb)
        _rb->SetIsKinematic(true);
    if (_playerLocalDataManager != nullptr)
    {
        _playerLocalDataManager->ChangeMoney(amount);
        _playerLocalDataManager->SaveIfChanged();
    }
    if (_gameplayEventSystem != nullptr)
        _gameplayEventSystem->CollectQuestMoney(_visualRoot ? _visualRoot.Get() : &GetTransform(), true);
    Engine::Ref<Engine::Transform> self = &GetTransform();
    _animationSequence = GetRuntime()
                             .Tweens()
                             .To([self] { return self ? self->GetLocalScale() : Engine::Vector3(0.0f); },
                                 [self](const Engine::Vector3& scale)
                                 {
                                     if (self)
                                         self->SetLocalScale(scale);
                                 },
                                 Engine::Vector3(0.0f), scaleDuration)
                             .OnComplete(
                                 [self]
                                 {
                                     if (!self)
                                         return;
                                     self->SetLocalScale(Engine::Vector3(1.0f));
                                     self->GetGameObject().SetActive(false);
                                 });
}

void MoneyPickupUiFly::OnAgentInArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    if (!_isBeingCollected)
        Collect();
}

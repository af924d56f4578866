/*
 * Pays out on contact: the area's enter event leads straight to Collect, with no view test and no
 * homing. Collect pays first, announces the coin on the event system and then shrinks the object,
 * which is deactivated when the tween completes. _isBeingCollected separates a lying coin from a
 * shrinking or spent one, and only Activate clears it, so a collected coin has to be activated
 * again before it can pay again.
 */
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
    ConstructCoin(distanceCheckSystem, playerLocalDataManager, gameplayEventSystem);
}

void MoneyPickupUiFly::Serialize(Engine::Archive& archive)
{
    archive.Field("amount", amount);
    archive.Field("scaleDuration", scaleDuration);
    SerializeCoin(archive);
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
    // Emptied so that another OnDisable without a subscription in between does not unsubscribe
    // twice.
    _onIn = {};
    StopRotationAnimation();
}

// A coin placed in the scene counts as lying without ever being activated. One that is shrinking
// is still active but does not count, as its amount is already paid.
bool MoneyPickupUiFly::IsLying() const
{
    return !_isBeingCollected && GetGameObject().ActiveInHierarchy();
}

void MoneyPickupUiFly::Activate(int newAmount, const Engine::Vector3& startPoint, const Engine::Vector3& initialForce)
{
    // A coin taken from the world again carries the money it held on to its new place, so none is lost.
    const int kept = IsLying() ? amount : 0;
    // The kept amount is read above, while the flag still tells a shrinking coin from a lying one.
    // A shrink still running has to end here, or it would go on scaling the relaunched coin and
    // then deactivate it.
    _animationSequence.Kill();
    GetTransform().SetLocalScale(Engine::Vector3(1.0f));
    // A scene coin of 1 activated with 4 holds 5; a coin caught in mid-shrink holds just 4.
    amount = newAmount + kept;
    _isBeingCollected = false;
    Launch(startPoint, initialForce);
}

void MoneyPickupUiFly::Collect()
{
    // Entered again during its shrink, it pays nothing more.
    if (_isBeingCollected)
        return;
    _isBeingCollected = true;
    // Holds the coin in place while it shrinks, so it neither falls nor rolls away.
    if (_rb)
        _rb->SetIsKinematic(true);
    // Paid before the shrink starts, so a coin disabled halfway through has still given its money.
    PayOut(amount);
    // The visual root is passed as the place of the coin, or the coin's own transform when it has
    // none.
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
                                     // Full size is restored before the object is switched off, so
                                     // it does not come back invisible when it is next enabled.
                                     self->SetLocalScale(Engine::Vector3(1.0f));
                                     self->GetGameObject().SetActive(false);
                                 });
}

void MoneyPickupUiFly::OnAgentInArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& /*area*/)
{
    if (!_isBeingCollected)
        Collect();
}

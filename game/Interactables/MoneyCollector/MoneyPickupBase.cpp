/*
 * Holds the parts that both kinds of coin build on: the injected services, the shared scene
 * fields, the launch, the payout and the idle animation. A derived coin calls ConstructCoin before
 * it is enabled, starts the animation in OnEnable and stops it in OnDisable, and calls Launch from
 * Activate and PayOut from Collect. The services are plain pointers that the coin does not own,
 * and any of them may be null.
 */
#include "Interactables/MoneyCollector/MoneyPickupBase.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

void MoneyPickupBase::ConstructCoin(DistanceCheckSystem* distanceCheckSystem,
                                    PlayerLocalDataManager* playerLocalDataManager,
                                    GameplayEventSystem* gameplayEventSystem)
{
    _distanceCheckSystem = distanceCheckSystem;
    _playerLocalDataManager = playerLocalDataManager;
    _gameplayEventSystem = gameplayEventSystem;
}

void MoneyPickupBase::SerializeCoin(Engine::Archive& archive)
{
    archive.Field("_rb", _rb);
    archive.Field("_visualRoot", _visualRoot);
    archive.Field("_checkArea", _checkArea);
    archive.Field("_playerAgentType", _playerAgentType);
    archive.Field("_yOffset", _yOffset);
    archive.Field("_yOffsetDuration", _yOffsetDuration);
    archive.Field("_rotationDuration", _rotationDuration);
}

// The velocity is set outright, so mass plays no part and earlier motion is dropped: (0, 3, 0)
// sends the coin up at 3 m/s.
void MoneyPickupBase::Launch(const Engine::Vector3& startPoint, const Engine::Vector3& initialForce)
{
    GetGameObject().SetActive(true);
    GetTransform().SetPosition(startPoint);
    if (_rb)
    {
        // Collecting may have left the body kinematic, and a kinematic body does not move by its
        // velocity, so this has to come first.
        _rb->SetIsKinematic(false);
        _rb->SetVelocity(initialForce);
    }
}

// Without a data manager the amount is dropped silently. Otherwise a save is requested with each
// payout rather than left for later.
void MoneyPickupBase::PayOut(int amount)
{
    if (_playerLocalDataManager == nullptr)
        return;
    _playerLocalDataManager->ChangeMoney(amount);
    _playerLocalDataManager->SaveIfChanged();
}

void MoneyPickupBase::StartRotationAnimation()
{
    // A repeated start replaces the running tweens, so two never drive the same transform.
    _bobTween.Kill();
    _spinTween.Kill();
    if (!_visualRoot)
        return;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // The callbacks hold this reference rather than the coin and test it on each call, since the
    // transform may be gone while a tween still runs.
    Engine::Ref<Engine::Transform> root = _visualRoot;
    Engine::Quaternion baseRotation = root->GetLocalRotation();
    // Runs from the current height to _yOffset and back. With the defaults that is 0 to 0.1 in one
    // second and down again in the next. Only y is written, so x and z stay as they are.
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
    // Each angle is applied to the rotation captured at the start, so no error builds up: a
    // quarter of the way through, the root stands 90 degrees from it. Linear easing keeps the
    // speed even, and the jump from 360 to 0 does not show.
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

void MoneyPickupBase::StopRotationAnimation()
{
    _bobTween.Kill();
    _spinTween.Kill();
    // The next bob takes its lower end from the current height, so the root has to return to 0 or
    // the stroke would shrink. The rotation stays, and the next spin goes on from it.
    if (_visualRoot)
        _visualRoot->SetLocalPosition(Engine::Vector3(0.0f));
}

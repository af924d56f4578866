/*
 * Runs the cage from locked to open as a timed sequence. An attached key reaches OnKeyAttached,
 * which starts UnlockSequence; that routine starts tweens and waits out their durations, so key,
 * lock and door follow one another. Open either joins this path by attaching a key or sets the end
 * state directly. _isUnlocking and _isOpen are shared by both ways in and keep the sequence from
 * starting twice.
 */
#include "Interactables/Cages/RireCageLogic.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(RireCageLogic)

void RireCageLogic::Construct(Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
}

void RireCageLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_lockSocket", _lockSocket);
    archive.Field("_keyAttachPoint", _keyAttachPoint);
    archive.Field("_door", _door);
    archive.Field("_key", _key);
    archive.Field("_unlockFX", _unlockFX);
    archive.Field("_unlockSound", _unlockSound);
    archive.Field("_rire", _rire);
    archive.Field("_rireAnimator", _rireAnimator);
    archive.Field("_keyRotationDuration", _keyRotationDuration);
    archive.Field("_lockShakeDuration", _lockShakeDuration);
    archive.Field("_lockShakeIntensity", _lockShakeIntensity);
    archive.Field("_delayBeforeOpening", _delayBeforeOpening);
    archive.Field("_doorOpenDuration", _doorOpenDuration);
    archive.Field("_rirePath", _rirePath);
    archive.Field("_rireAnimationDuration", _rireAnimationDuration);
}

void RireCageLogic::Awake()
{
    _takeOffHashName = Engine::Animator::StringToHash("TakeOff");
    // The path is sampled here as world positions, so moving a node afterwards does not change the
    // flight. Unset nodes are skipped.
    _rirePathPoints.clear();
    for (const Engine::Ref<Engine::Transform>& node : _rirePath)
        if (node)
            _rirePathPoints.push_back(node->GetPosition());
}

void RireCageLogic::OnEnable()
{
    // The subscription lasts from enable to disable; a key attached while this component is
    // disabled does not start the sequence.
    if (SocketBase* lock = _lockSocket.Get())
        _attachConnection =
            lock->Attached.Subscribe([this](Socketable* key, bool force) { OnKeyAttached(key, force); });
}

void RireCageLogic::OnDisable()
{
    _attachConnection = {};
}

void RireCageLogic::OnKeyAttached(Socketable* socketable, bool /*force*/)
{
    // A second attach during the sequence or after it must not start another one.
    if (_isUnlocking || _isOpen)
        return;
    if (socketable != nullptr)
        if (Pickup* pickup = socketable->GetPickup())
        {
            // The key stays in the lock: nothing can draw it back out.
            pickup->OutlineHide();
            pickup->IsAttractable = false;
            pickup->SetIsGrabbable(false);
        }
    // Set before the routine starts, so a further attach or Open call is turned away from the
    // first moment.
    _isUnlocking = true;
    StartRoutine(UnlockSequence());
}

Engine::Routine RireCageLogic::UnlockSequence()
{
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    if (_unlockSound && _audioManager != nullptr)
        _audioManager->PlaySound(_unlockSound, GetTransform().GetPosition());

    if (Engine::Transform* keyPoint = _keyAttachPoint.Get())
    {
        // The tween runs on after this block and could outlive the key point, so the callback
        // holds a Ref and tests it at each step.
        Engine::Ref<Engine::Transform> point = keyPoint;
        const Engine::Quaternion start = keyPoint->GetLocalRotation();
        // Each step multiplies the starting rotation by the whole angle so far, so no error builds
        // up. The key ends a quarter turn from where it began, about its own forward axis.
        tweens.Value(0.0f, -90.0f, _keyRotationDuration,
                     [point, start](float degrees)
                     {
                         if (point)
                             point->SetLocalRotation(start * Engine::AngleAxis(degrees, Engine::Vectors::Forward));
                     });
    }
    // The tween runs on its own; this wait of the same length is what holds the lock's shake back
    // until the key has turned.
    co_await Engine::WaitForSeconds{_keyRotationDuration};

    if (SocketBase* lock = _lockSocket.Get())
    {
        Engine::Ref<Engine::Transform> lockTransform = &lock->GetTransform();
        const Engine::Quaternion start = lockTransform->GetLocalRotation();
        // The shake works on an offset in degrees, not on the rotation itself. Getter and setter
        // share it on the heap because both are used after this block has ended.
        auto offset = std::make_shared<Engine::Vector3>(0.0f);
        tweens.Shake([offset] { return *offset; },
                     [offset, lockTransform, start](Engine::Vector3 degrees)
                     {
                         *offset = degrees;
                         if (lockTransform)
                             lockTransform->SetLocalRotation(start * Engine::Euler(degrees));
                     },
                     _lockShakeDuration, Engine::Vector3(_lockShakeIntensity), 10, 90.0f, false);
    }
    co_await Engine::WaitForSeconds{_lockShakeDuration};

    // The lock goes only after the shake's wait, since the shake turns this same object.
    if (SocketBase* lock = _lockSocket.Get())
        lock->GetGameObject().SetActive(false);
    if (Engine::ParticleSystem* fx = _unlockFX.Get())
    {
        fx->GetGameObject().SetActive(true);
        fx->Play(true);
    }
    co_await Engine::WaitForSeconds{_delayBeforeOpening};

    if (Engine::Transform* door = _door.Get())
    {
        Engine::Ref<Engine::Transform> doorRef = door;
        const Engine::Quaternion from = door->GetLocalRotation();
        // The open rotation is absolute, not added to the starting one, so the door ends at the
        // same angle as after an instant open.
        const Engine::Quaternion to = Engine::Euler(0.0f, 0.0f, DoorOpenAngle);
        tweens
            .Value(0.0f, 1.0f, _doorOpenDuration,
                   [doorRef, from, to](float t)
                   {
                       // OutBack runs past 1 before it settles. The unclamped slerp lets the door
                       // swing beyond its open angle and come back; a clamped one would stop it
                       // dead at the end.
                       if (doorRef)
                           doorRef->SetLocalRotation(Engine::SlerpUnclamped(from, to, t));
                   })
            .SetEase(Engine::Ease::OutBack);
    }
    // Both flags change before the event, so listeners that query the cage see it open. The door
    // tween has only been started by now, not finished.
    _isUnlocking = false;
    _isOpen = true;
    OnCageUnlocked.Invoke(*this);
    if (Engine::Animator* animator = _rireAnimator.Get())
    {
        animator->CrossFade(_takeOffHashName, 0.1f);
        // Without path points the bird still plays its take-off and shrinks, but is not moved
        // along a path.
        if (!_rirePathPoints.empty())
        {
            Engine::Ref<Engine::Transform> flyer = &animator->GetTransform();
            tweens
                .Path([flyer] { return flyer ? flyer->GetPosition() : Engine::Vector3(0.0f); },
                      [flyer](Engine::Vector3 position)
                      {
                          if (flyer)
                              flyer->SetPosition(position);
                      },
                      _rirePathPoints, _rireAnimationDuration, Engine::PathType::CatmullRom, 5)
                .SetDelay(1.0f)
                .SetEase(Engine::Ease::InSine);
        }
    }
    if (Engine::Transform* rire = _rire.Get())
    {
        Engine::Ref<Engine::Transform> bird = rire;
        // The shrink overlaps the end of the flight. With a flight of 3 seconds, the path runs
        // from 1 to 4 seconds, and the shrink starts at 1 + 0.9 * 3 = 3.7 and ends at 4.7, when
        // the bird is switched off.
        tweens
            .To([bird] { return bird ? bird->GetLocalScale() : Engine::Vector3(0.0f); },
                [bird](Engine::Vector3 scale)
                {
                    if (bird)
                        bird->SetLocalScale(scale);
                },
                Engine::Vector3(0.0f), 1.0f)
            .SetDelay(1.0f + 0.9f * _rireAnimationDuration)
            .OnComplete(
                [bird]
                {
                    if (bird)
                        bird->GetGameObject().SetActive(false);
                });
    }
}

void RireCageLogic::Open(bool instant)
{
    if (_isOpen || _isUnlocking)
        return;
    if (instant)
    {
        // This way starts no routine and raises no event; it writes the end state in one call, and
        // parts that are not set are skipped.
        _isOpen = true;
        if (Engine::Transform* door = _door.Get())
            door->SetLocalEulerAngles({0.0f, 0.0f, DoorOpenAngle});
        if (Engine::Transform* rire = _rire.Get())
            rire->GetGameObject().SetActive(false);
        if (Engine::GameObject* key = _key.Get())
            key->SetActive(false);
        if (SocketBase* lock = _lockSocket.Get())
            lock->GetGameObject().SetActive(false);
        return;
    }
    SocketBase* lock = _lockSocket.Get();
    if (lock == nullptr)
        return;
    // The first active key is attached and the search ends. The sequence itself starts through the
    // lock's Attached event, so this component must be enabled for it to run; with no active key
    // nothing happens.
    for (Socketable* socketable : GetGameObject().GetComponentsInChildren<Socketable>(false))
        if (socketable->IsActiveAndEnabled())
        {
            lock->ForceAttach(*socketable);
            return;
        }
}

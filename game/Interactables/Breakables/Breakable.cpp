/*
 * Swaps an intact prop for its loose pieces. Awake and Start hide and freeze the pieces; a
 * collision, an explosion, a connected breakable or a direct call then leads to Break, which frees
 * them, sets their velocities, sends the events and switches the object off. IsCanBreak is the
 * gate that callers test and that UnbreakableWindow closes for a time, while IsBreaked makes the
 * break happen once. Collisions go through ReleaseBeforeBreak, which waits a frame before
 * breaking; explosions break at once.
 */
#include "Interactables/Breakables/Breakable.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/BreakableEventMessage.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/ActivityController/ObjectActivityController.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Weapons/Pools/VFXObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(Breakable)

namespace
{
// Collisions this soon after the level loaded are the scene settling, not hits.
constexpr float LevelSettleTime = 3.0f;
// Seconds for which IsCanBreak stays false after Awake, and after the object is activated or
// deactivated.
constexpr float WakeUnbreakableTime = 3.0f;
constexpr float ActivationUnbreakableTime = 1.0f;
} // namespace

// Stores the shared services as plain pointers. Each may be null: every use tests its pointer and
// leaves out that part of the break, such as the sound or the effect.
void Breakable::Construct(HandsGrabber* handsGrabber, Velmora::QES::QueriedEventSystem* eventSystem,
                          GameplayEventSystem* gameplayEvents, Velmora::Audio::AudioManager* audioManager,
                          ObjectPoolMaster* objectPoolMaster)
{
    _handsGrabber = handsGrabber;
    _eventSystem = eventSystem;
    _gameplayEvents = gameplayEvents;
    _audioManager = audioManager;
    _objectPoolMaster = objectPoolMaster;
}

void Breakable::Serialize(Engine::Archive& archive)
{
    archive.Field("IsCanBreak", IsCanBreak);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_articulationBody", _articulationBody);
    archive.Field("_partsOfBreakable", _partsOfBreakable);
    archive.Field("_vfxSpawnPoint", _vfxSpawnPoint);
    archive.Field("ConnectedRigidbody", ConnectedRigidbody);
    archive.Field("ConnectedArticulationBody", ConnectedArticulationBody);
    archive.Field("_sleepingColliders", _sleepingColliders);
    archive.Field("_connectedBreakables", _connectedBreakables);
    archive.Field("_connectedActivityControllers", _connectedActivityControllers);
    archive.Field("_eventReceiver", _eventReceiver);
    archive.Field("_breakSound", _breakSound);
    archive.Field("_breakableType", _breakableType);
    archive.Field("_canBeBrokenFromCollision", _canBeBrokenFromCollision);
    archive.Field("_sendOnBreakEvent", _sendOnBreakEvent);
    archive.Field("_sendSpatialEvent", _sendSpatialEvent);
    archive.Field("_explosionForce", _explosionForce);
    archive.Field("_speedForBreak", _speedForBreak);
    archive.Field("_impulseForBreak", _impulseForBreak);
    archive.Field("_canBreakAgainstMask", _canBreakAgainstMask);
}

void Breakable::Awake()
{
    _speedometer = GetComponent<Speedometer>();
    // Settled once here. Without a speedometer, OnCollisionEnter skips its strength test and Break
    // counts the speed as 0.
    _useSpeedometer = _speedometer.Get() != nullptr;
    _pickup = GetComponent<Pickup>();
    // The search includes inactive children, so colliders on hidden parts of a piece are collected
    // too.
    for (const Engine::Ref<Engine::Rigidbody>& part : _partsOfBreakable)
        if (part)
            for (Engine::Collider* collider : part->GetComponentsInChildren<Engine::Collider>(true))
                _partsColliders.emplace_back(collider);
    // Off until Break turns them on, so the pieces do not collide while they are still packed
    // inside the intact object.
    for (const Engine::Ref<Engine::Collider>& collider : _partsColliders)
        collider->SetEnabled(false);
    if (_eventReceiver)
        _explosionConnection = _eventReceiver->Subscribe<Velmora::QES::ExplosionEventMessage>(
            [this](Velmora::QES::QESEventMessage& message)
            { OnExplode(static_cast<Velmora::QES::ExplosionEventMessage&>(message)); });
    // Tested first because the window ends by setting IsCanBreak to true; a prop set up as
    // unbreakable would otherwise become breakable after three seconds.
    if (IsCanBreak)
        StartRoutine(UnbreakableWindow(WakeUnbreakableTime));
}

void Breakable::Start()
{
    // Remembers that the prop started with a rigidbody; OnRigidbodyUpdated accepts a replacement
    // only in that case.
    IsRigidbodyBased = _rigidbody.Get() != nullptr;
    for (const Engine::Ref<Engine::Rigidbody>& part : _partsOfBreakable)
        if (part)
        {
            part->SetIsKinematic(true);
            part->SetUseGravity(false);
            part->GetGameObject().SetActive(false);
        }
    // Connected bodies are frozen like the pieces but stay active, as they are visible parts of
    // the intact prop. Break undoes both set-ups.
    for (const Engine::Ref<Engine::Rigidbody>& body : ConnectedRigidbody)
        if (body)
        {
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        }
}

// Its callers here start it only while IsCanBreak is true, so windows do not stack: a request for
// 1 second made 2 seconds into a 3 second window is ignored, and the prop can break again at 3.
Engine::Routine Breakable::UnbreakableWindow(float time)
{
    IsCanBreak = false;
    Engine::WaitForSeconds wait(time);
    co_await wait;
    IsCanBreak = true;
}

bool Breakable::CanBreakFromShot() const
{
    return IsCanBreak && !IsBreaked && GetGameObject().ActiveInHierarchy();
}

void Breakable::SetTemporarilyUnbreakable(float time)
{
    if (IsCanBreak)
        StartRoutine(UnbreakableWindow(time));
}

void Breakable::OnActivateObject()
{
    if (_canBeBrokenFromCollision && IsCanBreak)
        StartRoutine(UnbreakableWindow(ActivationUnbreakableTime));
}

void Breakable::OnDeactivateObject()
{
    if (_canBeBrokenFromCollision && IsCanBreak)
        StartRoutine(UnbreakableWindow(ActivationUnbreakableTime));
}

void Breakable::OnRigidbodyUpdated(ActivityRigidbody& newRigidbody)
{
    if (IsRigidbodyBased)
        _rigidbody = &newRigidbody;
}

// Runs the cheap state tests first, then strength, grip and layer; a hit must pass them all to
// start the break.
void Breakable::OnCollisionEnter(const Engine::Collision& collision)
{
    if (!_canBeBrokenFromCollision || IsBreaked)
        return;
    if (GetWorld().GetTime().TimeSinceLevelLoad() < LevelSettleTime || !IsCanBreak)
        return;
    if (_useSpeedometer)
    {
        float speed = _speedometer ? _speedometer->WorldLinearSpeed() : 0.0f;
        // Either measure is enough: the hit is dropped only if both speed and impulse fall short.
        // The impulse is compared squared to save a root: with a limit of 4, an impulse of (0, 3,
        // 0) gives 9 against 16 and is too weak.
        if (speed < _speedForBreak &&
            Engine::Dot(collision.impulse, collision.impulse) < _impulseForBreak * _impulseForBreak)
            return;
    }
    if (_pickup && _pickup->CheckIsGrabbed())
        return;
    Engine::GameObject* other = collision.collider != nullptr ? &collision.collider->GetGameObject() : nullptr;
    // The mask holds one bit per layer: an object on layer 3 needs the bit of value 8.
    if (other == nullptr || (_canBreakAgainstMask & (1 << other->GetLayer())) == 0)
        return;
    // IsBreaked is still false until the next frame, so several contacts may each start this
    // routine; the first Break sets the flag and the later ones return at once.
    StartRoutine(ReleaseBeforeBreak());
}

Engine::Routine Breakable::ReleaseBeforeBreak()
{
    bool left = false, right = false;
    if (_pickup)
        _pickup->CheckIsGrabbed(left, right);
    if (right && _handsGrabber != nullptr)
        _handsGrabber->Drop(true, true);
    Engine::WaitForNextFrame nextFrame;
    co_await nextFrame;
    Break(Engine::Vector3(0.0f));
}

void Breakable::OnExplode(const Velmora::QES::ExplosionEventMessage& message)
{
    // The push points away from the blast: with the prop at x = 3, the blast at x = 1 and a force
    // of 5, it is 10 along x.
    if (IsCanBreak)
        Break((GetTransform().GetPosition() - message.Position) * message.Force);
}

Engine::Vector3 Breakable::ExplosionDirection()
{
    // Drawn into locals one by one, because C++ does not fix the order in which constructor
    // arguments are evaluated and the draws could otherwise swap axes.
    float x = Engine::Random::Range(-1.0f, 1.0f);
    float y = Engine::Random::Range(-1.0f, 1.0f);
    float z = Engine::Random::Range(-1.0f, 1.0f);
    Engine::Vector3 direction(x, y, z);
    float length = Engine::Magnitude(direction);
    // A draw too close to the centre has no usable direction and gives zero instead of a division
    // by almost nothing.
    return length > 1e-5f ? direction / length : Engine::Vector3(0.0f);
}

// Gives force plus body velocity, or a random burst when the two add up to nearly nothing. A body
// moving at (2, 0, 0) with no force yields (2, 0, 0); one at rest with speed 1 and _explosionForce
// 3 yields a random direction of length 3.
Engine::Vector3 Breakable::LaunchVelocity(const Engine::Vector3& customForce, const Engine::Vector3& bodyVelocity,
                                          float speed) const
{
    Engine::Vector3 sum = customForce + bodyVelocity;
    if (Engine::Dot(sum, sum) < 1e-10f)
        return ExplosionDirection() * speed * _explosionForce;
    // The pieces of a moving object fly on with it, pushed by the blast on top.
    return sum;
}

void Breakable::PlayBreakEffect()
{
    // The pool is looked up at the first need and kept. Without a pool or an effect the break goes
    // on with no burst.
    if (_vfxObjectPool == nullptr && _objectPoolMaster != nullptr)
        _vfxObjectPool = _objectPoolMaster->TryGetPool<VFXObjectPool>();
    if (_vfxObjectPool == nullptr)
        return;
    Engine::ParticleSystem* effect = _vfxObjectPool->GetBreakableVFX(_breakableType);
    if (effect == nullptr)
        return;
    const Engine::Transform& at = _vfxSpawnPoint ? *_vfxSpawnPoint.Get() : GetTransform();
    effect->GetTransform().SetPositionAndRotation(at.GetPosition(), at.GetRotation());
    // Its turn may come round again while the last break's burst is still showing.
    effect->GetGameObject().SetActive(false);
    effect->GetGameObject().SetActive(true);
    effect->Play(true);
}

// Tests IsBreaked alone; IsCanBreak is left to the callers, so a connected breakable goes with its
// neighbour even during its own unbreakable window.
void Breakable::Break(const Engine::Vector3& customForce)
{
    if (IsBreaked)
        return;
    // Set before anything else, so that two breakables listing each other do not recurse for ever:
    // A breaks B, and B finds A already broken.
    IsBreaked = true;
    float speed = _useSpeedometer && _speedometer ? _speedometer->WorldLinearSpeed() : 0.0f;
    PlayBreakEffect();

    for (const Engine::Ref<Engine::Collider>& collider : _sleepingColliders)
        if (collider)
            collider->SetEnabled(true);
    for (const Engine::Ref<Engine::Collider>& collider : _partsColliders)
        if (collider)
            collider->SetEnabled(true);

    // At least 1, so a slow prop still bursts: a speed of 0.2 counts as 1, and with
    // _explosionForce 4 the pieces leave at 4.
    float s = std::max(speed, 1.0f);
    bool hasBody = IsRigidbodyBased && _rigidbody;
    Engine::Vector3 bodyVelocity(0.0f);
    if (hasBody)
        bodyVelocity = _rigidbody->GetVelocity();
    else if (_articulationBody)
        bodyVelocity = _articulationBody->GetVelocity();
    // True for any prop that has a body, even one at rest. With no body the pieces get a random
    // direction of length 1.
    bool moving = hasBody || _articulationBody;
    for (const Engine::Ref<Engine::Rigidbody>& part : _partsOfBreakable)
    {
        if (!part)
            continue;
        // Pieces leave the hierarchy before the object is switched off at the end, which would
        // otherwise hide them with it.
        part->GetTransform().SetParent(nullptr, true);
        part->GetGameObject().SetActive(true);
        // Made dynamic before the velocity is set, since a kinematic body is not moved by forces
        // or gravity.
        part->SetIsKinematic(false);
        part->SetUseGravity(true);
        part->SetVelocity(moving ? LaunchVelocity(customForce, bodyVelocity, s) : ExplosionDirection());
    }
    // Only a rigidbody counts here. Under an articulation body this is zero, so connected bodies
    // get the custom force or, without one, the random burst.
    Engine::Vector3 ownVelocity = hasBody ? _rigidbody->GetVelocity() : Engine::Vector3(0.0f);
    for (const Engine::Ref<Engine::Rigidbody>& body : ConnectedRigidbody)
    {
        if (!body)
            continue;
        body->GetTransform().SetParent(nullptr, true);
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetVelocity(LaunchVelocity(customForce, ownVelocity, s));
    }
    for (const Engine::Ref<Engine::ArticulationBody>& body : ConnectedArticulationBody)
        if (body)
            body->GetTransform().SetParent(nullptr, true);

    // Listeners receive pieces that are already free and moving, while this object is still
    // active.
    if (_sendOnBreakEvent)
        OnBreak.Invoke(this, _partsOfBreakable);
    // A broken prop stops listening, so later explosions no longer reach OnExplode.
    if (_eventReceiver)
        _eventReceiver->Unsubscribe<Velmora::QES::ExplosionEventMessage>(_explosionConnection);
    _explosionConnection = {};
    Engine::Vector3 position = GetTransform().GetPosition();
    if (_sendSpatialEvent)
    {
        if (_gameplayEvents != nullptr)
            _gameplayEvents->InvokeOnBreak(this);
        if (_eventSystem != nullptr)
        {
            auto message = std::make_unique<Velmora::QES::BreakableEventMessage>();
            message->position = position;
            // A pointer to this component's own field, not a copy, so the message can be read only
            // while the component exists.
            message->breakType = &_breakableType;
            _eventSystem->SendSpatialEvent(position, std::move(message));
        }
    }
    if (_breakSound && _audioManager != nullptr)
        _audioManager->PlaySound(_breakSound, position);
    // The chain runs on through each neighbour's own list within this same call, and with no force
    // passed along.
    for (const Engine::Ref<Breakable>& other : _connectedBreakables)
        if (other && !other->IsBreaked)
            other->Break(Engine::Vector3(0.0f));
    for (const Engine::Ref<ObjectActivityController>& controller : _connectedActivityControllers)
        if (controller && !controller->IsActive())
            controller->ActivateObject();
    // Comes last, after all that still works on the active object. It also disables a batch
    // element on this object or below it, whose sleep event makes its group rebuild the merged
    // mesh without the prop.
    GetGameObject().SetActive(false);
}

/*
 * Runs one balloon through its cycle of being tied, following and popping, so that the same object
 * can be used again. Activate picks a random place near the body, puts the balloon there, shows it
 * and registers two ticks: the fixed one moves it and the regular one redraws the string. A hit, a
 * lost body or a direct call leads to Deactivate, which plays the pop, tells the listeners, hides
 * the object and takes the ticks off again. The active flag guards that path, so one activation
 * pops at most once.
 */
#include "Weapons/Balloons/ActorBalloon.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(ActorBalloon)

namespace
{
constexpr float ShowSeconds = 0.25f;
// Radius of the sphere around the raised follow point on which a balloon takes its place, so that
// several on one body spread out.
constexpr float SideOffset = 0.25f;
} // namespace

void ActorBalloon::Construct(PersistentUpdateService* persistentService, Velmora::Audio::AudioManager* audioManager)
{
    _persistentService = persistentService;
    _audioManager = audioManager;
}

void ActorBalloon::Serialize(Engine::Archive& archive)
{
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_visualRoot", _visualRoot);
    archive.Field("_hitReceiver", _hitReceiver);
    archive.Field("_lineRenderer", _lineRenderer);
    archive.Field("_popVFX", _popVFX);
    archive.Field("_popSpawnPoint", _popSpawnPoint);
    archive.Field("_popSound", _popSound);
}

void ActorBalloon::OnDestroy()
{
    // Destruction does not go through Deactivate, so the tween and both ticks are ended here; the
    // tick callbacks capture this object and must not outlive it. No pop is shown and
    // OnDeactivation is not raised.
    _scaleTween.Kill();
    if (_persistentService != nullptr)
    {
        _persistentService->RemoveUpdate(PersistentUpdateType::Fixed, _updateHandle);
        _persistentService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    }
}

Engine::Vector3 ActorBalloon::FollowPoint() const
{
    const Engine::Rigidbody* body = _connectedRigidbody.Get();
    const Engine::Vector3 base = body != nullptr ? body->GetPosition() : GetTransform().GetPosition();
    // The offset is added in world axes, so a tumbling body does not swing the balloon around.
    // With a height of 0.75 to 1.25 and a side offset of length 0.25, the balloon floats between
    // 0.5 and 1.5 above the body's position.
    return base + _connectedBodyOffset + Engine::Vectors::Up * _YOffset;
}

void ActorBalloon::Activate(Engine::Rigidbody& connectedRigidbody)
{
    _connectedRigidbody = &connectedRigidbody;
    _isActive = true;
    _YOffset = Engine::Random::Range(0.75f, 1.25f);
    _connectedBodyOffset = Engine::Random::OnUnitSphere() * SideOffset;
    if (HitRecieverBase* receiver = _hitReceiver.Get())
        _hitConnection = receiver->OnHit.Subscribe([this](const HitParams& hit) { OnHit(hit); });

    const Engine::Vector3 point = FollowPoint();
    // The transform and the rigidbody are both placed before the object is shown, so a reused
    // balloon does not appear at its last pop or sweep across from there.
    GetTransform().SetPosition(point);
    if (Engine::Rigidbody* own = _rigidbody.Get())
        own->SetPosition(point);
    if (Engine::LineRenderer* line = _lineRenderer.Get())
    {
        line->SetPositionCount(2);
        line->SetPosition(0, point);
        line->SetPosition(1, connectedRigidbody.GetPosition());
    }

    GetGameObject().SetActive(true);
    if (Engine::Transform* visual = _visualRoot.Get())
    {
        // The tween holds a reference it can test instead of a bare pointer, since the visual may
        // be destroyed while the scale is still growing.
        Engine::Ref<Engine::Transform> visualRef = visual;
        visual->SetLocalScale(Engine::Vector3(0.0f));
        _scaleTween.Kill();
        _scaleTween = GetRuntime().Tweens().Value(0.0f, 1.0f, ShowSeconds,
                                                  [visualRef](float t)
                                                  {
                                                      if (visualRef)
                                                          visualRef->SetLocalScale(Engine::Vector3(t));
                                                  });
    }
    if (_persistentService != nullptr)
    {
        // Both registrations share one handle and are told apart by their update type, so each
        // must be removed with its own type. Movement belongs to the physics step, the string to
        // the drawn frame.
        _persistentService->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float delta) { FixedTick(delta); }, _updateHandle, false);
        _persistentService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, false);
    }
}

void ActorBalloon::Deactivate()
{
    if (!_isActive)
        return;
    // Cleared before the event goes out: BalloonEffect finds popped balloons by asking IsActive,
    // and a listener that calls Deactivate again returns at the check above.
    _isActive = false;
    _hitConnection.Reset();
    const Engine::Vector3 position = GetTransform().GetPosition();
    if (_audioManager != nullptr && _popSound)
        _audioManager->PlaySound(_popSound, position);
    // The pop shows before the users hear of it: a user that reties the balloon at once must not move the
    // effect of the old pop with it.
    if (Engine::ParticleSystem* vfx = _popVFX.Get())
    {
        // The effect is taken out of the balloon's hierarchy because the balloon's object is
        // switched off below, which would cut off an effect still parented to it.
        Engine::Transform& fx = vfx->GetTransform();
        fx.SetParent(nullptr, true);
        fx.SetPosition(_popSpawnPoint.Get() != nullptr ? _popSpawnPoint->GetPosition() : position);
        vfx->GetGameObject().SetActive(true);
        vfx->Play();
    }
    OnDeactivation.Invoke();
    _connectedRigidbody = nullptr;
    _scaleTween.Kill();
    GetGameObject().SetActive(false);
    // A balloon popped while still growing would keep a partial scale, so the full size is put
    // back once the tween is dead.
    if (Engine::Transform* visual = _visualRoot.Get())
        visual->SetLocalScale(Engine::Vector3(1.0f));
    if (_persistentService != nullptr)
    {
        // FixedTick can lead here too, so this may remove the very callback that is running.
        _persistentService->RemoveUpdate(PersistentUpdateType::Fixed, _updateHandle);
        _persistentService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    }
}

void ActorBalloon::OnHit(const HitParams& /*hitParams*/)
{
    if (_isActive)
        Deactivate();
}

void ActorBalloon::FixedTick(float /*delta*/)
{
    Engine::Rigidbody* body = _connectedRigidbody.Get();
    // A body marked for destruction can still be reached through the reference, so the mark is
    // checked as well and the balloon pops without waiting for it to vanish.
    if (body == nullptr || body->GetGameObject().IsPendingDestroy())
    {
        // What it was tied to is gone: nothing holds it down.
        Deactivate();
        return;
    }
    // MovePosition carries the body there through the physics step, where Activate's SetPosition
    // places it outright.
    if (Engine::Rigidbody* own = _rigidbody.Get())
        own->MovePosition(FollowPoint());
    else
        GetTransform().SetPosition(FollowPoint());
}

void ActorBalloon::Tick(float /*delta*/)
{
    Engine::LineRenderer* line = _lineRenderer.Get();
    Engine::Rigidbody* body = _connectedRigidbody.Get();
    if (line == nullptr || body == nullptr)
        return;
    const Engine::Rigidbody* own = _rigidbody.Get();
    // Point 0 is the balloon's end of the string and point 1 the tied body's, in the order
    // Activate set them.
    line->SetPosition(0, own != nullptr ? own->GetPosition() : GetTransform().GetPosition());
    line->SetPosition(1, body->GetPosition());
}

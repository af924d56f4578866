/*
 * Takes the tank from its release to rest. Drop marks it as falling, and the collision handler
 * then decides whether a contact ends a wreck's fall, kills a tank that has no target or lands it,
 * in which case Land tweens the body onto the target's pose. _isLanded gates both ends: Drop acts
 * only while it is true, contacts count only while it is false. Enabling the module resets it to
 * landed and subscribes to collisions; disabling it unsubscribes.
 */
#include "Police/Tank/TankLandingModule.h"

#include "Actors/Modules/Collision/CollisionModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "Plugins/RigidbodyTargetMatching/TargetMatching.h"
#include "Police/Tank/TankHealthModule.h"
#include "Police/Tank/TankReferencesModule.h"
#include "Police/Tank/TankStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(TankLandingModule)

void TankLandingModule::Construct(Velmora::Actors::CollisionModule& collisionModule, TankReferencesModule& references,
                                  TankHealthModule& health, Velmora::Actors::StateMachineModule& stateMachine,
                                  Velmora::Audio::AudioManager* audioManager)
{
    _collisionModule = &collisionModule;
    _references = &references;
    _health = &health;
    _stateMachine = &stateMachine;
    _audioManager = audioManager;
    // A hit without type or damage, handed to Die when the fall itself breaks the tank.
    _emptyHitParams.ImpactType = ImpactType::None;
    _emptyHitParams.Damage = 0;
}

void TankLandingModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_landingHeight", _landingHeight);
    archive.Field("_particleSystem", _particleSystem);
    archive.Field("_targetMatching", _targetMatching);
    archive.Field("_hitSound", _hitSound);
}

void TankLandingModule::OnEnable()
{
    // A tank hidden in mid-fall starts again as landed, so contacts are ignored until the next
    // Drop.
    _isLanded = true;
    DisableTargetMatching();
    ApplyRestingDrag();
    // Null until Construct has run; the drag helper makes the same allowance for the references.
    if (_collisionModule != nullptr)
        _collisionConnection = _collisionModule->OnCollisionEnterAction.Subscribe(
            [this](const Engine::Collision& collision) { OnCollisionEnterAction(collision); });
}

void TankLandingModule::OnDisable()
{
    // Ends the subscription, whose callback holds a pointer to this module.
    _collisionConnection.Reset();
}

void TankLandingModule::ApplyRestingDrag()
{
    if (Engine::Rigidbody* body = _references != nullptr ? _references->Rigidbody() : nullptr)
    {
        // Slows sliding and swinging while the tank stands or hangs; Drop lowers both values for
        // the fall.
        body->SetDrag(1.0f);
        body->SetAngularDrag(1.0f);
    }
}

Engine::Transform* TankLandingModule::Target() const
{
    const TargetMatching* matching = _targetMatching.Get();
    return matching != nullptr ? matching->Target.Get() : nullptr;
}

void TankLandingModule::Drop(Engine::Transform* target)
{
    if (!_isLanded)
        return;
    if (TargetMatching* matching = _targetMatching.Get())
    {
        matching->Target = target;
        // With no target the steering stays off, and the first contact will find Target() null and
        // kill the tank.
        matching->SetEnabled(target != nullptr);
    }
    _isLanded = false;
    if (Engine::Rigidbody* body = _references->Rigidbody())
    {
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.05f);
    }
}

void TankLandingModule::DisableTargetMatching()
{
    if (TargetMatching* matching = _targetMatching.Get())
    {
        // Cleared as well as disabled, because Target() is what tells a steered fall from an
        // aimless one.
        matching->Target.Reset();
        matching->SetEnabled(false);
    }
}

void TankLandingModule::ResetTweener()
{
    if (_tweener.IsActive())
        _tweener.Kill();
    // The handle is emptied, so a later call finds no tween to kill.
    _tweener = {};
}

void TankLandingModule::OnCollisionEnterAction(const Engine::Collision& collision)
{
    if (_isLanded)
        return;
    if (_stateMachine->IsState(TankStateId(TankStates::Knockout)))
    {
        // A wreck does not land on its target, but its fall ends here: the next drop must find it standing.
        _isLanded = true;
        DisableTargetMatching();
        ApplyRestingDrag();
        return;
    }
    const Engine::Transform* target = Target();
    if (target == nullptr)
    {
        // The tank stays marked as falling. If it is in the knockout state by the next contact,
        // the branch above brings it to rest.
        _health->Die(_emptyHitParams, true);
        return;
    }
    // With the target at height 2 and a landing height of 0.5, a contact at 2.4 lands the tank,
    // while one at 2.5 or higher is ignored and the fall goes on. The difference is signed, so a
    // contact below the target lands it too.
    if (collision.ContactCount() == 0 || collision.GetContact(0).point.y - target->GetPosition().y >= _landingHeight)
        return;
    Land(*target);
}

void TankLandingModule::Land(const Engine::Transform& target)
{
    _isLanded = true;
    // The pose is copied, so the tween does not depend on the target staying alive or still.
    const Engine::Vector3 position = target.GetPosition();
    const Engine::Quaternion rotation = target.GetRotation();
    if (Engine::ParticleSystem* dust = _particleSystem.Get())
    {
        dust->GetTransform().SetPosition(position);
        dust->GetGameObject().SetActive(true);
        dust->Play(true);
    }
    if (_audioManager != nullptr && _hitSound)
        _audioManager->PlaySound(_hitSound, position, 0.0f);
    Engine::Rigidbody* body = _references->Rigidbody();
    DisableTargetMatching();
    if (body == nullptr)
        return;
    // Kinematic, so gravity and contacts do not fight the tween. Nothing here undoes it when the
    // tween ends; a knockout does.
    body->SetIsKinematic(true);
    // The tween can outlive the body, so its callbacks check this reference: getters fall back to
    // a default and setters do nothing.
    Engine::Ref<Engine::Rigidbody> ref(body);
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // An earlier landing tween must not pull on the body together with the new one.
    ResetTweener();
    auto move = tweens.To([ref] { return ref.Get() != nullptr ? ref.Get()->GetPosition() : Engine::Vector3(0.0f); },
                          [ref](Engine::Vector3 p)
                          {
                              if (Engine::Rigidbody* b = ref.Get())
                              {
                                  // Body and transform are both written, so neither lags behind
                                  // the other within the step.
                                  b->SetPosition(p);
                                  b->GetTransform().SetPosition(p);
                              }
                          },
                          position, 0.5f);
    auto turn =
        tweens.To([ref] { return ref.Get() != nullptr ? ref.Get()->GetRotation() : Engine::Quaternions::Identity; },
                  [ref](Engine::Quaternion q)
                  {
                      if (Engine::Rigidbody* b = ref.Get())
                          b->MoveRotation(q);
                  },
                  rotation, 0.5f);
    _tweener = tweens.CreateSequence();
    // Join runs the turn alongside the move, so the sequence lasts 0.5 s and not 1 s. Fixed
    // updates keep it in step with the physics.
    _tweener.Append(move).Join(turn).SetUpdate(Engine::TweenUpdateType::Fixed);
}

/*
 * Turns trigger events and the grip's state into one shocked actor at a time. Enter and leave
 * events keep the collider list; each Update decides whether the device is on, drives particles
 * and sound, and lets Shock pick the nearest target. _lastActor links the paths: switching off,
 * losing the target, changing it and TryEndShock all finish in EndCurrentShock, which asks the old
 * actor's state machine for knock-out.
 */
#include "Actors/Modules/Shocker/Shocker.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Shocker/ShockerModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/ActorTexturePainter/TriggerEnterListener.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <limits>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(Shocker)

void Shocker::Construct(Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
}

void Shocker::Serialize(Engine::Archive& archive)
{
    archive.Field("_pickup", _pickup);
    archive.Field("_layerMask", _layerMask);
    archive.Field("_triggerPoint", _triggerPoint);
    archive.Field("_triggerListener", _triggerListener);
    archive.Field("_triggerThresold", _triggerThresold);
    archive.Field("_trigger", _trigger);
    archive.Field("_shockSound", _shockSound);
    archive.Field("_particles", _particles);
    archive.Field("_clientParticles", _clientParticles);
}

void Shocker::Start()
{
    if (TriggerEnterListener* listener = _triggerListener.Get())
    {
        _enteredConnection = listener->TriggerEntered.Subscribe([this](Engine::Collider* c) { TriggerEntered(c); });
        _exitedConnection = listener->TriggerExited.Subscribe([this](Engine::Collider* c) { TriggerExited(c); });
    }
    else
        Engine::Log::Error("[Shocker] '{}' has no trigger listener", GetGameObject().GetName());
}

void Shocker::OnDestroy()
{
    // The subscribed lambdas hold a bare this, so the connections must not outlive the component.
    _enteredConnection.Reset();
    _exitedConnection.Reset();
}

bool Shocker::InMask(const Engine::Collider& collider) const
{
    // The mask has one bit per layer: a collider on layer 8 tests bit 256, so a mask of 256 lets
    // it in and a mask of 0 lets nothing in.
    return (_layerMask & (1 << collider.GetGameObject().GetLayer())) != 0;
}

void Shocker::TriggerEntered(Engine::Collider* collider)
{
    if (collider == nullptr || !InMask(*collider))
        return;
    // A repeated enter for the same collider adds no second entry, which keeps ColliderCount
    // right.
    if (std::none_of(_colliders.begin(), _colliders.end(),
                     [collider](const Engine::Ref<Engine::Collider>& c) { return c.Get() == collider; }))
        _colliders.emplace_back(collider);
}

void Shocker::TriggerExited(Engine::Collider* collider)
{
    if (collider == nullptr || !InMask(*collider))
        return;
    std::erase_if(_colliders, [collider](const Engine::Ref<Engine::Collider>& c) { return c.Get() == collider; });
}

void Shocker::DropGoneColliders()
{
    std::erase_if(_colliders,
                  [](const Engine::Ref<Engine::Collider>& c)
                  {
                      const Engine::Collider* collider = c.Get();
                      return collider == nullptr || !collider->IsActiveAndEnabled();
                  });
}

void Shocker::Update()
{
    Pickup* pickup = _pickup.Get();
    GripBase* mainGrip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    // The paw that holds the main grip presses the trigger: the bird's paws have no trigger of their own, and
    // the grab button takes things with the right one.
    float triggerValue = mainGrip != nullptr && mainGrip->IsGrabbed() ? 1.0f : 0.0f;
    _trigger.UpdateLerp(triggerValue);
    // The trigger value is either 1 or 0, so with the default threshold of 0.5 a held main grip
    // passes and a free one does not.
    _isOn = pickup != nullptr && pickup->CheckIsGrabbed() && triggerValue >= _triggerThresold;

    Engine::ParticleSystem* particles = _particles.Get();
    // Compares first so that SetActive is called on a change and not on every frame.
    if (particles != nullptr && particles->GetGameObject().ActiveSelf() != _isOn)
        particles->GetGameObject().SetActive(_isOn);
    if (_isOn)
    {
        if (particles != nullptr && !particles->IsEmitting())
            particles->Play();
        Engine::AudioSource* source = _shockAudioSource.Get();
        // A source still playing is left alone, otherwise each frame would start another sound;
        // one that has stopped or gone is replaced.
        if ((source == nullptr || !source->IsPlaying()) && _audioManager != nullptr && _shockSound)
            if (Engine::Transform* tip = _triggerPoint.Get())
                if (Engine::AudioSource* played = _audioManager->PlaySound(_shockSound, tip->GetPosition(), tip))
                {
                    played->SetLoop(true);
                    _shockAudioSource = played;
                }
        Shock();
        return;
    }
    if (particles != nullptr && particles->IsEmitting())
        particles->Pause();
    // Reached on every frame the device is off; after the first, source and target are already
    // cleared and the rest does nothing.
    if (Engine::AudioSource* source = _shockAudioSource.Get())
        source->Stop();
    _shockAudioSource = nullptr;
    EndCurrentShock();
}

void Shocker::Shock()
{
    // Has to come before the search, which uses each collider without a null check.
    DropGoneColliders();
    Engine::Transform* tip = _triggerPoint.Get();
    Engine::Vector3 at = tip != nullptr ? tip->GetPosition() : GetTransform().GetPosition();
    Engine::Collider* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Engine::Ref<Engine::Collider>& ref : _colliders)
    {
        Engine::Collider* collider = ref.Get();
        // Squared distances order the same as real ones and save the root: 0.3 and 0.4 away
        // compare as 0.09 and 0.16. On a tie the collider that entered earlier wins.
        float distance = Engine::SqrMagnitude(collider->ClosestPoint(at) - at);
        if (distance < best)
        {
            best = distance;
            nearest = collider;
        }
    }
    Actor* actor = nearest != nullptr ? nearest->GetGameObject().GetComponentInParent<Actor>() : nullptr;
    ShockerModule* module = nullptr;
    // An actor without the module (a drone on the target layer) cannot be shocked: it counts as nobody.
    if (actor != nullptr && !actor->TryGetModule(module))
        module = nullptr;
    if (module == nullptr)
    {
        EndCurrentShock();
        return;
    }
    // The nearest collider may move from one body part to another of the same actor; the running
    // shock then goes on without a restart.
    if (actor == _lastActor.Get())
        return;
    // The old shock ends before the new one is recorded, because ending it clears _lastActor and
    // switches off the shared sparks. Going from actor A to B in the other order would forget B
    // and hide its sparks.
    EndCurrentShock();
    _lastActor = actor;
    module->SetShockOn();
    for (const Engine::Ref<Engine::ParticleSystem>& ref : _clientParticles)
        if (Engine::ParticleSystem* spark = ref.Get())
        {
            // The emission shape moves to the new actor's skeleton before the sparks play.
            spark->Shape.SkinnedMeshRenderer = module->SkeletonRenderer();
            spark->GetGameObject().SetActive(true);
            spark->Play();
        }
}

void Shocker::TryEndShock()
{
    EndCurrentShock();
}

void Shocker::EndCurrentShock()
{
    Actor* actor = _lastActor.Get();
    // Cleared before ShockEnded runs, so a state change that leads back into TryEndShock finds no
    // target and cannot end the same shock twice.
    _lastActor = nullptr;
    if (actor != nullptr)
        ShockEnded(*actor);
}

void Shocker::ShockEnded(Actor& actor)
{
    StateMachineModule* machine = nullptr;
    if (actor.TryGetModule(machine) && machine != nullptr)
        machine->ChangeState(ActorStatesBase::Knockout);
    ShockerModule* module = nullptr;
    if (actor.TryGetModule(module) && module != nullptr)
        module->SetShockOff();
    for (const Engine::Ref<Engine::ParticleSystem>& ref : _clientParticles)
        if (Engine::ParticleSystem* spark = ref.Get())
            spark->GetGameObject().SetActive(false);
}

} // namespace Velmora::Actors

/*
 * Each Update runs OnHit, which calls Cut and then drives sounds, particles and the haptic
 * amplitude from its result. Cut takes the nearest point among the colliders gathered by the
 * trigger callbacks, paints there, and judges from the change in the actor's hair progress whether
 * hair came off. CutStop shuts the cutting effects down after a delay, and a frame that cuts
 * cancels it. The trigger value comes from Use and is cleared on release and on disable.
 */
#include "Interactables/HairTools/HairClipper.h"

#include "Actors/Modules/Hair/HairModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintableContainerModule.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPainter.h"
#include "Actors/Scripts/ActorTexturePainter/TriggerEnterListener.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/ParticleSystemRenderer.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(HairClipper)

using Velmora::Actors::Actor;

void HairClipper::Serialize(Engine::Archive& archive)
{
    archive.Field("_isAutomatic", _isAutomatic);
    archive.Field("_useVibro", _useVibro);
    archive.Field("_pickup", _pickup);
    archive.Field("_distance", _distance);
    archive.Field("_distanceToBald", _distanceToBald);
    archive.Field("_targetHairLength", _targetHairLength);
    archive.Field("_layerMask", _layerMask);
    archive.Field("_brush", _brush);
    archive.Field("_triggerListener", _triggerListener);
    archive.Field("_cutPoint", _cutPoint);
    archive.Field("_triggerThresold", _triggerThresold);
    archive.Field("_cutPointStart", _cutPointStart);
    archive.Field("_cutPointEnd", _cutPointEnd);
    archive.Field("_cutSpeed", _cutSpeed);
    archive.Field("_particles", _particles);
    archive.Field("_cutThresold", _cutThresold);
    archive.Field("_idleSound", _idleSound);
    archive.Field("_idleHapticForce", _idleHapticForce);
    archive.Field("_idlePitch", _idlePitch);
    archive.Field("_cuttingPitch", _cuttingPitch);
    archive.Field("_cutSound", _cutSound);
    archive.Field("_cutHapticForce", _cutHapticForce);
    archive.Field("_cutStopTime", _cutStopTime);
}

void HairClipper::Start()
{
    if (TriggerEnterListener* listener = _triggerListener.Get())
    {
        // Held from here until OnDestroy, not per enable, so colliders that enter or leave while
        // the component is disabled are still tracked.
        _enteredConnection = listener->TriggerEntered.Subscribe([this](Engine::Collider* c) { TriggerEntered(c); });
        _exitedConnection = listener->TriggerExited.Subscribe([this](Engine::Collider* c) { TriggerExited(c); });
    }
}

void HairClipper::OnEnable()
{
    Pickup* pickup = _pickup.Get();
    if (GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr)
        _ungrabConnection = grip->OnUngrab.Subscribe([this](GripBase* g, bool left) { OnUngrab(g, left); });
}

void HairClipper::OnDisable()
{
    _ungrabConnection.Reset();
    _triggerValue = 0.0f;
    StopIdleSound();
    // Its routines stop with it, the cut-stop one among them, so the buzz is stopped here.
    if (_cutPlaying && _audioManager != nullptr)
        _audioManager->StopLoopingSound(_cutPoint ? *_cutPoint.Get() : GetTransform());
    _cutPlaying = false;
    // Cleared too, or the next enabled frame without a cut would take the stopped routine for a
    // pending one and start no other.
    _hasCutStopRoutine = false;
    _isCutting = false;
}

void HairClipper::OnDestroy()
{
    _enteredConnection.Reset();
    _exitedConnection.Reset();
}

bool HairClipper::IsHeld() const
{
    const Pickup* pickup = _pickup.Get();
    return pickup != nullptr && pickup->CheckIsGrabbed();
}

void HairClipper::Use()
{
    // The value is only ever 0 or 1, so with the default threshold of 0.5 one press goes straight
    // from idle to working.
    _triggerValue = (_triggerValue > 0.0f || !IsHeld()) ? 0.0f : 1.0f;
}

void HairClipper::OnUngrab(GripBase* /*grip*/, bool /*left*/)
{
    // The clipper stays on if the pickup still counts as grabbed after this grip lets go.
    if (!IsHeld())
        _triggerValue = 0.0f;
}

void HairClipper::Update()
{
    OnHit();
}

void HairClipper::TriggerEntered(Engine::Collider* collider)
{
    // Tests the layer's bit: layer 3 passes when the mask contains 8. The default mask of 0 admits
    // nothing.
    if (collider == nullptr || (_layerMask & (1 << collider->GetGameObject().GetLayer())) == 0)
        return;
    // Listed once even if the enter is reported again, so ListedColliders counts distinct
    // colliders.
    if (std::find(_colliders.begin(), _colliders.end(), Engine::Ref<Engine::Collider>(collider)) == _colliders.end())
        _colliders.emplace_back(collider);
}

void HairClipper::TriggerExited(Engine::Collider* collider)
{
    if (collider == nullptr || (_layerMask & (1 << collider->GetGameObject().GetLayer())) == 0)
        return;
    std::erase(_colliders, Engine::Ref<Engine::Collider>(collider));
}

void HairClipper::StopIdleSound()
{
    if (_idleSource != nullptr && _audioManager != nullptr)
        _audioManager->StopLoopingSound(GetTransform());
    // A null source is what lets OnHit start the hum again.
    _idleSource = nullptr;
}

void HairClipper::OnHit()
{
    // An automatic clipper works at a constant 1, so Use has no effect on it, but it still has to
    // be held.
    const float t = _isAutomatic ? 1.0f : _triggerValue;
    // Comes first because it sets `_isCutting`, which the rest of the step reads; called later,
    // the effects would lag a frame behind.
    Cut(t);
    _hapticForceCurrent = 0.0f;
    if (IsHeld() && t >= _triggerThresold)
    {
        _hapticForceCurrent = _idleHapticForce;
        if (_idleSound && _idleSource == nullptr && _audioManager != nullptr)
            _idleSource = _audioManager->PlayLoopingSound(_idleSound, GetTransform());
    }
    else
    {
        StopIdleSound();
        // Off or not held, so Cut has returned early and `_isCutting` is false. Setting the flag
        // here keeps the last branch below from starting a second routine.
        if (!_hasCutStopRoutine)
        {
            _hasCutStopRoutine = true;
            _cutStopRoutine = StartRoutine(CutStop());
        }
    }

    if (_isCutting)
    {
        _hapticForceCurrent = _cutHapticForce;
        if (Engine::ParticleSystem* particles = _particles.Get(); particles != nullptr && !particles->IsEmitting())
        {
            // Coloured before Play, and only when emission starts, so particles keep one colour
            // through a run of cuts.
            if (auto* renderer = particles->GetComponent<Engine::ParticleSystemRenderer>())
                if (auto material = renderer->GetMaterial())
                    material->SetColor("_BaseColor", _lastHairColor);
            particles->Play(true);
        }
        if (!_cutPlaying && _cutSound && _audioManager != nullptr)
        {
            Engine::Transform* at = _cutPoint ? _cutPoint.Get() : &GetTransform();
            // Records whether a source was returned, so a sound that did not start is tried again
            // on the next cutting frame.
            _cutPlaying = _audioManager->PlayLoopingSound(_cutSound, *at) != nullptr;
        }
        if (_idleSource != nullptr)
            _idleSource->SetPitch(_cuttingPitch);
        // Cancelling the pending stop carries the effects over short gaps: with a stop time of 0.5
        // seconds, a cut 0.2 seconds after the last one finds them still running.
        if (_hasCutStopRoutine)
            StopRoutine(_cutStopRoutine);
        _hasCutStopRoutine = false;
    }
    else if (!_hasCutStopRoutine)
    {
        // The countdown starts on the first frame without a cut; later ones find the flag set and
        // let it run instead of restarting it.
        _hasCutStopRoutine = true;
        _cutStopRoutine = StartRoutine(CutStop());
    }
    // Haptics have no device on this platform; the amplitude is kept for the pickup should it gain one.
}

Engine::Routine HairClipper::CutStop()
{
    Engine::WaitForSeconds wait{_cutStopTime};
    co_await wait;
    if (Engine::ParticleSystem* particles = _particles.Get(); particles != nullptr && particles->IsEmitting())
        particles->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    if (_cutPlaying && _audioManager != nullptr)
        _audioManager->StopLoopingSound(_cutPoint ? *_cutPoint.Get() : GetTransform());
    // `_hasCutStopRoutine` stays set after the routine ends, so idle frames do not start it over
    // and over. The next cutting frame clears it.
    _cutPlaying = false;
    if (_idleSource != nullptr)
        _idleSource->SetPitch(_idlePitch);
}

float HairClipper::LengthLeft(float distance) const
{
    // With the defaults (`_distance` 0.1, target length 0.1), a distance of 0.05 leaves 0.5, 0.005
    // gives 0.05 and is raised to 0.1, and 0.2 is clamped to 1. A `_distance` of zero or less
    // gives a ratio of 1 instead of dividing by it.
    const float d = distance < _distanceToBald ? 0.0f : distance;
    const float ratio = _distance > 0.0f ? std::clamp(d / _distance, 0.0f, 1.0f) : 1.0f;
    return std::max(_targetHairLength, ratio);
}

void HairClipper::Cut(float triggerValue)
{
    // Cleared on entry, so each early return below means that nothing was cut in this step.
    _isCutting = false;
    // Colliders destroyed or switched off inside the trigger leave no exit behind.
    std::erase_if(_colliders,
                  [](const Engine::Ref<Engine::Collider>& c)
                  {
                      return !c || c->IsPendingDestroy() || c->GetGameObject().IsPendingDestroy() || !c->IsEnabled() ||
                             !c->GetGameObject().ActiveInHierarchy();
                  });
    // Comes after the pruning, so the list is kept current even while the clipper is off.
    if (!IsHeld() || triggerValue < _triggerThresold)
        return;
    Engine::Transform* cutPoint = _cutPoint.Get();
    if (cutPoint == nullptr)
        return;
    if (_cutPointStart && _cutPointEnd)
    {
        // A triangle wave 0 -> 1 -> 0 of period 2.
        const float x = std::fmod(std::max(GetRuntime().GetTime().GameTime() * _cutSpeed, 0.0f), 2.0f);
        // At speed 1, a game time of 0.75 gives s = 0.75, and 3.5 gives x = 1.5 and s = 0.5.
        const float s = x <= 1.0f ? x : 2.0f - x;
        const Engine::Vector3 a = _cutPointStart->GetLocalPosition();
        const Engine::Vector3 b = _cutPointEnd->GetLocalPosition();
        // The positions are blended in local space, so the cut point and both ends need to share a
        // parent for the path to run between them.
        cutPoint->SetLocalPosition(a + (b - a) * s);
    }

    // Read after the shuttle step, so the search uses this frame's position.
    const Engine::Vector3 cutAt = cutPoint->GetPosition();
    Engine::Collider* best = nullptr;
    Engine::Vector3 bestPoint{0.0f};
    float bestSqr = std::numeric_limits<float>::max();
    for (const auto& ref : _colliders)
    {
        // No null check is needed, as the pruning above has removed empty references. Of equally
        // near colliders the first listed wins, and the square root is taken once, for the winner.
        const Engine::Vector3 point = ref->ClosestPoint(cutAt);
        const float sqr = Engine::SqrMagnitude(point - cutAt);
        if (sqr < bestSqr)
        {
            best = ref.Get();
            bestPoint = point;
            bestSqr = sqr;
        }
    }
    if (best == nullptr)
        return;
    // The collider may sit anywhere below its actor, so the search goes up to the actor and then
    // down to the container.
    Actor* actor = best->GetComponentInParent<Actor>();
    ActorPaintableContainerModule* container =
        actor != nullptr ? actor->GetGameObject().GetComponentInChildren<ActorPaintableContainerModule>() : nullptr;
    ActorPainter* brush = _brush.Get();
    if (container == nullptr || brush == nullptr)
        return;
    // The hair's progress counts from the first cut on, so a cut can tell whether it took hair off.
    container->StartPaintProgress(ActorPaintableCategory::Hair);

    // The length serves both as the grey that is painted and as the lower limit of what gets
    // painted, so longer hair comes down to it and shorter hair is not painted longer. Both are
    // set before Draw.
    const float v = LengthLeft(std::sqrt(bestSqr));
    brush->SetColor({v, v, v, 1.0f});
    brush->SetPaintAtGreaterThan(v);
    brush->Draw(container, bestPoint, -1.0f);

    const float p = container->GetPaintableProgress(ActorPaintableCategory::Hair);
    // On a change of actor the stored progress becomes the new actor's own, so the difference is 0
    // and the gap between two actors is not taken for a cut.
    if (_lastActor.Get() != actor)
    {
        _lastActor = actor;
        _lastProgress = p;
        // An actor without hair of its own sheds the neutral colour.
        auto* hair = actor->GetGameObject().GetComponentInChildren<Velmora::Actors::HairModule>();
        _lastHairColor = hair != nullptr ? hair->Color() : Engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    // Compares with the previous step only: with the default threshold of 0.001, going from 0.200
    // to 0.203 counts as cutting, while smaller changes do not add up over several steps. A change
    // in either direction counts.
    _isCutting = std::fabs(p - _lastProgress) >= _cutThresold;
    _lastProgress = p;
}

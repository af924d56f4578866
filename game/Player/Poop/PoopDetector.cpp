/*
 * Filters the hits of a receiver down to poop hits, spaced by a minimum time, and announces those.
 * The subscription lasts from OnEnable to OnDisable.
 */
#include "Player/Poop/PoopDetector.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PoopDetector)

void PoopDetector::Serialize(Engine::Archive& archive)
{
    archive.Field("_poopableType", _poopableType);
    archive.Field("_detectionFrequency", _detectionFrequency);
    archive.Field("_hitRecieverBase", _hitRecieverBase);
}

void PoopDetector::OnEnable()
{
    // A receiver set in the scene wins; otherwise one on the same object is used.
    if (!_hitRecieverBase)
        _hitRecieverBase = GetGameObject().GetComponent<HitRecieverBase>();
    if (HitRecieverBase* receiver = _hitRecieverBase.Get())
        _hit = receiver->OnHit.Subscribe([this](HitParams hitParams) { OnHit(hitParams); });
}

void PoopDetector::OnDisable()
{
    _hit.Reset();
}

void PoopDetector::OnHit(const HitParams& hitParams)
{
    if (hitParams.ImpactType != ImpactType::Poop)
        return;
    const float now = GetWorld().GetTime().GameTime();
    // With a period of 1 and a hit counted at 5.0, one at 6.0 is still ignored and one at 6.5
    // counts.
    if (now - _lastTimePooped <= _detectionFrequency)
        return;
    // Stored before the events are raised, so a hit caused by a listener already falls within the
    // period.
    _lastTimePooped = now;
    OnPooped.Invoke();
    if (_gameplayEvents != nullptr)
        _gameplayEvents->InvokeOnPooped(_poopableType);
    Engine::Log::Info("[PoopDetector] POOP DETECTED");
}

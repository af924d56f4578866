/*
 * Keeps the list of balloons tied to one actor and turns their number into lift. StartEffect takes
 * a balloon from the pool, ties it to the root bone and records it, and the first one also knocks
 * the actor out. UpdateEffect then holds the knockout, lifts the body and pops balloons whose time
 * is up. Entries leave the list in two ways: through the balloon's own pop event, or by
 * UpdateEffect removing them before it pops them. The list stays in order of age, which the limit
 * relies on.
 */
#include "Weapons/Balloons/BalloonEffect.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Weapons/Balloons/ActorBalloon.h"
#include "Weapons/Balloons/BalloonObjectPool.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(BalloonEffect)

void BalloonEffect::Construct(Velmora::Actors::HealthModule& healthModule, RagdollModule& ragdollModule,
                              ObjectPoolMaster* poolMaster)
{
    _healthModule = &healthModule;
    _ragdollModule = &ragdollModule;
    _poolMaster = poolMaster;
}

void BalloonEffect::Serialize(Engine::Archive& archive)
{
    ActorEffect::Serialize(archive);
    archive.Field("_maxNum", _maxNum);
    archive.Field("_knockoutState", _knockoutState);
    archive.Field("_elevationForces", _elevationForces);
    if (archive.IsReading())
    {
        // The limit is corrected before the lift list is sized by it. With a limit of 3 and lifts
        // 1 and 2, the list becomes 1, 2, 0: a third balloon then brings the whole lift to 0, as
        // the entry for the count replaces the lower ones and is not added to them.
        if (_maxNum < 1)
        {
            Engine::Log::Error("[BalloonEffect] _maxNum {} is below 1; 1 is used", _maxNum);
            _maxNum = 1;
        }
        if (static_cast<int>(_elevationForces.size()) < _maxNum)
        {
            Engine::Log::Error("[BalloonEffect] {} lift values for {} balloons; the missing ones lift nothing",
                               _elevationForces.size(), _maxNum);
            _elevationForces.resize(static_cast<size_t>(_maxNum), 0.0f);
        }
    }
}

void BalloonEffect::OnDestroy()
{
    // Drops the listeners, whose callbacks capture this effect. The balloons are not popped here;
    // each pops by itself when its FixedTick finds the body gone.
    _balloonInfos.clear();
}

BalloonObjectPool* BalloonEffect::Pool()
{
    // Looked up when first needed: the actor may be made before the pools.
    if (!_balloonObjectPool && _poolMaster != nullptr)
        _balloonObjectPool = _poolMaster->TryGetPool<BalloonObjectPool>();
    return _balloonObjectPool.Get();
}

std::vector<ActorBalloon*> BalloonEffect::TiedBalloons() const
{
    std::vector<ActorBalloon*> balloons;
    for (const TiedBalloon& tied : _balloonInfos)
        balloons.push_back(tied.Info.Balloon.Get());
    return balloons;
}

void BalloonEffect::StartEffect(const HitParams& hit)
{
    BalloonObjectPool* pool = Pool();
    Engine::Rigidbody* root = _ragdollModule != nullptr ? _ragdollModule->RootBone() : nullptr;
    if (pool == nullptr || root == nullptr)
        return;
    // Taken first: the pool may pop one of this actor's own balloons to reuse it, and that pop drops its entry.
    ActorBalloon* balloon = pool->GetBalloon(hit.ImpactType);
    if (balloon == nullptr)
        return;
    balloon->Activate(*root);
    TiedBalloon tied{BalloonInfo{root, 0.0f, balloon}, {}};
    // At the limit the oldest balloon goes; its own pop event removes its entry.
    if (static_cast<int>(_balloonInfos.size()) >= _maxNum && !_balloonInfos.empty())
    {
        if (ActorBalloon* oldest = _balloonInfos.front().Info.Balloon.Get())
            oldest->Deactivate();
        // Deactivate raises no event on a balloon that is already inactive, and a destroyed one
        // cannot be called at all, so the entry is removed by hand if the list is still full.
        if (static_cast<int>(_balloonInfos.size()) >= _maxNum)
            RemoveAt(0);
    }
    tied.Listener = balloon->OnDeactivation.Subscribe([this] { OnBalloonDeactivated(); });
    _balloonInfos.push_back(std::move(tied));
    _timer = 0.0f;
    // Further balloons do not knock the actor out again; UpdateEffect keeps resetting the
    // knockout's timer while any are tied.
    if (!_isActive)
    {
        _isActive = true;
        if (_healthModule != nullptr)
            _healthModule->KnockOut(ImpactType::None, Engine::Vector3(0.0f), Engine::Vector3(0.0f), true);
    }
}

void BalloonEffect::OnBalloonDeactivated()
{
    // The event does not say which balloon popped, so every entry is checked. Going backwards, an
    // erase shifts just the entries already visited.
    for (size_t i = _balloonInfos.size(); i-- > 0;)
    {
        ActorBalloon* balloon = _balloonInfos[i].Info.Balloon.Get();
        if (balloon == nullptr || !balloon->IsActive())
            RemoveAt(i);
    }
}

void BalloonEffect::RemoveAt(size_t index)
{
    if (index < _balloonInfos.size())
        _balloonInfos.erase(_balloonInfos.begin() + static_cast<std::ptrdiff_t>(index));
}

void BalloonEffect::UpdateEffect(float deltaTime)
{
    // The effect ends on the first update that finds the list empty, not at the moment of the last
    // pop.
    if (_balloonInfos.empty())
    {
        StopEffect();
        return;
    }
    _timer += deltaTime;
    if (Velmora::Actors::ActorKnockoutState* knockout = _knockoutState.Get())
        knockout->ResetTimer();
    // The lift is applied once for the whole group. With lifts 1, 2, 3 and two balloons, entry 1
    // gives 2 per second, so a step of 0.02 s adds 0.04 to the upward velocity, whatever the
    // body's mass.
    size_t count = std::min(_balloonInfos.size(), _elevationForces.size());
    if (count > 0)
        if (Engine::Rigidbody* body = _balloonInfos.front().Info.Rigidbody.Get())
            body->AddForce(Engine::Vector3(0.0f, _elevationForces[count - 1] * deltaTime, 0.0f),
                           Engine::ForceMode::VelocityChange);
    for (size_t i = _balloonInfos.size(); i-- > 0;)
    {
        // A pop runs listeners that may shorten the list, so the index is checked anew on each
        // pass.
        if (i >= _balloonInfos.size())
            continue;
        TiedBalloon& tied = _balloonInfos[i];
        tied.Info.Time += deltaTime;
        if (tied.Info.Time < _duration)
            continue;
        // The listener and the entry go before the pop, so that Deactivate does not call back into
        // OnBalloonDeactivated and change the list under this loop. The balloon reference is
        // copied first because erasing the entry ends the life of what tied refers to.
        tied.Listener.Reset();
        Engine::Ref<ActorBalloon> balloon = tied.Info.Balloon;
        RemoveAt(i);
        if (ActorBalloon* b = balloon.Get())
            b->Deactivate();
    }
}

void BalloonEffect::StopEffect()
{
    // With the flag down, the next balloon hit counts as a fresh start and knocks the actor out
    // again.
    _isActive = false;
}

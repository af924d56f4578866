/*
 * Funnels the hits of several receivers into one OnHit event. Start subscribes to each receiver,
 * and Hit throttles by impact type before passing the hit on.
 */
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"

#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/World.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RagdollHitReciever)

void RagdollHitReciever::Serialize(Engine::Archive& archive)
{
    archive.Field("_hits", _hits);
    archive.Field("_minPeriod", _minPeriod);
}

void RagdollHitReciever::Start()
{
    // An empty reference still adds an empty connection, so both lists keep matching indices.
    for (const auto& receiver : _hits)
        _connections.push_back(receiver ? receiver->OnHit.Subscribe([this](HitParams hit) { Hit(hit); })
                                        : Engine::EventConnection{});
}

void RagdollHitReciever::OnDestroy()
{
    _connections.clear();
}

void RagdollHitReciever::Hit(const HitParams& hitParams)
{
    switch (hitParams.ImpactType)
    {
    case ImpactType::Gun:
    case ImpactType::Shocker:
    case ImpactType::Frost:
    case ImpactType::BalloonBlue:
    case ImpactType::BalloonGreen:
    case ImpactType::BalloonYellow:
        break;
    default:
    {
        float now = GetWorld().GetTime().GameTime();
        // A refused hit does not restart the period: with 0.2 s, hits at 1.0, 1.1 and 1.25 pass,
        // fail and pass.
        if (now - _lastHitTime < _minPeriod)
            return;
        _lastHitTime = now;
    }
    }
    OnHit.Invoke(hitParams);
}

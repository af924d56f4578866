/*
 * Turns the three serialized balloon lists into one ring per colour at Awake and answers each
 * request from the ring that the impact type selects. The lists serve only as input: GetBalloon
 * reads the rings alone, so an entry added to a list after Awake is not handed out.
 */
#include "Weapons/Balloons/BalloonObjectPool.h"

#include "Weapons/Balloons/ActorBalloon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(BalloonObjectPool)

void BalloonObjectPool::Serialize(Engine::Archive& archive)
{
    archive.Field("_balloonBlue", _balloonBlue);
    archive.Field("_balloonGreen", _balloonGreen);
    archive.Field("_balloonYellow", _balloonYellow);
}

void BalloonObjectPool::Awake()
{
    const auto build = [](const std::vector<Engine::Ref<ActorBalloon>>& balloons)
    {
        // Empty references are dropped here and the list order is kept: of three entries with the
        // middle one empty, the ring gets the first and the third.
        std::vector<Engine::Ref<ActorBalloon>> live;
        for (const Engine::Ref<ActorBalloon>& balloon : balloons)
            if (ActorBalloon* b = balloon.Get())
            {
                // Taken out of the pool's hierarchy, so moving or hiding the pool's object later
                // does not carry the balloon along.
                b->GetTransform().SetParent(nullptr, true);
                live.push_back(balloon);
            }
        return Ring<ActorBalloon>(std::move(live));
    };
    _poolBlue = build(_balloonBlue);
    _poolGreen = build(_balloonGreen);
    _poolYellow = build(_balloonYellow);
}

ActorBalloon* BalloonObjectPool::GetBalloon(ImpactType balloonType)
{
    Ring<ActorBalloon>* ring = nullptr;
    switch (balloonType)
    {
    case ImpactType::BalloonBlue:
        ring = &_poolBlue;
        break;
    case ImpactType::BalloonGreen:
        ring = &_poolGreen;
        break;
    case ImpactType::BalloonYellow:
        ring = &_poolYellow;
        break;
    default:
        Engine::Log::Error("[BalloonObjectPool] Impact type {} is not a balloon colour", static_cast<int>(balloonType));
        return nullptr;
    }
    ActorBalloon* balloon = ring->NextLive();
    if (balloon == nullptr)
    {
        Engine::Log::Error("[BalloonObjectPool] '{}' holds no balloon of colour {}", GetGameObject().GetName(),
                           static_cast<int>(balloonType));
        return nullptr;
    }
    // Its old user hears of the pop before the balloon is tied anew.
    if (balloon->IsActive())
        balloon->Deactivate();
    return balloon;
}

#pragma once
// The scene's balloons by colour, handed out in turn: a request takes the head of that colour's queue, puts it
// at the tail and pops it first if it is still up, so its old user hears of it. Nothing is created or destroyed
// during play. Found through the pool registry; main thread only.

#include "GameSystems/ObjectPoolMaster/IPool.h"
#include "Player/HitReciever/ImpactType.h"
#include "Weapons/Pools/Ring.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class ActorBalloon;

class BalloonObjectPool final : public Engine::Behaviour, public IPool
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    // The next balloon of the colour the impact type names; null (logged) for any other type or an empty colour.
    ActorBalloon* GetBalloon(ImpactType balloonType);

private:
    std::vector<Engine::Ref<ActorBalloon>> _balloonBlue;
    std::vector<Engine::Ref<ActorBalloon>> _balloonGreen;
    std::vector<Engine::Ref<ActorBalloon>> _balloonYellow;
    Ring<ActorBalloon> _poolBlue;
    Ring<ActorBalloon> _poolGreen;
    Ring<ActorBalloon> _poolYellow;
};

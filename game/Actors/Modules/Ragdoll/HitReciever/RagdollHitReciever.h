#pragma once
// The hit relay of one body part (head, body, far form): merges the hits of the part's collider
// receivers and lets at most one through per `_minPeriod` of game time, except gun, shocker, frost and
// balloon hits, which always pass. Main thread.

#include "Player/HitReciever/HitParams.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class HitRecieverBase;

class RagdollHitReciever final : public Engine::Behaviour
{
public:
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void Hit(const HitParams& hitParams);

    Engine::Event<HitParams> OnHit;

private:
    std::vector<Engine::Ref<HitRecieverBase>> _hits;
    std::vector<Engine::ScopedConnection> _connections;
    // Seconds.
    float _minPeriod = 0.2f;
    // Game time of the last throttled hit let through; far in the past at first.
    float _lastHitTime = -1.0e9f;
};

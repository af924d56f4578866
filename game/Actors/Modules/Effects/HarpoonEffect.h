#pragma once
// Keeps a harpooned actor knocked out for as long as the harpoon holds it: the gun's first hit starts it,
// its second (when it lets go) stops it. No timer of its own. Main thread only.

#include "Actors/Modules/Effects/ActorEffect.h"

#include "engine/core/Ref.h"

namespace Velmora::Actors
{
class ActorKnockoutState;
class HealthModule;
} // namespace Velmora::Actors

class HarpoonEffect final : public ActorEffectOf<HarpoonEffect>
{
public:
    void Construct(Velmora::Actors::HealthModule& healthModule);
    void Serialize(Engine::Archive& archive) override;

    void StartEffect(const HitParams& hit) override;
    void StopEffect() override;
    void UpdateEffect(float deltaTime) override;

private:
    Engine::Ref<Velmora::Actors::ActorKnockoutState> _knockoutState;
    Velmora::Actors::HealthModule* _healthModule = nullptr;
};

#pragma once
// The base of the timed effects a special hit puts on an actor (shock, freeze, balloons, harpoon): a module
// of the actor that EffectsModule starts on a hit of its impact type and ticks while it runs. Each effect
// keeps a knocked-out actor down while it runs. Only EffectsModule calls the three operations. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Player/HitReciever/HitParams.h"

class ActorEffect : public Velmora::Actors::ActorModule
{
public:
    void InitializeModule() override {}
    void Serialize(Engine::Archive& archive) override;

    // Seconds; how long each start lasts (for balloons: how long each balloon stays tied).
    float Duration() const { return _duration; }
    // Seconds since the effect last (re)started.
    float Timer() const { return _timer; }
    bool IsActive() const { return _isActive; }

    virtual void StartEffect(const HitParams& hit) { (void)hit; }
    virtual void StopEffect() {}
    virtual void UpdateEffect(float deltaTime) { (void)deltaTime; }

protected:
    float _duration = 0.0f;
    float _timer = 0.0f;
    bool _isActive = false;
};

// Binds a concrete effect under its own class, as ActorModuleOf does for other modules.
template <typename TSelf> class ActorEffectOf : public ActorEffect
{
public:
    void Bind(Engine::DiContainer& container) override
    {
        container.BindInterfacesAndSelfTo<TSelf>().FromInstance(static_cast<TSelf&>(*this)).NonLazy();
    }
};

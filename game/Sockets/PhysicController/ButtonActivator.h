#pragma once
// The press sensor under a push button's cap: each frame a short ray down from the cap; when it starts meeting
// the button's base the button is hit (with the speed of the cap), when it stops meeting it the button is up. On
// the cap's object (or below it), owned by its PhysicButtonArticulationBody; main thread, frame callback.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class Speedometer;

class ButtonActivator final : public Engine::Behaviour
{
public:
    static constexpr float DefaultLength = 0.012f;

    // (world linear speed of the meter, 0 when not measured)
    Engine::Event<float> OnActivatorHit;
    Engine::Event<> OnActivatorUp;

    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void Update() override;
    bool IsActivatorHit() const { return _isActivatorHit; }

    float ActivatorLenght = DefaultLength;

private:
    int _chordLayerMask = 0;
    Engine::Ref<Speedometer> _speedometer;
    bool _isActivatorHit = false;
};

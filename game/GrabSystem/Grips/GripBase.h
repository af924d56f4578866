#pragma once
// A place where a paw holds a pickup. For now only what flight asks of a grip: whether the pickup is held at
// another grip of its own while flying, and which. Main thread only.

#include "GrabSystem/Pickup.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GripBase : public Engine::Behaviour
{
public:
    Pickup* GetPickup() const { return _pickup.Get(); }
    void SetPickup(Pickup* pickup) { _pickup = pickup; }

    void Serialize(Engine::Archive& archive) override;

    // While flying, the paw holds the pickup at RetargetGrip instead.
    bool RetargetGripInFly = false;
    Engine::Ref<GripBase> RetargetGrip;

private:
    Engine::Ref<Pickup> _pickup;
};

#pragma once
// A thrown grenade: arming pulls its pin, and once armed and out of the paw it goes off at its first contact
// with a layer of its activation mask. It has no timer. Sits beside the grenade's Pickup; main thread only.

#include "Weapons/Explosives/Explosive.h"

#include "engine/tween/Sequence.h"

namespace Engine
{
class Transform;
}

class Grenade final : public Explosive
{
public:
    Grenade() : Explosive(::WeaponType::Grenade) {}
    void Serialize(Engine::Archive& archive) override;
    void Activate() override;
    void Deactivate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Initialize() override;

private:
    static constexpr float PinTweenTime = 0.25f; // seconds

    int _explosionActivationMask = -1;
    Engine::Ref<Engine::Transform> _pin;
    Engine::Vector3 _defaultPinPosition{0.0f};
    Engine::Sequence _pinSequence;
};

#pragma once
// A thrown grenade: arming pulls its pin and shows its body in the highlight material, and once armed and out
// of the paw it goes off at its first contact with a layer of its activation mask. It has no timer; disarmed,
// it wears its own material again. Sits beside the grenade's Pickup; main thread only.

#include "Weapons/Explosives/Explosive.h"

#include "engine/tween/Sequence.h"

#include <memory>

namespace Engine
{
class Material;
class Renderer;
class Transform;
} // namespace Engine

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
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::AssetPath _highlightMaterial;
    Engine::Vector3 _defaultPinPosition{0.0f};
    std::shared_ptr<Engine::Material> _defaultMaterial;
    std::shared_ptr<Engine::Material> _highlight;
    Engine::Sequence _pinSequence;
};

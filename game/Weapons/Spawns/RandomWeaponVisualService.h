#pragma once
// The display models of the weapon stands by kind. A scene component bound as a single instance by
// RandomWeaponVisualServiceInstaller. Main thread only.

#include "Weapons/Spawns/WeaponVisual.h"

#include "engine/core/Behaviour.h"

#include <vector>

class RandomWeaponVisualService final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // The first entry of the kind; an empty visual (no model, None, 0 rounds) when there is none.
    WeaponVisual GetVeaponVisual(WeaponType weaponType) const;

    std::vector<WeaponVisual> weaponVisuals;
};

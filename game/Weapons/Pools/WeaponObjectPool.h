#pragma once
// The scene's fixed weapons, one queue per kind, handed out in turn: a request turns its kind's queue until it
// finds a weapon that no paw holds or pulls in and that is not in use (an armed explosive), wakes it and gives it;
// weapons are never returned, so a weapon lying in the world is taken back when its turn comes. None when every weapon
// of the kind is held, or for a kind without a queue (None, Katana): callers hand out nothing then. Found through the
// pool registry; main thread only.

#include "GameSystems/ObjectPoolMaster/IPool.h"
#include "Weapons/Pools/Ring.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <map>
#include <vector>

class Weapon;

class WeaponObjectPool final : public Engine::Behaviour, public IPool
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;

    Weapon* GetWeapon(WeaponType weaponType);

    WeaponObjectPool();

private:
    struct Kind
    {
        const char* Field;
        WeaponType Type;
        std::vector<Engine::Ref<Weapon>> Weapons;
    };
    std::vector<Kind> _kinds;
    std::map<WeaponType, Ring<Weapon>> _queuesDict;
};

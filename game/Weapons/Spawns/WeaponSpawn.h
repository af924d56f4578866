#pragma once
// A weapon stand: when the scene starts it draws one kind from its list and shows that kind's display model;
// each press of its world button takes another weapon of that kind from the weapon pool, loads it with the
// display's rounds and puts it into the bird's right paw. The scene wires the button's press to SpawnWeapon.
// Main thread only.

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Weapons/Spawns/RandomWeaponVisualService.h"
#include "Weapons/Spawns/WeaponVisual.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"

#include <vector>

namespace Engine
{
class Transform;
} // namespace Engine
class WeaponObjectPool;
class WorldButton;

class WeaponSpawn final : public Engine::Behaviour
{
public:
    void Construct(HandsGrabber* handsGrabber, ObjectPoolMaster* objectPoolMaster,
                   RandomWeaponVisualService* visualService, Engine::DiContainer* container);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void SpawnWeapon();
    WeaponType SelectedWeapon() const { return _selectedWeapon; }

    std::vector<WeaponType> weaponTypes;
    Engine::Ref<Engine::Transform> spawnPoint;

private:
    Engine::Ref<WorldButton> _button;
    HandsGrabber* _handsGrabber = nullptr;
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    RandomWeaponVisualService* _visualService = nullptr;
    Engine::DiContainer* _container = nullptr;
    WeaponType _selectedWeapon = WeaponType::None;
    WeaponVisual _weaponVisual;
    WeaponObjectPool* _weaponObjectPool = nullptr;
    Engine::ScopedConnection _pressConnection;
};

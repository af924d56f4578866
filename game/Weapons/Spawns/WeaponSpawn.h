#pragma once
// A weapon stand: when the scene starts it draws one kind from its list and shows that kind's display model;
// each press of its world button takes another weapon of that kind from the weapon pool, loads it with the
// display's rounds and puts it into the bird's right paw; while the paw aims at the button the HUD shows the
// icon of one item drawn from its list, in the skin the player wears on it. The scene wires the button's press
// to SpawnWeapon and its hover to OnHover and OnDehover. Main thread only.

#include "GameSystems/InteractionHover/IInteractionHoverService.h"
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
class ItemSkinRepository;
class ItemSkinService;
class WeaponObjectPool;
class WorldButton;

class WeaponSpawn final : public Engine::Behaviour
{
public:
    void Construct(HandsGrabber* handsGrabber, ObjectPoolMaster* objectPoolMaster,
                   RandomWeaponVisualService* visualService, Engine::DiContainer* container,
                   IInteractionHoverService* interactionHoverService, ItemSkinService* itemSkinService,
                   ItemSkinRepository* itemSkinRepository);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void SpawnWeapon();
    // Shows the drawn item's icon on the HUD: its worn skin's, else the item's default one; nothing when the
    // stand lists no item.
    void OnHover();
    void OnDehover();
    WeaponType SelectedWeapon() const { return _selectedWeapon; }
    const Engine::AssetPath& SelectedItemId() const { return _selectedItemId; }

    std::vector<WeaponType> weaponTypes;
    // Item records (content paths) whose icon the stand may show.
    std::vector<Engine::AssetPath> itemIdRecords;
    Engine::Ref<Engine::Transform> spawnPoint;

private:
    Engine::Ref<WorldButton> _button;
    HandsGrabber* _handsGrabber = nullptr;
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    RandomWeaponVisualService* _visualService = nullptr;
    Engine::DiContainer* _container = nullptr;
    IInteractionHoverService* _interactionHoverService = nullptr;
    ItemSkinService* _itemSkinService = nullptr;
    ItemSkinRepository* _itemSkinRepository = nullptr;
    WeaponType _selectedWeapon = WeaponType::None;
    Engine::AssetPath _selectedItemId;
    WeaponVisual _weaponVisual;
    WeaponObjectPool* _weaponObjectPool = nullptr;
    Engine::ScopedConnection _pressConnection;
    Engine::ScopedConnection _hoverConnection;
    Engine::ScopedConnection _dehoverConnection;
};

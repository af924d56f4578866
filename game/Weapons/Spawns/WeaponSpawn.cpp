/*
 * Start settles what the stand keeps from then on: the drawn kind and item, the visual and the
 * pool; later presses and hovers only read these. Construct has to run before Start, which uses
 * the injected services at once. Each service is checked where it is needed, so a missing one
 * switches off its own part and leaves the rest working. A press runs in a fixed order: load the
 * weapon, make it pass through things, move it, restore its colliders, then empty the right paw
 * and grab.
 */
#include "Weapons/Spawns/WeaponSpawn.h"

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Buttons/WorldButton.h"
#include "Weapons/ItemSkinService/ItemSkinService.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinRepository.h"
#include "Weapons/Spawns/RandomWeaponVisualService.h"
#include "Weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WeaponSpawn)

void WeaponSpawn::Construct(HandsGrabber* handsGrabber, ObjectPoolMaster* objectPoolMaster,
                            RandomWeaponVisualService* visualService, Engine::DiContainer* container,
                            IInteractionHoverService* interactionHoverService, ItemSkinService* itemSkinService,
                            ItemSkinRepository* itemSkinRepository)
{
    _interactionHoverService = interactionHoverService;
    _itemSkinService = itemSkinService;
    _itemSkinRepository = itemSkinRepository;
    _handsGrabber = handsGrabber;
    _objectPoolMaster = objectPoolMaster;
    _visualService = visualService;
    _container = container;
}

void WeaponSpawn::Serialize(Engine::Archive& archive)
{
    archive.Field("weaponTypes", weaponTypes);
    archive.Field("itemIdRecords", itemIdRecords);
    archive.Field("spawnPoint", spawnPoint);
    archive.Field("button", _button);
}

void WeaponSpawn::Start()
{
    // An empty list leaves the kind at None. A list of one still goes through the random draw,
    // unlike the item list below.
    if (!weaponTypes.empty())
        _selectedWeapon =
            weaponTypes[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(weaponTypes.size())))];
    // A lone item needs no draw, so it leaves the shared random sequence as it was for everything after it.
    if (itemIdRecords.size() == 1)
        _selectedItemId = itemIdRecords.front();
    else if (!itemIdRecords.empty())
        _selectedItemId =
            itemIdRecords[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(itemIdRecords.size())))];
    // Has to follow the draw above, since the kind is the lookup key. The result also carries the
    // rounds SpawnWeapon loads later.
    if (_visualService != nullptr)
        _weaponVisual = _visualService->GetVeaponVisual(_selectedWeapon);
    Engine::Transform* point = spawnPoint.Get();
    if (!_weaponVisual.Weapon.Path.empty() && _container != nullptr && point != nullptr)
        _container->InstantiateTemplate(_weaponVisual.Weapon.Path, point);
    if (_objectPoolMaster != nullptr)
        _weaponObjectPool = _objectPoolMaster->TryGetPool<WeaponObjectPool>();
    // Display model and hover icon still work without a pool; SpawnWeapon then returns at once on
    // each press.
    if (_weaponObjectPool == nullptr)
        Engine::Log::Error("[WeaponSpawn] No weapon pool in the pool registry; '{}' hands out nothing",
                           GetGameObject().GetName());
    if (WorldButton* button = _button.Get())
    {
        _pressConnection = button->OnPressed.Subscribe([this] { SpawnWeapon(); });
        _hoverConnection = button->OnHoverEvent.Subscribe([this] { OnHover(); });
        _dehoverConnection = button->OnDeHoverEvent.Subscribe([this] { OnDehover(); });
    }
}

void WeaponSpawn::OnDestroy()
{
    // The subscribed lambdas hold this, so the connections are dropped here, before the button
    // could call into a destroyed stand.
    _pressConnection = {};
    _hoverConnection = {};
    _dehoverConnection = {};
}

void WeaponSpawn::OnHover()
{
    if (_interactionHoverService == nullptr || _itemSkinRepository == nullptr || _selectedItemId.Empty())
        return;
    // The drawn record is a content path; the repository turns it into the item id that the icon
    // and skin lookups take.
    const std::optional<ItemId> item = _itemSkinRepository->ItemOfRecord(_selectedItemId.Path);
    if (!item)
    {
        Engine::Log::Error("[WeaponSpawn] '{}' shows item '{}', which is not a listed item record",
                           GetGameObject().GetName(), _selectedItemId.Path);
        return;
    }
    // The default icon is fetched first and replaced only if a worn skin is found and the
    // repository has its entity, so a failed skin lookup still leaves an icon to show.
    Engine::AssetPath icon = _itemSkinRepository->GetWeaponIcon(*item).Icon;
    ItemSkinId skin;
    if (_itemSkinService != nullptr && _itemSkinService->TryGetItemSkinId(*item, skin))
        if (const ItemSkinEntity* entity = _itemSkinRepository->Get(skin))
            icon = Engine::AssetPath{entity->Icon};
    _interactionHoverService->Hover({icon, ""});
}

void WeaponSpawn::OnDehover()
{
    if (_interactionHoverService != nullptr)
        _interactionHoverService->DeHover();
}

void WeaponSpawn::SpawnWeapon()
{
    if (_weaponObjectPool == nullptr)
        return;
    Weapon* weapon = _weaponObjectPool->GetWeapon(_selectedWeapon);
    if (weapon == nullptr)
        return;
    // Written on each press, so a count or infinite flag the pooled weapon came with does not
    // carry over. A kind without a display entry loads 0 rounds.
    weapon->SetAmmoCount(_weaponVisual.AmmoAmount);
    weapon->InfiniteAmmo = false;
    Pickup* pickup = weapon->Pickup();
    GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    if (pickup == nullptr || grip == nullptr)
    {
        Engine::Log::Error("[WeaponSpawn] Weapon '{}' has no pickup with a main grip",
                           weapon->GetGameObject().GetName());
        return;
    }
    pickup->SetIsGrabbable(true);
    // Placed as a trigger so it does not knock the stand or the bird as it appears.
    std::vector<Engine::Collider*> colliders = pickup->GetGameObject().GetComponentsInChildren<Engine::Collider>(true);
    // Runs parallel to colliders, index by index: flags false, true become true, true while
    // placing and return to false, true afterwards.
    std::vector<bool> wereTriggers;
    for (Engine::Collider* collider : colliders)
    {
        wereTriggers.push_back(collider->IsTrigger());
        collider->SetIsTrigger(true);
    }
    // Kinematic, so gravity and contacts do not move the weapon while it is placed and handed
    // over.
    if (Engine::Rigidbody* body = pickup->Rigidbody())
        body->SetIsKinematic(true);
    if (Engine::Transform* point = spawnPoint.Get())
        pickup->GetTransform().SetPositionAndRotation(point->GetPosition(), point->GetRotation());
    // Back to what each was: a grip's own trigger stays a trigger.
    for (size_t i = 0; i < colliders.size(); ++i)
        colliders[i]->SetIsTrigger(wereTriggers[i]);
    // Without a grabber the weapon stays where it was placed, loaded and with its colliders
    // restored.
    if (_handsGrabber == nullptr)
        return;
    // The right paw is emptied first, so the new weapon does not meet one still held there.
    if (_handsGrabber->IsGrabbedRight())
        _handsGrabber->Drop(true, true);
    _handsGrabber->SetInitialHandGrab(HandType::Right);
    _handsGrabber->Grab(*grip, HandType::Right, true);
}

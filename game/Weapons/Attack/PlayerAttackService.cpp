/*
 * Routes the hit button to the held gun, the held usable item or the melee controller. Grab and
 * ungrab events go through GrabbedItemChanged, which caches what the item can do, and HitPressed
 * and HitReleased act on that cache without searching components again. Gun shots come back
 * through the gun's OnShoot event to Attack, while the other actions raise OnAttack directly from
 * HitPressed. Construct must run before Initialize, which subscribes to whichever of the grabber
 * and the input facade are present.
 */
#include "Weapons/Attack/PlayerAttackService.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Weapons/Attack/PlayerAttackController.h"
#include "Weapons/Guns/Gun.h"
#include "Weapons/IUsableItem.h"

#include "engine/core/GameObject.h"

void PlayerAttackService::Construct(IPlayerInputFacade* playerInputFacade,
                                    PlayerAttackController* playerAttackController, HandsGrabber* handsGrabber)
{
    _playerInputFacade = playerInputFacade;
    _playerAttackController = playerAttackController;
    _handsGrabber = handsGrabber;
}

void PlayerAttackService::Initialize()
{
    // Dropping the old connections first keeps a second Initialize from handling each event twice.
    _connections.clear();
    if (_handsGrabber != nullptr)
    {
        _connections.push_back(
            _handsGrabber->OnEndGrab.Subscribe([this](GripBase* grip, HandType hand) { OnItemGrabbed(grip, hand); }));
        _connections.push_back(_handsGrabber->OnEndUngrab.Subscribe([this](GripBase* grip, HandType hand)
                                                                    { OnItemReleased(grip, hand); }));
    }
    if (_playerInputFacade != nullptr)
    {
        _connections.push_back(_playerInputFacade->HitPressed().Subscribe([this] { HitPressed(); }));
        _connections.push_back(_playerInputFacade->HitReleased().Subscribe([this] { HitReleased(); }));
    }
}

std::string PlayerAttackService::AttackAnimationClip(const Pickup* pickup) const
{
    return pickup != nullptr ? pickup->AttackAnimationClip : std::string();
}

void PlayerAttackService::OnItemGrabbed(GripBase* grip, HandType /*hand*/)
{
    GrabbedItemChanged(grip != nullptr ? grip->GetPickup() : nullptr);
}

void PlayerAttackService::OnItemReleased(GripBase* /*grip*/, HandType /*hand*/)
{
    GrabbedItemChanged(nullptr);
}

void PlayerAttackService::Dispose()
{
    // The callbacks capture this service, so the connections must be gone before it is. The held
    // gun's connection is kept apart from the list because it changes with each item.
    _connections.clear();
    _shootConnection = {};
}

IUsableItem* PlayerAttackService::UsableItem() const
{
    // The raw interface pointer cannot tell that its object is gone, so it is handed out just
    // while the owner reference still resolves.
    return _usableOwner.Get() != nullptr ? _usableItem : nullptr;
}

void PlayerAttackService::GrabbedItemChanged(Pickup* pickup)
{
    _pickup = pickup;
    // The old gun is stopped before its reference is dropped; after that HitReleased could no
    // longer reach it and an automatic gun would have no release to end its fire.
    if (Gun* gun = _gun.Get())
        gun->StopAutoShoot();
    _shootConnection = {};
    _gun = nullptr;
    _usableOwner = nullptr;
    _usableItem = nullptr;
    if (pickup == nullptr)
        return;
    // The gun is looked for before other usable items because it needs more than Use: a shot
    // subscription, the cooldown check and automatic fire.
    if (Gun* gun = pickup->GetGameObject().GetComponent<Gun>())
    {
        _gun = gun;
        _usableOwner = gun;
        _usableItem = gun;
        _shootConnection = gun->OnShoot.Subscribe([this] { Attack(); });
        return;
    }
    // The interface is not a component type the lookup can ask for, so each component is cast in
    // turn. The first match wins; further usable components on the same item are ignored.
    for (Engine::Component* component : pickup->GetGameObject().GetComponents<Engine::Component>())
        if (auto* usable = dynamic_cast<IUsableItem*>(component))
        {
            _usableOwner = component;
            _usableItem = usable;
            return;
        }
}

void PlayerAttackService::HitPressed()
{
    if (Gun* gun = _gun.Get())
    {
        // A press during the cooldown is dropped, not queued, and does not start automatic fire
        // either.
        if (gun->ShotOnCooldown())
            return;
        if (!gun->Automatic())
            gun->Use();
        else
            gun->StartAutoShoot();
        // The gun raises OnAttack through Attack on each shot that fires.
        return;
    }
    if (IUsableItem* usable = UsableItem())
        usable->Use();
    else if (_playerAttackController != nullptr)
        _playerAttackController->DoHit(_pickup.Get());
    // Both values are read after the action, so listeners get the state it left behind. The gun
    // branch has returned by now, which keeps a shot from being announced twice.
    OnAttack.Invoke(_pickup.Get(), UsableItem() != nullptr);
}

void PlayerAttackService::HitReleased()
{
    if (Gun* gun = _gun.Get(); gun != nullptr && gun->Automatic())
        gun->StopAutoShoot();
}

void PlayerAttackService::Attack()
{
    OnAttack.Invoke(_pickup.Get(), UsableItem() != nullptr);
}

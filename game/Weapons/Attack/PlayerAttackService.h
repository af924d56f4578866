#pragma once
// What the hit button does, from what the paw holds: a held gun fires (once per press, or while the button is
// held for an automatic gun), any other usable item is used, anything else or an empty paw makes a melee hit.
// OnAttack follows every attack, gun shots included, for the bird's animation. Bound by PlayerInstaller (also as
// the bird's IPlayerAttacks); main thread only.

#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Player/LocomotionSystem/IPlayerAttacks.h"
#include "Weapons/Attack/PlayerAttackController.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"

#include <string>
#include <vector>

class Gun;
class GripBase;
class IUsableItem;
class Pickup;
enum class HandType;

class PlayerAttackService final : public Engine::IInitializable, public Engine::IDisposable, public IPlayerAttacks
{
public:
    using Interfaces = Engine::TypeList<IPlayerAttacks>;

    void Construct(IPlayerInputFacade* playerInputFacade, PlayerAttackController* playerAttackController,
                   HandsGrabber* handsGrabber);
    void Initialize() override;
    void Dispose() override;

    // The grabber's end-of-grab and end-of-ungrab events; the paw is not looked at.
    void OnItemGrabbed(GripBase* grip, HandType hand);
    void OnItemReleased(GripBase* grip, HandType hand);
    void HitPressed();
    void HitReleased();
    // Raises OnAttack for the held item; every shot of the held gun calls it.
    void Attack();

    Pickup* HeldPickup() const { return _pickup.Get(); }
    Gun* HeldGun() const { return _gun.Get(); }

    // The held pickup (or null) and whether it has a usable part.
    Engine::Event<Pickup*, bool> OnAttack;

    Engine::Event<Pickup*, bool>& AttackEvent() override { return OnAttack; }
    std::string AttackAnimationClip(const Pickup* pickup) const override;

private:
    void GrabbedItemChanged(Pickup* pickup);
    IUsableItem* UsableItem() const;

    IPlayerInputFacade* _playerInputFacade = nullptr;
    PlayerAttackController* _playerAttackController = nullptr;
    HandsGrabber* _handsGrabber = nullptr;
    Engine::Ref<Pickup> _pickup;
    Engine::Ref<Gun> _gun;
    // The component behind _usableItem, so a destroyed item reads as gone.
    Engine::Ref<Engine::Component> _usableOwner;
    IUsableItem* _usableItem = nullptr;
    Engine::ScopedConnection _shootConnection;
    std::vector<Engine::ScopedConnection> _connections;
};

#pragma once
// The component that makes a pickup a weapon, as the grabber finds it on what the paw takes: the grabber names
// that weapon in the hub's grab notice without knowing weapons. The weapons' Weapon implements it; main thread
// only.

class Weapon;

class IPickupWeapon
{
public:
    virtual ~IPickupWeapon() = default;

    virtual Weapon& AsWeapon() = 0;
};

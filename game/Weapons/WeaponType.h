#pragma once
// The kind of a weapon. The values are fixed: the player record stores unlocked weapons by these numbers, and
// the pools keep one queue per kind (Katana and None have none).

#include <cstdint>
#include <span>
#include <utility>

enum class WeaponType : int32_t
{
    None = 0,
    Deagle = 1,
    Revolver = 2,
    Taser = 3,
    LaserGun = 4,
    AK = 5,
    SMG = 6,
    Thompson = 7,
    Sniper = 8,
    Shotgun = 9,
    RocketLauncher = 10,
    Grenade = 11,
    Dynamite = 12,
    LandMine = 13,
    LaserMine = 14,
    DiscoGun = 15,
    FrostGun = 16,
    GrenadeLauncher = 17,
    BalloonGun = 18,
    Harpoon = 19,
    Flail = 20,
    Knife = 21,
    Katana = 22,
    NailGun = 23,
};

inline std::span<const std::pair<WeaponType, const char*>> EnumNames(WeaponType)
{
    static constexpr std::pair<WeaponType, const char*> names[] = {
        {WeaponType::None, "None"},
        {WeaponType::Deagle, "Deagle"},
        {WeaponType::Revolver, "Revolver"},
        {WeaponType::Taser, "Taser"},
        {WeaponType::LaserGun, "LaserGun"},
        {WeaponType::AK, "AK"},
        {WeaponType::SMG, "SMG"},
        {WeaponType::Thompson, "Thompson"},
        {WeaponType::Sniper, "Sniper"},
        {WeaponType::Shotgun, "Shotgun"},
        {WeaponType::RocketLauncher, "RocketLauncher"},
        {WeaponType::Grenade, "Grenade"},
        {WeaponType::Dynamite, "Dynamite"},
        {WeaponType::LandMine, "LandMine"},
        {WeaponType::LaserMine, "LaserMine"},
        {WeaponType::DiscoGun, "DiscoGun"},
        {WeaponType::FrostGun, "FrostGun"},
        {WeaponType::GrenadeLauncher, "GrenadeLauncher"},
        {WeaponType::BalloonGun, "BalloonGun"},
        {WeaponType::Harpoon, "Harpoon"},
        {WeaponType::Flail, "Flail"},
        {WeaponType::Knife, "Knife"},
        {WeaponType::Katana, "Katana"},
        {WeaponType::NailGun, "NailGun"},
    };
    return names;
}

// Whether a number read from outside (a save) names a declared kind.
inline bool IsKnownWeaponType(int32_t value)
{
    return value >= static_cast<int32_t>(WeaponType::None) && value <= static_cast<int32_t>(WeaponType::NailGun);
}
